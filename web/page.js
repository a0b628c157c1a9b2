// The page around the game: loads it once, fits it to the window, hands it
// the keys, and starts a fresh run of it whenever the player asks for one.
(function () {
  'use strict';

  var GameWidth = 320, GameHeight = 240, DefaultScale = 3;
  var screen = document.getElementById('screen');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');

  var game = null; // files of the game, loaded once: {wasm, data}
  var keyHandlers = null; // the running game's key listeners, by event type
  var state = 'loading'; // loading, running, ended or failed

  function say(text, failure) {
    message.textContent = text;
    message.className = failure ? 'failure' : '';
    fitScreen();
  }

  function fail(text) {
    state = 'failed';
    leaveFullScreen();
    keyHandlers = null;
    restart.hidden = true;
    say(text + ' Reload the page to try again.', true);
  }

  // The largest whole number of device pixels per game pixel that fits the
  // room the page leaves the game: its column, less the words above and
  // below it, beside or above the touch controls. In a window it is no more
  // than three CSS pixels' worth; on a touch screen the page is the game's,
  // and in full screen the game alone fills the screen.
  function fitScreen() {
    var ratio = window.devicePixelRatio || 1;
    var room, scale;
    if (document.fullscreenElement === screen) {
      room = Math.min(screen.clientWidth / GameWidth, screen.clientHeight / GameHeight) * ratio;
      scale = Math.max(1, Math.floor(room));
    } else {
      var column = screen.parentNode, box = column.getBoundingClientRect();
      var gap = parseFloat(getComputedStyle(column).rowGap) || 0;
      var height = box.height;
      Array.prototype.forEach.call(column.children, function (element) {
        if (element !== screen && element.offsetHeight) height -= element.offsetHeight + gap;
      });
      room = Math.min(box.width / GameWidth, height / GameHeight) * ratio;
      var most = isTouchLayout() ? Infinity : Math.round(DefaultScale * ratio);
      scale = Math.max(1, Math.min(most, Math.floor(room)));
    }
    screen.style.setProperty('--screen-width', GameWidth * scale / ratio + 'px');
    screen.style.setProperty('--screen-height', GameHeight * scale / ratio + 'px');
  }
  function isTouchLayout() {
    return document.documentElement.classList.contains('touch');
  }

  // F11 and Alt+Enter show the game alone on the screen, and take it back.
  // They are the page's keys, never the game's. Where the page may not go
  // full screen, F11 is left to the browser.
  function isFullScreenKey(event) {
    var modifiers = event.ctrlKey || event.metaKey;
    return !modifiers && ((event.key === 'F11' && !event.altKey && !event.shiftKey) ||
                          (event.key === 'Enter' && event.altKey));
  }
  function toggleFullScreenByKey(event) {
    if (!document.fullscreenEnabled || !screen.requestFullscreen) return;
    event.preventDefault();
    if (!event.repeat) toggleFullScreen();
  }
  // On a touch screen the whole page goes full screen, so that its controls
  // stay under the player's thumbs.
  function toggleFullScreen() {
    if (!document.fullscreenEnabled) return;
    var element = isTouchLayout() ? document.documentElement : screen;
    var change = document.fullscreenElement ? document.exitFullscreen() : element.requestFullscreen();
    change.catch(function () {}); // refused: the game plays on in the page
  }
  // The page's words and its button are not in the game's full screen.
  function leaveFullScreen() {
    if (document.fullscreenElement === screen) document.exitFullscreen().catch(function () {});
  }

  // Keys go to the running game from anywhere on the page, no click needed.
  // The browser's own shortcuts stay the browser's. A release reaches the
  // game when its press did: no direction stays held, and no key the game
  // never saw pressed (Alt+Enter's Enter) acts on its release. A held key's
  // repeats do not: the desktop's SDL sends none, and each would take one
  // of the game's reads, one a frame.
  function isBrowserShortcut(event) {
    return event.ctrlKey || event.altKey || event.metaKey || event.key === 'Tab' ||
        /^F\d+$/.test(event.key);
  }
  var pressedInGame = {}; // by event.code
  var keyListeners = {}; // by event type, for the touch controls too
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    document.addEventListener(type, keyListeners[type] = function (event) {
      if (type === 'keydown' && isFullScreenKey(event)) {
        toggleFullScreenByKey(event);
        return;
      }
      if (state === 'ended' && type === 'keydown' && event.key === 'Enter' &&
          event.target !== restart) {
        event.preventDefault();
        start();
        return;
      }
      if (type === 'keydown' && event.repeat && pressedInGame[event.code]) {
        event.preventDefault();
        return;
      }
      var toGame = state === 'running' && keyHandlers && keyHandlers[type] &&
          (type === 'keyup' ? pressedInGame[event.code] : !isBrowserShortcut(event));
      if (type === 'keydown' && toGame) pressedInGame[event.code] = true;
      if (type === 'keyup') delete pressedInGame[event.code];
      if (toGame) {
        keyHandlers[type](event); // the game's SDL also keeps the page from scrolling
      } else if (type === 'keydown' && /^Arrow/.test(event.key)) {
        event.preventDefault();
      }
    });
  });

  // The touch controls (touch.js) press and release the game's keys along
  // the keyboard's path, each time as a fresh event: the game's SDL marks
  // the events it takes.
  var TouchKeys = {
    ArrowUp: {key: 'ArrowUp', keyCode: 38}, ArrowDown: {key: 'ArrowDown', keyCode: 40},
    ArrowLeft: {key: 'ArrowLeft', keyCode: 37}, ArrowRight: {key: 'ArrowRight', keyCode: 39},
    Enter: {key: 'Enter', keyCode: 13}, Escape: {key: 'Escape', keyCode: 27}, KeyP: {key: 'p', keyCode: 80},
  };
  function pressKeyByTouch(code, pressed) {
    var type = pressed ? 'keydown' : 'keyup';
    keyListeners[type]({
      type: type, code: code, key: TouchKeys[code].key, keyCode: TouchKeys[code].keyCode,
      repeat: false, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false,
      target: document.body, preventDefault: function () {},
    });
  }

  function load(file) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw new Error(file + ' did not load (HTTP ' + response.status + ')');
      return response.arrayBuffer();
    }, function () {
      throw new Error(file + ' did not load');
    });
  }

  function loadScript(file) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      script.onload = resolve;
      script.onerror = function () { reject(new Error(file + ' did not load')); };
      document.body.appendChild(script);
    });
  }

  // Each run gets a new instance of the game on a new canvas, built from the
  // files loaded at the start: nothing of the last run is left, and nothing
  // is fetched again.
  function start() {
    state = 'running';
    restart.hidden = true;
    say('');
    var canvas = document.createElement('canvas');
    canvas.width = GameWidth;
    canvas.height = GameHeight;
    // The game reads no mouse, wheel or touch, and Emscripten's SDL would
    // queue each of them ahead of the keys, which the game reads one a
    // frame: such events go to the element behind the canvas instead.
    canvas.style.pointerEvents = 'none';
    screen.replaceChildren(canvas);
    var handlers = {};
    keyHandlers = handlers;
    pressedInGame = {};
    createSwerve({
      canvas: canvas,
      keyboardListeningElement: {
        addEventListener: function (type, listener) { handlers[type] = listener; }
      },
      wasmBinary: game.wasm,
      getPreloadedPackage: function () { return game.data.slice(0); },
      print: function (text) { console.log(text); },
      // The game writes to standard error only when it cannot start.
      printErr: function (text) { fail('swerve could not start: ' + text + '.'); },
      onAbort: function (what) { fail('swerve stopped: ' + what + '.'); },
      onGameEnded: function () {
        if (state !== 'running') return;
        state = 'ended';
        keyHandlers = null;
        leaveFullScreen();
        restart.hidden = false;
        say('The game has ended. Press Enter or the button to play again.');
      }
    }).catch(function (error) {
      fail('swerve could not start: ' + error.message + '.');
    });
  }

  restart.addEventListener('click', start);
  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  swerveTouch.attach({pressKey: pressKeyByTouch, toggleFullScreen: toggleFullScreen, layoutChanged: fitScreen});
  window.addEventListener('error', function (event) {
    fail('swerve stopped: ' + event.message + '.');
  });
  fitScreen();

  if (typeof WebAssembly !== 'object') {
    fail('swerve needs WebAssembly, which this browser does not offer.');
    return;
  }
  Promise.all([load('swerve.wasm'), load('swerve.data'), loadScript('swerve.js')])
    .then(function (files) {
      game = {wasm: files[0], data: files[1]};
      start();
    }, function (error) {
      fail('swerve could not load its files: ' + error.message + '.');
    });
})();
