// What the game's web-only C++ (src/platform/web/) calls on the page.
mergeInto(LibraryManager.library, {
  // The player quit: the run is over, and the page offers another.
  swerve_page_game_ended: function () {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  // SDL_Quit in the browser removes nothing SDL_Init and SDL_SetVideoMode
  // put on the window, the document and the canvas, nor the pad listener;
  // left there, they would keep every finished run's instance of the game
  // alive. Called once the game is done with SDL.
  swerve_page_release_listeners__deps: ['$SDL', '$JSEvents'],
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
});
