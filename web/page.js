// The page around the game: loads it once (web/loading.js), fits it to the
// window, hands it the keys and the pads (web/input.js) and the touch
// controls (web/touch.js), and starts a fresh run of it whenever the player
// asks for one. Whatever stops the game is said in words a player can act
// on (web/messages.js), and stays said. The site serves it after the
// modules it needs, joined into one page.js by the build
// (src/platform/web/CMakeLists.txt); should page.js not run, the fall-back
// in index.html says so.
(function () {
  'use strict';

  var GameWidth = 320, GameHeight = 240, DefaultScale = 3;
  var stage = document.getElementById('stage'); // the game and the words over it
  var screen = document.getElementById('screen');
  var message = document.getElementById('message');
  var restart = document.getElementById('restart');
  var shareButton = document.getElementById('share');
  var watchBestButton = document.getElementById('watch-best');
  var replayMark = document.getElementById('replay-mark');
  var shareSaid = document.getElementById('share-said');
  var shareLink = document.getElementById('share-link');
  var savePictureButton = document.getElementById('save-picture');
  var saveClipButton = document.getElementById('save-clip');
  var words = swerveMessages, describe = swerveLoading.describe;

  var game = null; // the game, loaded once: {code (compiled), pictures (decoded)}
  var state = 'loading'; // loading, running, ended or failed
  var lastResult = null; // the last game that ended in a hit, {score, best}: set by the run's onGameRecorded

  // ---- Words on the page ----

  // The sentence for the player, then the technical detail, smaller.
  function say(text, failure, detail) {
    message.textContent = text;
    if (detail) {
      var small = document.createElement('small');
      small.className = 'detail';
      small.textContent = words.detailPrefix + detail;
      message.appendChild(small);
    }
    message.className = failure ? 'failure' : '';
    // No words, no box (style.css): WebKit restyles a :has() on its
    // children's attributes, but not on their text.
    message.hidden = !message.textContent;
    // Only a failure's words take room from the game (below it); the rest
    // show over it and need no fitting, which lays the page out again for
    // each line it may give up.
    if (failure) fitScreen();
  }

  // The first failure is the one to act on: nothing said later replaces
  // it, and no run starts after it.
  function fail(text, detail) {
    if (state === 'failed') {
      console.warn('swerve, after the failure: ' + (detail || text));
      return;
    }
    state = 'failed';
    swerveInput.endRun();
    swervePads.stopWatching();
    swerveWakeLock.keepAwake(false);
    leaveFullScreen();
    restart.hidden = true;
    say(text, true, detail);
  }

  function failOnLoading(error) {
    if (error instanceof swerveLoading.FileProblem)
      fail(words.fileProblem(error.file, error.kind, error.directive), error.detail);
    else fail(words.couldNotLoad, describe(error));
  }

  // Words that stay over the game while it plays: a part of the page that
  // did not load (touch.js, offline.js), which the game plays without.
  var standing = {text: '', detail: ''}, partsMissing = {};
  function sayPartMissing(file) {
    if (partsMissing[file]) return;
    partsMissing[file] = true;
    swerveLoading.diagnose(file, null, false).then(function (problem) {
      standing = {text: words.partProblem(file, problem.kind, problem.directive), detail: problem.detail};
      if (state === 'running') say(standing.text, false, standing.detail);
    });
  }

  // The game's own scripts (and its code): an error from one of them stops
  // the game. Any other script's (a host's widget, a browser extension's)
  // is left to the browser's console, and the game plays on.
  var OwnScripts = ['swerve.js', 'swerve.wasm', 'page.js', 'touch.js', 'offline.js'];
  function isOwnError(event) {
    if (typeof WebAssembly === 'object' && event.error instanceof WebAssembly.RuntimeError) return true;
    if (!event.filename) return false;
    var folder = new URL('.', location.href), address;
    try {
      address = new URL(event.filename, folder);
    } catch (error) {
      return false;
    }
    return address.origin === folder.origin && address.pathname.indexOf(folder.pathname) === 0 &&
        OwnScripts.indexOf(address.pathname.slice(folder.pathname.length)) >= 0;
  }

  // An error from a script that is still loading is that script's damage,
  // said by the loading; any other of the game's own stops the game.
  function onPageError(event) {
    if (swerveLoading.claimScriptError(event) || !isOwnError(event)) return;
    fail(words.stoppedByError, event.message);
  }

  // What the game writes to standard error: only that it cannot start.
  function onGameError(text) {
    fail(words.couldNotStart, text);
  }

  // ---- The screen ----

  // The largest whole number of device pixels per game pixel that fits the
  // room the page leaves the game: its column, less the words above and
  // below it, beside or above the touch controls. Where the title and the
  // pad's hint (the optional lines) take the room of a larger game, they
  // give it up. In a window the game gets at most three times the
  // device pixels per CSS pixel, rounded (5 device pixels at 1.5); on a touch screen the page is the game's, and in full screen the
  // game alone fills the screen. The page's words at the end of a run take
  // no room (see placeNotice).
  function fitScreen() {
    var ratio = window.devicePixelRatio || 1;
    var scale;
    if (document.fullscreenElement === screen) {
      scale = wholeScale(screen.clientWidth, screen.clientHeight, Infinity);
    } else {
      var most = isTouchLayout() ? Infinity : Math.round(DefaultScale * ratio);
      scale = scaleGivingUpOptionalLines(most);
    }
    stage.style.setProperty('--screen-width', GameWidth * scale / ratio + 'px');
    stage.style.setProperty('--screen-height', GameHeight * scale / ratio + 'px');
    placeNotice();
  }
  // The page's words and buttons never cover the game's score panel, which
  // shows what the run reached: they go over the playfield, or, on a touch
  // screen held upright, below the game where the room left there holds
  // them (style.css reads the class). RoomForNotice: the words on three
  // lines and the buttons on two rows.
  var RoomForNotice = 200; // CSS px
  function placeNotice() {
    var room = stage.parentNode.getBoundingClientRect().bottom - screen.getBoundingClientRect().bottom;
    stage.classList.toggle('room-below', room >= RoomForNotice);
  }
  // The title goes first, then the hint; each only if the game gains by it.
  function scaleGivingUpOptionalLines(most) {
    var optional = document.querySelectorAll('.optional');
    function giveUp(count) {
      Array.prototype.forEach.call(optional, function (line, index) { line.hidden = index < count; });
    }
    var best = 0, givenUp = 0;
    // Each try lays the page out again: stop once the game is as large as
    // it may be.
    for (var count = 0; count <= optional.length && best < most; ++count) {
      giveUp(count);
      var scale = scaleInColumn(most);
      if (scale > best) { best = scale; givenUp = count; }
    }
    giveUp(givenUp);
    return best;
  }
  function scaleInColumn(most) {
    var column = stage.parentNode, box = column.getBoundingClientRect();
    var gap = parseFloat(getComputedStyle(column).rowGap) || 0;
    // What the stage holds besides the game (a failure's words) and the
    // column's other lines take their height.
    var height = box.height - (stage.getBoundingClientRect().height - screen.getBoundingClientRect().height);
    Array.prototype.forEach.call(column.children, function (element) {
      var taken = element.getBoundingClientRect().height;
      if (element !== stage && taken) height -= taken + gap;
    });
    return wholeScale(box.width, height, most);
  }
  function wholeScale(width, height, most) {
    var ratio = window.devicePixelRatio || 1;
    var room = Math.min(width / GameWidth, height / GameHeight) * ratio;
    return Math.max(1, Math.min(most, Math.floor(room)));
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

  // The page's own keys, before the game's: F11 and Alt+Enter, and S to
  // share the game that just ended.
  function takesKey(event) {
    if (isShareKey(event)) {
      event.preventDefault();
      if (!event.repeat) shareGame();
      return true;
    }
    if (!isFullScreenKey(event)) return false;
    toggleFullScreenByKey(event);
    return true;
  }
  function isShareKey(event) {
    return (event.key === 's' || event.key === 'S') && !event.ctrlKey && !event.metaKey && !event.altKey &&
        !shareButton.hidden;
  }

  // ---- Keeping the site offline ----

  // Once the game has played, the site is kept for playing offline
  // (web/offline.js) at the first moment the game waits for the player:
  // paused, on the game-over screen, at the end of a run, or in a hidden
  // tab. Fetching and storing the site's files and reading its manifest
  // hold the page's frames back: on a slow phone they cost the game a
  // tenth of a second of play when they came a second into the first run.
  // A first run that never waits keeps it after KeepSiteAfterMs of play.
  var KeepSiteAfterMs = 20000;
  var played = false, keepSiteTimer = null;
  function keepSite() {
    if (!played || !window.swerveOffline) return;
    clearTimeout(keepSiteTimer);
    window.swerveOffline.keepSite(); // once; later calls do nothing
  }

  // ---- Replays and sharing ----

  // Every game is recorded as it plays (src/platform/web/replays.cpp); one
  // that ended in a hit can be shared as a link to this page with the game
  // in its fragment (web/replay_link.js), which the browser never sends to
  // a server. A run the page starts with a replay plays that game back
  // through the game's own code, its keys left only to pause and end it.
  var replayNext = null; // the game the next run replays, or null for play
  var runReplays = null; // the game this run replays, or null
  var replayScore = null; // the score this run's replay reached, or null
  var shareable = null; // the link fragment of the last game that ended in a hit
  var onGameOverScreen = false;
  var afterThisRun = null; // what starts once this run has ended: a run of play or a replay

  function pageAddress() {
    return location.href.split('#')[0];
  }

  // A game to replay from the address's fragment. A fragment that holds
  // none (damaged, cut short, another version's, another site's) is said
  // in one sentence, and the page offers the game as usual.
  function replayFromAddress() {
    if (!location.hash || location.hash === '#') return {game: null, refused: false};
    var game = swerveReplayLink.decode(location.hash);
    if (!game) history.replaceState(null, '', pageAddress());
    return {game: game, refused: !game};
  }

  function showAfterGameButtons() {
    var waiting = state === 'ended' || onGameOverScreen;
    shareButton.hidden = !(waiting && shareable);
    watchBestButton.hidden = !(state === 'ended' && swerveKeptGames.bestReplay());
    showPictureButtons(!shareButton.hidden);
    if (shareButton.hidden) {
      shareSaid.hidden = true;
      shareLink.hidden = true;
    }
    replayMark.hidden = !(runReplays && state === 'running');
  }

  function saySharing(text) {
    shareSaid.textContent = text;
    shareSaid.hidden = false;
  }
  // Copied where the browser lets the page write the clipboard, else shown
  // for the player to copy.
  function copyLink(address) {
    function show() {
      shareLink.value = address;
      shareLink.hidden = false;
      saySharing(words.linkToCopy);
      shareLink.focus();
      shareLink.select();
    }
    if (!navigator.clipboard || !navigator.clipboard.writeText) return show();
    navigator.clipboard.writeText(address).then(function () {
      shareLink.hidden = true;
      saySharing(words.linkCopied);
    }, show);
  }
  // Through the system's own sharing where the browser has it (phones).
  function shareGame() {
    if (!shareable) return;
    var address = pageAddress() + '#' + shareable;
    var data = {title: 'swerve', text: 'A game of swerve', url: address};
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      navigator.share(data).catch(function (error) {
        if (!error || error.name !== 'AbortError') copyLink(address);
      });
      return;
    }
    copyLink(address);
  }

  // What ends this run and starts another: a replay, or the player's own.
  function switchRun(replay) {
    if (state === 'running') {
      afterThisRun = {replay: replay};
      swerveInput.endGameRun(); // its end starts the next (ended)
      return;
    }
    replayNext = replay;
    start();
  }
  function watchBest() {
    var game = swerveReplayLink.decode(swerveKeptGames.bestReplay() || '');
    if (game) switchRun(game);
  }
  function playOwnRun() {
    if (location.hash) history.replaceState(null, '', pageAddress());
    switchRun(null);
  }

  function onGameRecorded(run, game) {
    if (!swerveInput.isCurrent(run)) return;
    onGameOverScreen = true;
    var link = game.complete ? swerveReplayLink.encode(game) : null;
    shareable = link;
    pictured = link ? game : null;
    if (!runReplays) {
      swerveKeptGames.gameEnded(game.score, link);
      lastResult = {score: game.score, best: game.best};
    }
    showAfterGameButtons();
  }

  function onGameStarted(run) {
    if (!swerveInput.isCurrent(run)) return;
    onGameOverScreen = false;
    showAfterGameButtons();
  }

  // ---- Pictures and clips ----

  // The game that can be shared can also be saved as a PNG of its hit and
  // a GIF of its last 6 s (web/clips.js, loaded the first time a player
  // asks), made by playing it again off the page. A phone shares the file
  // through the system where the browser can; elsewhere it is downloaded.
  var pictured = null; // the game the two buttons save, or null
  var clipsLoaded = null;
  function showPictureButtons(shown) {
    savePictureButton.hidden = saveClipButton.hidden = !shown;
  }
  function loadClips() {
    clipsLoaded = clipsLoaded || new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = 'clips.js';
      script.onload = function () { if (window.swerveClips) resolve(window.swerveClips); else reject(new Error('clips.js did not run')); };
      script.onerror = function () { reject(new Error('clips.js did not load')); };
      document.head.appendChild(script);
    });
    clipsLoaded.catch(function () { clipsLoaded = null; });
    return clipsLoaded;
  }
  // Another instance of the game, from the code and pictures loaded once,
  // on a canvas of its own that is never on the page.
  function startHiddenInstance(options) {
    options.pictures = game.pictures;
    options.sharedByRuns = sharedByRuns;
    options.instantiateWasm = function (imports, receiveInstance) {
      WebAssembly.instantiate(game.code, imports).then(function (instance) {
        receiveInstance(instance, game.code);
      }, options.onAbort);
      return {};
    };
    createSwerve(options).catch(options.onAbort);
  }
  function saveFile(blob, name) {
    var file = new File([blob], name, {type: blob.type});
    if (navigator.share && navigator.canShare && navigator.canShare({files: [file]})) {
      return navigator.share({files: [file], title: 'swerve'}).then(function () { return true; }, function (error) {
        if (error && error.name === 'AbortError') return false;
        download(file);
        return true;
      });
    }
    download(file);
    return Promise.resolve(true);
  }
  function download(file) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  function savePicture() { saveMade(savePictureButton, 'picture'); }
  function saveClip() { saveMade(saveClipButton, 'clip'); }
  function saveMade(button, what) {
    var gameToSave = pictured;
    if (!gameToSave || button.getAttribute('aria-busy') === 'true') return;
    button.setAttribute('aria-busy', 'true');
    saySharing(what === 'clip' ? words.makingClip(0) : words.makingPicture);
    loadClips().then(function (clips) {
      if (what === 'picture') return clips.picture(gameToSave, startHiddenInstance);
      return clips.clip(gameToSave, startHiddenInstance, function (percent) {
        if (pictured === gameToSave) saySharing(words.makingClip(percent));
      });
    }).then(function (made) {
      var name = what === 'clip' ? words.clipFileName(made.score) : words.pictureFileName(made.score);
      return saveFile(made.blob, name);
    }).then(function (saved) {
      if (pictured === gameToSave) {
        if (saved) saySharing(what === 'clip' ? words.clipSaved : words.pictureSaved);
        else shareSaid.hidden = true;
      }
    }, function (error) {
      console.warn('swerve: the ' + what + ' was not made: ' + describe(error));
      if (pictured === gameToSave) saySharing(words.couldNotMake(what));
    }).then(function () {
      button.removeAttribute('aria-busy');
    });
  }

  // ---- Runs ----

  // What runs pass on, so that they do not add up in memory
  // (web/picture_loading.js, web/page_library.js): the pictures' pixels,
  // and spare canvases for the game's pictures, cleared before reuse.
  var sharedByRuns = {pixels: {}, canvases: []};

  // Emscripten's hook for making the instance itself: from the compiled
  // module, with the imports this run's instance of the game provides.
  function instantiateGame(imports, receiveInstance) {
    WebAssembly.instantiate(game.code, imports).then(function (instance) {
      receiveInstance(instance, game.code);
    }, function (error) {
      fail(words.couldNotStart, describe(error));
    });
    return {}; // the exports come through receiveInstance
  }

  // Each run gets a new instance of the game on a new canvas, built from the
  // files loaded at the start: nothing of the last run is left, and nothing
  // is fetched again.
  function start() {
    if (state === 'failed') return;
    swervePads.stopWatching();
    if (window.swerveClips) swerveClips.forget();
    state = 'running';
    runReplays = replayNext;
    replayNext = null;
    replayScore = null;
    onGameOverScreen = false;
    if (runReplays) shareable = swerveReplayLink.encode(runReplays);
    pictured = runReplays;
    restart.hidden = !runReplays;
    restart.textContent = runReplays ? 'Play' : 'Play again';
    showAfterGameButtons();
    var canvas = document.createElement('canvas');
    canvas.width = GameWidth;
    canvas.height = GameHeight;
    // The game reads no mouse, wheel or touch, and Emscripten's SDL would
    // queue each of them ahead of the keys, which the game reads one a
    // frame: such events go to the element behind the canvas instead.
    canvas.style.pointerEvents = 'none';
    // The canvas goes on the page, and the words over the last one go, at
    // the run's first flip: nothing on the page changes between the game's
    // start and its first frame, so the browser has no page to lay out and
    // paint in that time, which on a slow phone came before that frame.
    // Until then it has a parent off the page: Emscripten's SDL takes a
    // canvas without one for a canvas in full screen (its parent, null, is
    // then document.fullscreenElement) and sizes it to the whole screen.
    document.createElement('div').appendChild(canvas);
    var run = swerveInput.beginRun();
    var screenMaySleep = false; // the game waits: paused, or its game-over screen
    function isPlaying() {
      return state === 'running' && swerveInput.isCurrent(run);
    }
    function showRun() {
      if (!isPlaying()) return;
      screen.replaceChildren(canvas);
      say(standing.text, false, standing.detail);
      // The screen is kept on from the first frame, asked for once that
      // frame is done: a request (a wait on the browser) inside the flip
      // would lengthen the frame.
      setTimeout(function () {
        if (isPlaying() && !screenMaySleep) swerveWakeLock.keepAwake(true);
      }, 0);
    }
    try {
      createSwerve({
        canvas: canvas,
        keyboardListeningElement: run.keyboardListeningElement,
        instantiateWasm: instantiateGame,
        pictures: game.pictures,
        sharedByRuns: sharedByRuns,
        print: function (text) { console.log(text); },
        printErr: onGameError,
        onAbort: function (what) { fail(words.stoppedByError, String(what)); },
        onFirstFlip: showRun,
        onGameEnded: function () { ended(run); },
        keptBest: runReplays ? 0 : swerveKeptGames.best(),
        replay: runReplays,
        onGameStarted: function () { onGameStarted(run); },
        onGameRecorded: function (game) { onGameRecorded(run, game); },
        onReplayReached: function (score) { if (swerveInput.isCurrent(run)) replayScore = score; },
        onScreenMaySleep: function (maySleep) {
          screenMaySleep = maySleep;
          if (isPlaying()) swerveWakeLock.keepAwake(!maySleep);
          if (maySleep) keepSite(); // paused, or the game-over screen
        },
      }).then(function () {
        // The promise settles once the game's start returns, that is when
        // it sleeps before its first frame.
        played = true;
        if (!window.swerveOffline) sayPartMissing('offline.js');
        else if (keepSiteTimer === null) keepSiteTimer = setTimeout(keepSite, KeepSiteAfterMs);
      }, function (error) {
        fail(words.couldNotStart, describe(error));
      });
    } catch (error) {
      fail(words.couldNotStart, describe(error));
    }
  }

  function ended(run) {
    if (state !== 'running' || !swerveInput.isCurrent(run)) return;
    keepSite();
    state = 'ended';
    if (afterThisRun) {
      var next = afterThisRun;
      afterThisRun = null;
      replayNext = next.replay;
      start();
      return;
    }
    swerveInput.endRun();
    swerveWakeLock.keepAwake(false);
    leaveFullScreen();
    restart.hidden = false;
    // How to go on, in the controls the player has: a touch screen's
    // player has no Enter to press.
    var controls = {touch: isTouchLayout(), pad: swervePads.isConnected(), keyboard: !isTouchLayout()};
    if (runReplays) {
      restart.textContent = 'Play';
      say(replayScore !== null ? words.replayReached(replayScore, controls)
          : words.replayStopped + ' ' + words.afterReplay(controls));
    } else if (lastResult) {
      say(words.runEnded(lastResult.score, lastResult.best, controls));
    } else {
      say(words.runEnded(null, null, controls)); // ended before any game did
    }
    showAfterGameButtons();
    swervePads.watchForPlayAgain(playAgain);
  }

  // The player's own run, from the page after a run (its button, Enter, a
  // pad's Start): the address no longer names a replay.
  function playAgain() {
    if (location.hash) history.replaceState(null, '', pageAddress());
    start();
  }

  function loadGame() {
    swerveLoading.loadGame(sharedByRuns).then(function (loaded) {
      game = loaded;
      var opened = replayFromAddress();
      if (opened.refused) {
        // The page offers the game as usual, with the reason it is not the link's.
        state = 'ended';
        restart.textContent = 'Play';
        restart.hidden = false;
        say(words.linkCannotBePlayed);
        swervePads.watchForPlayAgain(playAgain);
        return;
      }
      replayNext = opened.game;
      start();
    }, failOnLoading);
  }

  // A link opened in this tab while the page is open changes only its
  // fragment: its game is played at once.
  function onAddressChanged() {
    if (!game || state === 'failed') return;
    var opened = replayFromAddress();
    if (opened.game) switchRun(opened.game);
    else if (opened.refused) say(words.linkCannotBePlayed);
  }

  // The game's files first: they load, compile and decode while the rest
  // is set up and the page is laid out for the first time.
  var cannotRun = swerveLoading.whyItCannotRun();
  if (!cannotRun) {
    loadGame();
    swervePads.showToGame(); // the browser starts reading its pads: a wait on it
  }

  message.textContent = words.loading;
  swerveInput.attach({
    state: function () { return state; },
    playAgain: playAgain,
    takesKey: takesKey,
    restartButton: restart,
    toggleFullScreen: toggleFullScreen,
    layoutChanged: fitScreen,
  });
  if (!window.swerveTouch) sayPartMissing('touch.js'); // the keys and pads play on
  restart.addEventListener('click', function () {
    if (state === 'running') playOwnRun(); // during a replay: Play
    else playAgain();
  });
  shareButton.addEventListener('click', shareGame);
  savePictureButton.addEventListener('click', savePicture);
  saveClipButton.addEventListener('click', saveClip);
  watchBestButton.addEventListener('click', watchBest);
  window.addEventListener('hashchange', onAddressChanged);
  window.addEventListener('resize', fitScreen);
  window.addEventListener('orientationchange', fitScreen);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', onFullScreenChange);
  document.addEventListener('visibilitychange', function () { if (document.hidden) keepSite(); });
  window.addEventListener('error', onPageError);
  sayHowEscapeWorksInFullScreen();
  watchPixelRatio();
  fitScreen();
  if (cannotRun) fail(cannotRun);
  // The page has started: index.html's fall-back for its scripts stays quiet.
  window.swervePage = true;
})();
