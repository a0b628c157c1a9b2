// What the game's web-only C++ (src/platform/web/) calls on the page.
mergeInto(LibraryManager.library, {
  // The player quit: the run is over, and the page offers another.
  swerve_page_game_ended: function () {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  // ---- The kept best and the games' recordings (src/platform/web/replays.cpp) ----

  // The best the page keeps (web/kept_games.js), which the best row starts from.
  swerve_page_kept_best: function () {
    return Module['keptBest'] | 0;
  },

  // The game this run replays, if the page started it with one: its seed,
  // draws and frames through the three pointers; 0 for a run of play.
  swerve_page_replay_header: function (seed, drawsBefore, frames) {
    var replay = Module['replay'];
    if (!replay) return 0;
    HEAPU32[seed >> 2] = replay.seed;
    HEAPU32[drawsBefore >> 2] = replay.drawsBefore;
    HEAPU32[frames >> 2] = replay.frames;
    return 1;
  },
  // Its changes, at most `most` of them, into the game's table; returns how many.
  swerve_page_replay_changes: function (changes, most) {
    var list = Module['replay'].changes, count = Math.min(list.length, most);
    HEAPU32.set(list.subarray(0, count), changes >> 2);
    return count;
  },

  // A game of play starts (its first frame), and one ended in a hit: its
  // score, the best now, and the game as recorded (a copy: the table is
  // the next game's).
  swerve_page_game_started: function () {
    if (Module['onGameStarted']) Module['onGameStarted']();
  },
  swerve_page_game_recorded: function (score, best, seed, drawsBefore, frames, complete, changes, count) {
    if (!Module['onGameRecorded']) return;
    Module['onGameRecorded']({
      score: score, best: best, seed: seed >>> 0, drawsBefore: drawsBefore >>> 0, frames: frames >>> 0,
      complete: !!complete, changes: HEAPU32.slice(changes >> 2, (changes >> 2) + count),
    });
  },
  // The replayed game ended in a hit, with this score.
  swerve_page_replay_reached: function (score) {
    if (Module['onReplayReached']) Module['onReplayReached'](score);
  },

  // A replay the page plays as fast as it can, yielding now and then
  // (src/platform/web/frame_pacing.cpp): the pictures and clips (web/clips.js).
  swerve_page_fast_replay: function () {
    return Module['fastReplay'] ? 1 : 0;
  },

  // The game waits (paused, or on its game-over screen), so the screen may
  // sleep, or plays again.
  swerve_page_let_screen_sleep: function (maySleep) {
    if (Module['onScreenMaySleep']) Module['onScreenMaySleep'](!!maySleep);
  },

  // SDL_Quit in the browser removes nothing SDL_Init and SDL_SetVideoMode
  // put on the window, the document and the canvas, nor the pad listener;
  // left there, they would keep every finished run's instance of the game
  // alive. Called once the game is done with SDL.
  swerve_page_release_listeners__deps: ['$SDL', '$JSEvents', '$Browser'],
  // What cannot be removed is never put there: Emscripten's Browser.init,
  // on its first call (SDL_SetVideoMode's), puts pointer-lock listeners for
  // the game's canvas on the document and keeps them in its own closure.
  // The game locks no pointer: the first call is made here, as the instance
  // is made, with the canvas out of its sight, and later calls do nothing.
  // SDL_Init also puts an unload listener on the window, for an SDL_QUIT
  // the game never waits for; while it is there, Chromium keeps the page
  // out of its back/forward cache. It goes as soon as SDL has started: the
  // instance's promise settles once the game's start has returned, and
  // starting SDL is the first thing that start does.
  swerve_page_release_listeners__postset:
      "(function () { var canvas = Module['canvas']; delete Module['canvas']; " +
      "Browser.init(); Module['canvas'] = canvas; })();" +
      "Module['ready'].then(function () { window.removeEventListener('unload', SDL.receiveEvent); }, function () {});",
  swerve_page_release_listeners: function () {
    ['focus', 'blur', 'unload'].forEach(function (type) {
      window.removeEventListener(type, SDL.receiveEvent);
    });
    document.removeEventListener('visibilitychange', SDL.receiveEvent);
    var canvas = Module['canvas'];
    ['touchstart', 'touchend', 'touchmove', 'mousedown', 'mouseup', 'mousemove',
     'DOMMouseScroll', 'mousewheel', 'wheel', 'mouseout'].forEach(function (type) {
      canvas.removeEventListener(type, SDL.receiveEvent, true);
    });
    JSEvents.removeAllEventListeners();
  },

  // Every SDL surface has a canvas of its own, and the game loads its
  // pictures into surfaces it keeps to the end (a hundred enemies, the
  // digits). The browser does not give back all of what a canvas took when
  // it is dropped, so a new set each run would add up (about 70 KB a run).
  // At the end of a run its canvases go to the page's spares
  // (sharedByRuns.canvases), which every run's SDL takes as its pool of
  // canvases for new surfaces (SDL.canvasPool, where it puts a freed
  // surface's canvas too): SDL sets a pooled canvas's size again, which
  // clears it and resets its drawing state. The screen is the page's canvas
  // and is not among them. Called once the game is done with SDL.
  swerve_page_hand_back_canvases__deps: ['$SDL'],
  swerve_page_hand_back_canvases__postset:
      "if (Module['sharedByRuns']) SDL.canvasPool = Module['sharedByRuns'].canvases;",
  swerve_page_hand_back_canvases: function () {
    for (var surface in SDL.surfaces) {
      var info = SDL.surfaces[surface];
      // A picture's surface that still holds its picture has no canvas of
      // its own: nothing but blits used it (web/picture_loading.js).
      if (info && !info.usePageCanvas && !info.picture && info.canvas) SDL.canvasPool.push(info.canvas);
      SDL.surfaces[surface] = null;
    }
  },
});
