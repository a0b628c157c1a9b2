// The pads as the game sees them. Emscripten's SDL reads
// navigator.getGamepads() each time it looks, and the game opens its pad 0
// only; this file puts the pad in the player's hand there, calmed down:
// - One pad is the game's pad 0 whatever the browser's slot for it: the
//   one most recently used (a button, or a stick past the dead zone), or
//   while none has been, the first connected.
// - A pad that goes away (unplugged, asleep, out of battery) is shown once
//   more released and centred, so that nothing it held stays held; one that
//   comes back starts from where it then stands.
// - Only the stick's two axes, each -1, 0 or +1 by the game's dead zone.
// On the page after a run, a pad's Start or A asks for the next run.
//   swervePads.showToGame()   call once, before the game first looks
//   swervePads.beginRun()     a new run's SDL is about to open its pad
//   swervePads.isConnected()
//   swervePads.watchForPlayAgain(playAgain) / stopWatching()
var swervePads = (function () {
  'use strict';

  // Emscripten's SDL queues an event for every axis whose value changed
  // since it last looked, and the game reads one event a frame: the noise
  // of a stick at rest, or an axis that reads NaN, would hold every key up
  // behind it. Only a change of direction reaches its queue. A pad without
  // the browser's standard layout has buttons of unknown meaning: none
  // shows pressed, and its first two axes steer, as an unknown pad's do on
  // the desktop.
  var StickDeadZone = 12000; // of 32767, as the desktop's (src/platform/desktop/pad.h)
  // The browser's standard layout: what starts the next run.
  var PlayAgainButtons = [0, 9]; // A, Start
  // Reads of the game that see a pad that went away released.
  var ReleasedReads = 2;

  var readBrowserPads = null; // the browser's own navigator.getGamepads
  var playerSlot = null; // the browser's slot of the game's pad 0
  var lastViews = []; // each slot's view at the last look, to see which pad is used
  var shownToGame = null; // the game's pad 0 as last shown, or null
  var releasedReadsLeft = 0;
  var gameHasPad = false; // the running game's SDL has opened a pad

  // ---- What a pad shows ----

  // The side an axis stands for, with the game's own reading of the value:
  // SDL's 16-bit value, then the dead zone. NaN and infinities stand for
  // nothing.
  function axisSide(value) {
    if (typeof value !== 'number' || !isFinite(value)) return 0;
    var clamped = Math.min(1, Math.max(value, -1));
    var sdlValue = Math.ceil((clamped + 1) * 32767.5 - 32768);
    return sdlValue >= StickDeadZone ? 1 : sdlValue <= -StickDeadZone ? -1 : 0;
  }

  function buttonPressed(button) {
    return typeof button === 'object' && button !== null ? !!button.pressed : button > 0;
  }

  function buttonState(pressed) {
    return {pressed: pressed, touched: pressed, value: pressed ? 1 : 0};
  }

  // Always the game's pad 0. The timestamp is 0, so that SDL compares the
  // view as a whole at each look, whichever pad it comes from.
  function padAsGameSees(pad) {
    var standard = pad.mapping === 'standard';
    var stick = Array.prototype.slice.call(pad.axes || [], 0, 2);
    return {
      id: pad.id, index: 0, connected: true, mapping: pad.mapping, timestamp: 0,
      axes: stick.map(axisSide),
      buttons: standard ? Array.prototype.map.call(pad.buttons || [], function (button) {
        return buttonState(buttonPressed(button));
      }) : [],
    };
  }

  function released(view) {
    return {
      id: view.id, index: 0, connected: false, mapping: view.mapping, timestamp: 0,
      axes: view.axes.map(function () { return 0; }),
      buttons: view.buttons.map(function () { return buttonState(false); }),
    };
  }

  function isHeld(view) {
    return view.axes.some(function (side) { return side !== 0; }) ||
        view.buttons.some(function (button) { return button.pressed; });
  }

  function sameView(a, b) {
    return !!a && !!b && a.id === b.id && a.axes.join() === b.axes.join() &&
        a.buttons.map(function (button) { return button.pressed; }).join() ===
        b.buttons.map(function (button) { return button.pressed; }).join();
  }

  // ---- The browser's pads ----

  function browserPads() {
    if (!readBrowserPads) return [];
    try {
      return Array.prototype.slice.call(readBrowserPads.call(navigator) || []);
    } catch (error) {
      return []; // pads not allowed on this page
    }
  }

  function isPresent(pad) {
    return !!pad && pad.connected !== false;
  }

  // The player's pad, as the game would see it now, or null: a pad whose
  // view changed to something held since the last look is in use.
  function lookAtPads() {
    var pads = browserPads(), views = [], used = null;
    pads.forEach(function (pad, slot) {
      if (!isPresent(pad)) return;
      views[slot] = padAsGameSees(pad);
      if (isHeld(views[slot]) && !sameView(views[slot], lastViews[slot])) used = slot;
    });
    lastViews = views;
    if (used !== null) playerSlot = used;
    if (playerSlot === null || !views[playerSlot]) {
      playerSlot = null;
      for (var slot = 0; slot < views.length && playerSlot === null; ++slot)
        if (views[slot]) playerSlot = slot;
    }
    return {view: playerSlot === null ? null : views[playerSlot], slots: Math.max(pads.length, 1)};
  }

  // ---- The game's view ----

  // What the game reads: its pad 0 in the first slot, nothing in the
  // others.
  function padsForGame() {
    var seen = lookAtPads();
    var shown = seen.view;
    if (shown) {
      releasedReadsLeft = ReleasedReads;
      gameHasPad = true;
    } else if (shownToGame && releasedReadsLeft > 0) {
      --releasedReadsLeft;
      shown = released(shownToGame);
    }
    shownToGame = shown;
    var slots = [shown];
    while (slots.length < seen.slots) slots.push(null);
    return slots;
  }

  // The game opens its pad 0 when the browser announces one there. The
  // browser's own announcements name its slot, so the page announces the
  // game's pad instead, once the game has none open: a pad that only comes
  // back is read again from where it then stands, without opening it anew.
  var announcing = false;
  function onPadConnected(event) {
    if (announcing) return;
    event.stopImmediatePropagation();
    if (gameHasPad) return;
    var seen = lookAtPads();
    if (!seen.view) return;
    var announcement = new Event('gamepadconnected');
    announcement.gamepad = seen.view;
    announcing = true;
    try {
      window.dispatchEvent(announcement);
    } finally {
      announcing = false;
    }
  }

  function showToGame() {
    if (typeof navigator.getGamepads !== 'function') return;
    readBrowserPads = navigator.getGamepads;
    navigator.getGamepads = padsForGame;
    // Before the game's own listener, which each run adds as it starts.
    window.addEventListener('gamepadconnected', onPadConnected, true);
  }

  // A new instance of the game opens its pad at start-up, if it sees one.
  function beginRun() {
    gameHasPad = false;
    shownToGame = null;
    releasedReadsLeft = 0;
  }

  function isConnected() {
    return browserPads().some(isPresent);
  }

  // ---- Playing again from a pad ----

  // While the page waits for the next run, a press of A or Start on any
  // pad asks for it; a button already held when the wait began counts
  // only once pressed again.
  var watching = null; // {playAgain, held: by slot, the buttons held, frame}

  function playAgainButtonsHeld() {
    return browserPads().map(function (pad) {
      if (!isPresent(pad) || pad.mapping !== 'standard') return [];
      return PlayAgainButtons.filter(function (button) {
        return pad.buttons && pad.buttons[button] && buttonPressed(pad.buttons[button]);
      });
    });
  }

  function lookForPlayAgain() {
    if (!watching) return;
    var held = playAgainButtonsHeld(), before = watching.held, pressed = false;
    held.forEach(function (buttons, slot) {
      buttons.forEach(function (button) {
        if (!before[slot] || before[slot].indexOf(button) < 0) pressed = true;
      });
    });
    watching.held = held;
    if (pressed) {
      var playAgain = watching.playAgain;
      stopWatching();
      playAgain();
      return;
    }
    watching.frame = requestAnimationFrame(lookForPlayAgain);
  }

  function watchForPlayAgain(playAgain) {
    stopWatching();
    if (!readBrowserPads) return;
    watching = {playAgain: playAgain, held: playAgainButtonsHeld(), frame: 0};
    watching.frame = requestAnimationFrame(lookForPlayAgain);
  }

  function stopWatching() {
    if (watching) cancelAnimationFrame(watching.frame);
    watching = null;
  }

  return {
    showToGame: showToGame,
    beginRun: beginRun,
    isConnected: isConnected,
    watchForPlayAgain: watchForPlayAgain,
    stopWatching: stopWatching,
  };
})();
