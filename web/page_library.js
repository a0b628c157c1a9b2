// What the game's web-only C++ (src/platform/web/) calls on the page.
mergeInto(LibraryManager.library, {
  // The player quit: the run is over, and the page offers another.
  swerve_page_game_ended: function () {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },
});
