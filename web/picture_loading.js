// Loading a picture in the browser, in place of Emscripten's IMG_Load_RW,
// which draws the decoded picture on a canvas and then reads every pixel
// back (getImageData) into the surface's memory, for every load. The game
// loads the enemies' picture once for each of its hundred slots at
// start-up: here the pixels read back on a run's first load of a file are
// kept and copied on its later loads. Otherwise as Emscripten's: pictures
// preloaded from swerve.data only, null for a missing one.
mergeInto(LibraryManager.library, {
  IMG_Load_RW__deps: ['$SDL', '$PATH_FS', 'SDL_LockSurface', 'SDL_FreeRW'],
  IMG_Load_RW__sig: 'iii',
  IMG_Load_RW: function (rwopsID, freeSrc) {
    var rwops = SDL.rwops[rwopsID];
    try {
      if (!rwops || rwops.filename === undefined) return 0;
      var name = PATH_FS.resolve(rwops.filename);
      var decoded = Module['preloadedImages'][name];
      if (!decoded) {
        err('Cannot find preloaded image ' + name);
        return 0;
      }
      var surf = SDL.makeSurface(decoded.width, decoded.height, 0, false, 'load:' + name);
      var surfData = SDL.surfaces[surf];
      surfData.ctx.globalCompositeOperation = 'copy';
      surfData.ctx.drawImage(decoded, 0, 0);
      surfData.ctx.globalCompositeOperation = 'source-over';
      var kept = SDL.keptPixels || (SDL.keptPixels = {});
      if (kept[name]) {
        HEAPU8.set(kept[name], surfData.buffer);
      } else {
        _SDL_LockSurface(surf); // reads the canvas back into surfData.buffer
        surfData.locked--; // as Emscripten's: the surface is not left locked
        kept[name] = HEAPU8.slice(surfData.buffer, surfData.buffer + decoded.width * decoded.height * 4);
      }
      return surf;
    } finally {
      if (rwops && freeSrc) _SDL_FreeRW(rwopsID);
    }
  },
});
