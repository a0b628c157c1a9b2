// Keeps the site for playing without a network and offers it for the home
// screen, once the game has played (page.js calls swerveOffline.keepSite
// when the game first waits for the player): registers the service worker
// (service_worker.js, written by the build) and links the web app manifest.
// Neither then competes with the game's start or its play: on a slow phone
// fetching and storing the site's files took a fifth of the time to the
// first frame, and a browser that finds a manifest fetches and decodes its
// icon on the page's main thread at once. Where there is no service worker
// (file://, an older browser, a host that forbids it) the page works as
// before, only not offline. It also asks the browser to keep the site's
// storage for good: Safari otherwise may clear a site's storage, the game
// kept offline with it, after some days without a visit.
(function () {
  'use strict';
  var kept = false;
  window.swerveOffline = {
    keepSite: function () {
      if (kept) return;
      kept = true;
      var manifest = document.createElement('link');
      manifest.rel = 'manifest';
      manifest.href = 'swerve.webmanifest';
      document.head.appendChild(manifest);
      if ('serviceWorker' in navigator)
        navigator.serviceWorker.register('service_worker.js').catch(function () {});
      if (navigator.storage && navigator.storage.persist)
        navigator.storage.persist().catch(function () {});
    },
  };
})();
