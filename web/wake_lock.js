// Keeps a phone's screen on while a run plays: touches keep it awake, but a
// pad's buttons do not, so the page holds a Screen Wake Lock while the game
// plays and the tab is shown, and lets it go when the game pauses, waits on
// its game-over screen, ends, or the tab is hidden (the browser lets go of
// it then too, and it is asked for again when the tab is shown). Where the
// browser offers none, nothing else changes.
//   swerveWakeLock.keepAwake(playing)
var swerveWakeLock = (function () {
  'use strict';

  var playing = false;
  var lock = null; // the lock held, or null
  var asking = false; // a request is on its way

  function wanted() {
    return playing && !document.hidden;
  }

  function letGo() {
    var held = lock;
    lock = null;
    if (held) held.release().catch(function () {});
  }

  function update() {
    if (!navigator.wakeLock) return;
    if (!wanted()) {
      letGo();
      return;
    }
    if (lock || asking) return;
    asking = true;
    navigator.wakeLock.request('screen').then(function (granted) {
      asking = false;
      lock = granted;
      granted.addEventListener('release', function () {
        if (lock === granted) lock = null;
      });
      update(); // the game may have stopped meanwhile
    }, function () {
      asking = false; // refused (no user gesture yet, a power saver): the screen may sleep
    });
  }

  document.addEventListener('visibilitychange', update);

  return {
    keepAwake: function (isPlaying) {
      playing = isPlaying;
      update();
    },
  };
})();
