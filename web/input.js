// The game's input: every key the game gets, from the keyboard, from the
// touch controls (web/touch.js) and as the page's view of the pads, goes
// through here. The page says when a run begins and ends, what state it is
// in and how to play again; everything else about keys is this file's.
//   swerveInput.attach({state(), playAgain(), takesKey(event), restartButton,
//                       toggleFullScreen(), layoutChanged()})
//   swerveInput.beginRun() -> the run (its keyboardListeningElement for
//       the game's SDL); swerveInput.endRun(); swerveInput.isCurrent(run)
//   swerveInput.endGameRun(): the running game quits, as by its End control
// The pads reach the game through their own view (web/pads.js.in).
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
  // The keys that steer, as the game's table has them
  // (src/platform/shared/key_table.h; tests/docs/keys_in_one_place.py checks).
  var DirectionCodes = ['ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight',
                        'Numpad8', 'Numpad7', 'Numpad4', 'Numpad1', 'Numpad2', 'Numpad3', 'Numpad6', 'Numpad9'];
  var heldDirections = {}; // by code
  function isDirectionKey(key) {
    return DirectionCodes.indexOf(key.code) >= 0;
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

  // When the page loses the keyboard or the tab is hidden or shown, the
  // game's SDL lets go of every key it holds. A key still held when the
  // page gets the keyboard back then steers again with its next repeat,
  // which the game takes as a press.
  function forgetKeysTheGameLetGo() {
    if (gameRun) gameRun.pressed = {};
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
  // keyboard does, through the same two functions. Their codes are the
  // game's table's (src/platform/shared/key_table.h; checked by
  // tests/docs/keys_in_one_place.py).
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

  // ---- Runs ----

  // A new run gets the keys from now on; directions held as it starts are
  // held in it.
  function beginRun() {
    swervePads.beginRun();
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

  // The touch controls let go of what they hold when the page loses the
  // keyboard before the game's keys are forgotten, so that their releases
  // still reach the game ahead of its own.
  function attach(pageControls) {
    page = pageControls;
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', forgetHeldDirections);
    if (window.swerveTouch) {
      swerveTouch.attach({pressKey: pressKeyByTouch, toggleFullScreen: page.toggleFullScreen,
                          layoutChanged: page.layoutChanged});
    }
    window.addEventListener('blur', forgetKeysTheGameLetGo);
    document.addEventListener('visibilitychange', forgetKeysTheGameLetGo);
  }

  // Ends the running game as its End control does (a quit press), so that
  // the page can start another run in its place.
  function endGameRun() {
    pressKeyByTouch('Escape', true);
    pressKeyByTouch('Escape', false);
  }

  return {
    attach: attach,
    beginRun: beginRun,
    endGameRun: endGameRun,
    endRun: endRun,
    isCurrent: isCurrent,
  };
})();
