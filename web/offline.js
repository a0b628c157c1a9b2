// Keeps the site for playing without a network: registers the service
// worker (service_worker.js, written by the build) once the game's first
// frame is on the screen (page.js calls swerveOffline.keepSite), so that
// fetching and storing the site's files never competes with the game's own
// start-up: on a slow phone that work took a fifth of the time to the first
// frame. Where there is no service worker (file://, an older browser, a
// host that forbids it) the page works as before, only not offline.
(function () {
  'use strict';
  var registered = false;
  window.swerveOffline = {
    keepSite: function () {
      if (registered || !('serviceWorker' in navigator)) return;
      registered = true;
      navigator.serviceWorker.register('service_worker.js').catch(function () {});
    },
  };
})();
