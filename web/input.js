// The game's input: every key the game gets, from the keyboard, from the
// touch controls (web/touch.js) and as the page's view of the pads, goes
// through here. The page says when a run begins and ends, what state it is
// in and how to play again; everything else about keys is this file's.
//   swerveInput.attach({state(), playAgain(), takesKey(event), restartButton})
//   swerveInput.beginRun() -> the run (its keyboardListeningElement for
//       the game's SDL); swerveInput.endRun(); swerveInput.isCurrent(run)
//   swerveInput.pressKeyByTouch(code, pressed)
//   swerveInput.showPadsAsGameSees()
var swerveInput = (function () {
  'use strict';

  var page = null; // what attach() was given

  // Emscripten's SDL takes a key from an object like a keyboard event: it
  // reads keyCode, calls preventDefault() and marks the object handled, so
  // each key it is handed is a fresh object. Every key for the game, from
  // the keyboard or any other control, goes through pressGameKey and
  // releaseGameKey: a key is released in the game only if it was pressed
  // there, and keys for a run whose SDL is not listening yet wait for it.
  var gameRun = null; // the running game's keys: {listeners, waiting, pressed}

  function newGameRun() {
    var run = {listeners: {}, waiting: [], pressed: {}};
    run.keyboardListeningElement = keyListeningElementFor(run);
    return run;
  }

  // Stands in for the element Emscripten's SDL listens on, as its SDL_Init
  // adds its listeners; from then on the keys that waited are its.
  function keyListeningElementFor(run) {
    return {
      addEventListener: function (type, listener) {
        run.listeners[type] = listener;
        if (run.waiting && run.listeners.keydown && run.listeners.keyup) handOverWaitingKeys(run);
      },
      removeEventListener: function (type) { delete run.listeners[type]; },
    };
  }

  function handOverWaitingKeys(run) {
    var waiting = run.waiting;
    run.waiting = null;
    waiting.forEach(function (key) { deliverGameKey(run, key); });
  }

  function deliverGameKey(run, key) {
    if (run.waiting) {
      run.waiting.push(key);
    } else if (run.listeners[key.type]) {
      run.listeners[key.type](key);
    }
  }

  function gameKeyObject(type, key) {
    return {type: type, key: key.key, code: key.code, keyCode: key.keyCode, location: key.location,
            preventDefault: function () {}, stopPropagation: function () {}};
  }

  // key: {code, key, keyCode, location}, as gameKeyFrom makes it.
  function pressGameKey(key) {
    if (!gameRun) return;
    gameRun.pressed[key.code] = true;
    deliverGameKey(gameRun, gameKeyObject('keydown', key));
  }
  function releaseGameKey(key) {
    if (!gameRun || !gameRun.pressed[key.code]) return;
    delete gameRun.pressed[key.code];
    deliverGameKey(gameRun, gameKeyObject('keyup', key));
  }
  function isPressedInGame(key) {
    return !!(gameRun && gameRun.pressed[key.code]);
  }

  // The keypad is read by its keys, whatever NumLock says: without it keypad
  // 7 arrives as Home. Emscripten's SDL knows keypad keys by the key codes
  // they have with NumLock on (96 to 105).
  function gameKeyFrom(event) {
    var keypad = /^Numpad(\d)$/.exec(event.code);
    return {
      code: event.code || event.key,
      key: event.key,
      keyCode: keypad ? 96 + Number(keypad[1]) : event.keyCode,
      location: event.location,
    };
  }

  // Directions held on the keyboard, whether or not a game is running: a
  // direction held while a new run starts is held in it.
  var heldDirections = {}; // by code
  function isDirectionKey(key) {
    return /^Arrow(Up|Down|Left|Right)$|^Numpad[1-46-9]$/.test(key.code);
  }
  function noteHeldDirection(key, down) {
    if (!isDirectionKey(key)) return;
    if (down) heldDirections[key.code] = key;
    else delete heldDirections[key.code];
  }
  // A key released while the page had not the keyboard never tells it.
  function forgetHeldDirections() {
    heldDirections = {};
  }
  function pressHeldDirections() {
    Object.keys(heldDirections).forEach(function (code) { pressGameKey(heldDirections[code]); });
  }

  // Keys go to the running game from anywhere on the page, no click needed.
  // The browser's own shortcuts stay the browser's. A held key's repeats do
  // not: the desktop's SDL sends none, and each would take one of the
  // game's reads, one a frame.
  function isBrowserShortcut(event) {
    return event.ctrlKey || event.altKey || event.metaKey || event.key === 'Tab' ||
        /^F\d+$/.test(event.key);
  }

  function onKeyDown(event) {
    if (page.takesKey(event)) return; // full screen's keys
    if (isBrowserShortcut(event)) return;
    var key = gameKeyFrom(event);
    noteHeldDirection(key, true);
    if (page.state() === 'ended' && event.key === 'Enter' && event.target !== page.restartButton) {
      event.preventDefault();
      page.playAgain();
      return;
    }
    if (page.state() !== 'running') {
      if (/^Arrow/.test(event.key)) event.preventDefault(); // no scrolling meanwhile
      return;
    }
    event.preventDefault(); // as the game's SDL does: the page neither scrolls nor types
    if (event.repeat && isPressedInGame(key)) return;
    pressGameKey(key);
  }

  function onKeyUp(event) {
    var key = gameKeyFrom(event);
    noteHeldDirection(key, false);
    if (!isPressedInGame(key)) return;
    event.preventDefault();
    releaseGameKey(key);
  }

  // The touch controls (touch.js) press and release the game's keys as the
  // keyboard does, through the same two functions.
  var TouchKeys = {
    ArrowUp: {key: 'ArrowUp', keyCode: 38}, ArrowDown: {key: 'ArrowDown', keyCode: 40},
    ArrowLeft: {key: 'ArrowLeft', keyCode: 37}, ArrowRight: {key: 'ArrowRight', keyCode: 39},
    Enter: {key: 'Enter', keyCode: 13}, Escape: {key: 'Escape', keyCode: 27}, KeyP: {key: 'p', keyCode: 80},
  };
  function pressKeyByTouch(code, pressed) {
    var event = {
      code: code, key: TouchKeys[code].key, keyCode: TouchKeys[code].keyCode, location: 0,
      repeat: false, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false,
      target: null, preventDefault: function () {},
    };
    if (pressed) onKeyDown(event);
    else onKeyUp(event);
  }

  // ---- Pads ----

  // Emscripten's SDL queues an event for every axis whose value changed
  // since it last looked, and the game reads one event a frame: the noise
  // of a stick at rest, or an axis that reads NaN, would hold every key up
  // behind it. The game sees the pads through this view: its stick's two
  // axes only, each -1, 0 or +1 by the game's dead zone, so that only a
  // change of direction reaches its queue. A pad without the browser's
  // standard layout has buttons of unknown meaning: none shows pressed, and
  // its first two axes steer, as an unknown pad's do on the desktop.
  var StickDeadZone = 12000; // of 32767, as the desktop's (src/platform/desktop/pad.h)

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

  function padAsGameSees(pad) {
    if (!pad) return pad;
    var standard = pad.mapping === 'standard';
    var stick = Array.prototype.slice.call(pad.axes || [], 0, 2);
    return {
      id: pad.id, index: pad.index, connected: pad.connected, mapping: pad.mapping,
      timestamp: pad.timestamp,
      axes: stick.map(axisSide),
      buttons: standard ? Array.prototype.map.call(pad.buttons || [], function (button) {
        var pressed = buttonPressed(button);
        return {pressed: pressed, touched: pressed, value: pressed ? 1 : 0};
      }) : [],
    };
  }

  // Emscripten's SDL asks navigator.getGamepads() each time it looks.
  function showPadsAsGameSees() {
    var read = navigator.getGamepads;
    if (typeof read !== 'function') return;
    navigator.getGamepads = function () {
      var pads;
      try {
        pads = read.call(navigator) || [];
      } catch (error) {
        return []; // pads not allowed on this page
      }
      return Array.prototype.map.call(pads, padAsGameSees);
    };
  }

  // ---- Runs ----

  // A new run gets the keys from now on; directions held as it starts are
  // held in it.
  function beginRun() {
    var run = newGameRun();
    gameRun = run;
    pressHeldDirections();
    return run;
  }
  function endRun() {
    gameRun = null;
  }
  function isCurrent(run) {
    return gameRun === run;
  }

  function attach(pageControls) {
    page = pageControls;
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', forgetHeldDirections);
  }

  return {
    attach: attach,
    beginRun: beginRun,
    endRun: endRun,
    isCurrent: isCurrent,
    pressKeyByTouch: pressKeyByTouch,
    showPadsAsGameSees: showPadsAsGameSees,
  };
})();
