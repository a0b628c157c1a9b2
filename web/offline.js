// Keeps the site for playing without a network: registers the service
// worker (service_worker.js, written by the build) once the page has loaded,
// so that it never competes with the game's own start-up. Where there is no
// service worker (file://, an older browser, a host that forbids it) the
// page works as before, only not offline.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service_worker.js').catch(function () {});
  });
})();
