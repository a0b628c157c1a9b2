// The page around the game: loads it once, fits it to the window, hands it
// the keys and a calm view of the pads, and starts a fresh run of it
// whenever the player asks for one. Whatever stops the game is said in
// words a player can act on, and stays said.
(function () {
  'use strict';

  var GameWidth = 320, GameHeight = 240, DefaultScale = 3;
  // How long the first run plays before the page keeps the site offline:
  // the game's first frames come first (web/offline.js).
  var KeepSiteAfterMs = 1000;
  var screen = document.getElementById('screen');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');

  var game = null; // the game, loaded once: {code (compiled), pictures (decoded)}
  var state = 'loading'; // loading, running, ended or failed

  // ---- Words on the page ----

  // The sentence for the player, then the technical detail, smaller.
  function say(text, failure, detail) {
    message.textContent = text;
    if (detail) {
      var small = document.createElement('small');
      small.className = 'detail';
      small.textContent = 'Details: ' + detail;
      message.appendChild(small);
    }
    message.className = failure ? 'failure' : '';
    fitScreen();
  }

  // The first failure is the one to act on: nothing said later replaces
  // it, and no run starts after it.
  function fail(text, detail) {
    if (state === 'failed') {
      console.warn('swerve, after the failure: ' + (detail || text));
      return;
    }
    state = 'failed';
    gameRun = null;
    leaveFullScreen();
    restart.hidden = true;
    say(text, true, detail);
  }

  function describe(error) {
    return error && error.message ? error.message : String(error);
  }

  // ---- The site's files ----

  var SiteAdvice = 'If you put swerve on this site, copy all of its files ' +
      '(the folder build-web/site) there again; otherwise, please tell whoever runs the site.';

  // A file of the site that did not arrive whole. kind: missing (the
  // server has no such file), damaged (what came is not the file, or not
  // all of it), refused (the server answered with an error) or unreachable
  // (no answer at all).
  function FileProblem(file, kind, detail) {
    this.file = file;
    this.kind = kind;
    this.detail = detail;
    this.message = file + ' ' + kind + ': ' + detail;
  }

  function fileProblemWords(problem) {
    var file = problem.file;
    switch (problem.kind) {
    case 'missing':
      return 'swerve cannot start: its file ' + file + ' is missing from this site. ' + SiteAdvice;
    case 'damaged':
      return 'swerve cannot start: its file ' + file + ' is damaged or incomplete on this site. ' + SiteAdvice;
    case 'refused':
      return 'swerve cannot start: the site would not give out its file ' + file +
          '. Reload the page in a while; if it goes on, please tell whoever runs the site.';
    default:
      return 'swerve could not download its file ' + file +
          '. Check the connection to the internet, then reload the page.';
    }
  }

  function failOn(problem) {
    fail(fileProblemWords(problem), problem.detail);
  }

  // The first bytes of a file, for the detail of a damaged one: a web page
  // served in the file's place shows itself as "<!doctype html>".
  function beginningOf(bytes) {
    var text = String.fromCharCode.apply(null, new Uint8Array(bytes, 0, Math.min(16, bytes.byteLength)));
    return bytes.byteLength + ' bytes, beginning ' + JSON.stringify(text);
  }

  // What the server's answer, when it is not the file, says of the file.
  function problemOfAnswer(file, response) {
    var kind = response.status === 404 || response.status === 410 ? 'missing' :
        response.ok ? 'unreachable' : 'refused';
    return new FileProblem(file, kind, 'HTTP ' + response.status + ' for ' + response.url);
  }

  function load(file) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw problemOfAnswer(file, response);
      return response.arrayBuffer();
    }, function (error) {
      throw new FileProblem(file, 'unreachable', describe(error));
    });
  }

  // The game's code is checked and compiled once here, not at each run's
  // start: every run is an instance of the one compiled module, so runs
  // share its machine code instead of each keeping a compiled copy.
  // A file that is not the game's code fails to compile: the compiling
  // checks it away from the page's main thread, where WebAssembly.validate
  // would.
  function loadWasm(file) {
    return load(file).then(function (bytes) {
      return WebAssembly.compile(bytes).catch(function (error) {
        throw new FileProblem(file, 'damaged', 'not WebAssembly: ' + beginningOf(bytes) + ' (' + describe(error) + ')');
      });
    });
  }

  // Emscripten's hook for making the instance itself: from the compiled
  // module, with the imports this run's instance of the game provides.
  function instantiateGame(imports, receiveInstance) {
    WebAssembly.instantiate(game.code, imports).then(function (instance) {
      receiveInstance(instance, game.code);
    }, function (error) {
      fail('swerve could not start. Reload the page to try again.', describe(error));
    });
    return {}; // the exports come through receiveInstance
  }

  // The game's script makes createSwerve. A script that is cut short, empty
  // or a web page in its place still "loads": it fails as it runs, or
  // makes nothing.
  var loadingScripts = {}; // by absolute address: the error it raised, if any
  function loadScript(file) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      loadingScripts[script.src] = null;
      script.onload = function () {
        var error = loadingScripts[script.src];
        delete loadingScripts[script.src];
        if (error || typeof window.createSwerve !== 'function') {
          reject(new FileProblem(file, 'damaged', error || 'it does not define createSwerve'));
        } else {
          resolve();
        }
      };
      script.onerror = function () {
        delete loadingScripts[script.src];
        // The element's error says no more: ask the server what it says.
        fetch(file, {method: 'HEAD'}).then(function (response) {
          reject(problemOfAnswer(file, response));
        }, function (error) {
          reject(new FileProblem(file, 'unreachable', describe(error)));
        });
      };
      document.body.appendChild(script);
    });
  }

  // An error from a script that is still loading is that script's damage,
  // said by loadScript; any other stops the game.
  function onPageError(event) {
    if (event.filename && event.filename in loadingScripts) {
      loadingScripts[event.filename] = event.message;
      return;
    }
    fail('swerve stopped because of an error. Reload the page to try again.', event.message);
  }

  // What the game writes to standard error: only that it cannot start.
  function onGameError(text) {
    fail('swerve could not start. Reload the page to try again.', text);
  }

  // Where the page cannot run the game at all, say what would run it.
  function whyItCannotRun() {
    if (location.protocol === 'file:') {
      return 'swerve cannot run from a file opened in the browser: browsers load its game ' +
          'files only from a web server. Serve its folder, for instance with "bash tools/web.sh" ' +
          "in swerve's source folder, or with any web server, and open the address it gives.";
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.validate !== 'function') {
      return 'swerve needs WebAssembly, which this browser does not offer, or has turned off. ' +
          'Current versions of Firefox, Chrome, Edge and Safari all have it.';
    }
    return null;
  }

  // ---- Pictures ----

  // swerve.data holds the game's pictures, packed by tools/pack_pictures.py:
  // a line "swerve pictures 1", a line "<size> <name>" for each picture, an
  // empty line, then the pictures' bytes in that order. Each picture as
  // {name, bytes}, named as the game loads it.
  var PicturesHeader = 'swerve pictures 1';
  function unpackPictures(data) {
    var bytes = new Uint8Array(data), end = -1;
    for (var i = 1; i < Math.min(bytes.length, 4096) && end < 0; ++i)
      if (bytes[i] === 10 && bytes[i - 1] === 10) end = i + 1;
    var lines = end < 0 ? [] : String.fromCharCode.apply(null, bytes.subarray(0, end - 2)).split('\n');
    if (lines[0] !== PicturesHeader)
      throw new FileProblem('swerve.data', 'damaged', 'not the pictures: ' + beginningOf(data));
    var pictures = [], at = end;
    lines.slice(1).forEach(function (line) {
      var entry = /^(\d+) (img\/[\w.-]+)$/.exec(line);
      if (!entry) throw new FileProblem('swerve.data', 'damaged', 'a picture listed as ' + JSON.stringify(line));
      var size = Number(entry[1]);
      pictures.push({name: entry[2], bytes: bytes.subarray(at, at + size)});
      at += size;
    });
    if (at !== bytes.length)
      throw new FileProblem('swerve.data', 'damaged', at + ' bytes expected, ' + beginningOf(data));
    return pictures;
  }

  // The game's pictures, decoded, by the path the game loads each from (its
  // file system's root is where it runs: web/picture_loading.js). They are
  // decoded while the game's code still loads and compiles, by a worker
  // where there is one (startPictureDecoder).
  function loadPictures() {
    var decoder = startPictureDecoder();
    return load('swerve.data').then(function (data) {
      var pictures = unpackPictures(data);
      return Promise.all(pictures.map(function (picture) {
        var path = '/' + picture.name;
        return decoder.decode(picture.bytes, typeOfPicture(picture.name), path).then(function (decoded) {
          return [path, decoded];
        }, function () {
          throw new FileProblem('swerve.data', 'damaged', picture.name + ' in it does not decode');
        });
      }));
    }).then(function (decoded) {
      decoder.stop();
      var byPath = {};
      decoded.forEach(function (entry) { byPath[entry[0]] = entry[1]; });
      return byPath;
    }, function (error) {
      decoder.stop();
      throw error;
    });
  }

  function typeOfPicture(name) {
    return /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
  }

  // Decodes a picture on the page's main thread: by createImageBitmap
  // (away from it, in fact), or as an image element where there is none.
  function decodeHere(bytes, type) {
    var blob = new Blob([bytes], {type: type});
    if (typeof createImageBitmap === 'function') return createImageBitmap(blob);
    return new Promise(function (resolve, reject) {
      var address = URL.createObjectURL(blob), image = new Image();
      image.onload = function () { URL.revokeObjectURL(address); resolve(image); };
      image.onerror = function () { URL.revokeObjectURL(address); reject(new Error('does not decode')); };
      image.src = address;
    });
  }

  // A worker (picture_decoder.js) decodes the pictures and reads their
  // pixels, so that the page's main thread only passes them on; the pixels
  // are kept for every run (sharedByRuns.pixels, web/picture_loading.js).
  // Wherever the worker cannot decode a picture (no worker, its file did
  // not load, no decoder there), it is decoded here as it would be without
  // one.
  function startPictureDecoder() {
    var worker = null, waiting = {}, lastId = 0;
    try {
      if (typeof Worker === 'function') worker = new Worker('picture_decoder.js');
    } catch (error) {
      worker = null;
    }
    function decodeWaitingHere(id) {
      var request = waiting[id];
      delete waiting[id];
      decodeHere(request.bytes, request.type).then(request.resolve, request.reject);
    }
    if (worker) {
      worker.onmessage = function (event) {
        var answer = event.data, request = waiting[answer.id];
        if (!answer.picture) {
          decodeWaitingHere(answer.id);
          return;
        }
        delete waiting[answer.id];
        if (answer.pixels) sharedByRuns.pixels[request.path] = new Uint8Array(answer.pixels);
        request.resolve(answer.picture);
      };
      worker.onerror = function (event) {
        event.preventDefault(); // not the game's error: the pictures still decode
        worker = null;
        Object.keys(waiting).forEach(decodeWaitingHere);
      };
    }
    return {
      decode: function (bytes, type, path) {
        if (!worker) return decodeHere(bytes, type);
        return new Promise(function (resolve, reject) {
          var id = ++lastId;
          waiting[id] = {bytes: bytes, type: type, path: path, resolve: resolve, reject: reject};
          var copy = bytes.slice(); // bytes is a view on all of swerve.data
          worker.postMessage({id: id, bytes: copy.buffer, type: type}, [copy.buffer]);
        });
      },
      // Once every picture is decoded.
      stop: function () {
        if (worker) worker.terminate();
        worker = null;
      },
    };
  }

  // ---- The screen ----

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

  // The device pixels per CSS pixel change without a resize when the
  // browser zooms or the window moves to another monitor: a media query on
  // the ratio now tells, and is set again for the new one.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    function changed() {
      if (query.removeEventListener) query.removeEventListener('change', changed);
      else query.removeListener(changed);
      fitScreen();
      watchPixelRatio();
    }
    if (query.addEventListener) query.addEventListener('change', changed);
    else query.addListener(changed); // Safari before 14
  }

  // ---- Full screen ----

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

  // In full screen a browser keeps Escape to leave it. Where it lets the
  // page have Escape (the Keyboard Lock API), Escape ends the run there as
  // everywhere, and a held Escape still leaves full screen. Elsewhere the
  // keys line says that the first Escape leaves full screen.
  var escapeCanBeKept = !!(navigator.keyboard && navigator.keyboard.lock);
  function keepEscapeInFullScreen() {
    if (!escapeCanBeKept) return;
    if (document.fullscreenElement) navigator.keyboard.lock(['Escape']).catch(function () {});
    else navigator.keyboard.unlock();
  }
  function onFullScreenChange() {
    keepEscapeInFullScreen();
    fitScreen();
  }
  function sayHowEscapeWorksInFullScreen() {
    var note = document.getElementById('escape-in-full-screen');
    if (note) note.hidden = escapeCanBeKept;
  }

  // ---- The game's keys ----

  // Emscripten's SDL takes a key from an object like a keyboard event: it
  // reads keyCode, calls preventDefault() and marks the object handled, so
  // each key it is handed is a fresh object. Every key for the game, from
  // the keyboard or any other control, goes through pressGameKey and
  // releaseGameKey: a key is released in the game only if it was pressed
  // there, and keys for a run whose SDL is not listening yet wait for it.
  var gameRun = null; // the running game's keys: {listeners, waiting, pressed}

  function newGameRun() {
    return {listeners: {}, waiting: [], pressed: {}};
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
    if (isFullScreenKey(event)) {
      toggleFullScreenByKey(event);
      return;
    }
    if (isBrowserShortcut(event)) return;
    var key = gameKeyFrom(event);
    noteHeldDirection(key, true);
    if (state === 'ended' && event.key === 'Enter' && event.target !== restart) {
      event.preventDefault();
      start();
      return;
    }
    if (state !== 'running') {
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

  // What runs pass on, so that they do not add up in memory
  // (web/picture_loading.js, web/page_library.js): the pictures' pixels,
  // and spare canvases for the game's pictures, cleared before reuse.
  var sharedByRuns = {pixels: {}, canvases: []};

  // Each run gets a new instance of the game on a new canvas, built from the
  // files loaded at the start: nothing of the last run is left, and nothing
  // is fetched again.
  function start() {
    if (state === 'failed') return;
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
    var run = newGameRun();
    gameRun = run;
    pressHeldDirections();
    try {
      createSwerve({
        canvas: canvas,
        keyboardListeningElement: keyListeningElementFor(run),
        instantiateWasm: instantiateGame,
        pictures: game.pictures,
        sharedByRuns: sharedByRuns,
        print: function (text) { console.log(text); },
        printErr: onGameError,
        onAbort: function (what) {
          fail('swerve stopped because of an error. Reload the page to try again.', String(what));
        },
        onGameEnded: function () { ended(run); },
      }).then(function () {
        // The promise settles once the game's start returns, that is when
        // it sleeps before its first frame.
        if (window.swerveOffline) setTimeout(window.swerveOffline.keepSite, KeepSiteAfterMs);
      }, function (error) {
        fail('swerve could not start. Reload the page to try again.', describe(error));
      });
    } catch (error) {
      fail('swerve could not start. Reload the page to try again.', describe(error));
    }
  }

  function ended(run) {
    if (state !== 'running' || gameRun !== run) return;
    state = 'ended';
    gameRun = null;
    leaveFullScreen();
    restart.hidden = false;
    say('The game has ended. Press Enter or the button to play again.');
  }

  function loadGame() {
    Promise.all([loadWasm('swerve.wasm'), loadPictures(), loadScript('swerve.js')])
      .then(function (files) {
        game = {code: files[0], pictures: files[1]};
        start();
      }, function (error) {
        if (error instanceof FileProblem) failOn(error);
        else fail('swerve could not load. Reload the page to try again.', describe(error));
      });
  }

  // The game's files first: they load, compile and decode while the rest
  // is set up and the page is laid out for the first time.
  var cannotRun = whyItCannotRun();
  if (!cannotRun) {
    showPadsAsGameSees();
    loadGame();
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', forgetHeldDirections);
  restart.addEventListener('click', start);
  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', onFullScreenChange);
  swerveTouch.attach({pressKey: pressKeyByTouch, toggleFullScreen: toggleFullScreen, layoutChanged: fitScreen});
  window.addEventListener('error', onPageError);
  sayHowEscapeWorksInFullScreen();
  watchPixelRatio();
  fitScreen();
  if (cannotRun) fail(cannotRun);
})();
