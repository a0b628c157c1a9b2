// Loading a picture in the browser, in place of Emscripten's IMG_Load_RW,
// which draws the decoded picture on a canvas and then reads every pixel
// back (getImageData) into the surface's memory, for every load. The game
// loads the enemies' picture once for each of its hundred slots at
// start-up: here the pixels read back on a run's first load of a file are
// kept and copied on its later loads, and such a copy gets its canvas only
// when something first uses it (most slots wait a long time for an enemy;
// making a hundred canvases was a fifth of a slow phone's start-up).
// Otherwise as Emscripten's: pictures preloaded from swerve.data only, null
// for a missing one.
mergeInto(LibraryManager.library, {
  $pictureLoading__deps: ['$SDL'],
  $pictureLoading: {
    makeSurface: function (decoded, name) {
      return SDL.makeSurface(decoded.width, decoded.height, 0, false, 'load:' + name);
    },

    // A copy of a picture loaded before: its pixels now, its canvas later.
    makeCopy: function (decoded, name, pixels) {
      // The canvas the surface is made on until it gets its own, one for
      // all runs. Never drawn from: SDL only sizes it and asks for its
      // context.
      var keeper = Module['sharedByRuns'] || pictureLoading;
      var standIn = keeper.standInCanvas || (keeper.standInCanvas = document.createElement('canvas'));
      SDL.canvasPool.push(standIn); // makeSurface takes the pool's last canvas
      var surf = pictureLoading.makeSurface(decoded, name);
      var surfData = SDL.surfaces[surf];
      HEAPU8.set(pixels, surfData.buffer);
      pictureLoading.drawOnFirstUse(surfData, decoded);
      return surf;
    },

    // The surface's canvas and context appear, with the picture drawn, the
    // first time anything reads either; until then the surface says it
    // has no canvas of its own (canvasDeferred) for the page's clean-up.
    drawOnFirstUse: function (surfData, decoded) {
      function draw() {
        var canvas = SDL.canvasPool.length > 0 ? SDL.canvasPool.pop() : document.createElement('canvas');
        canvas.width = decoded.width;
        canvas.height = decoded.height;
        var ctx = canvas.getContext('2d');
        pictureLoading.drawPicture(ctx, decoded);
        delete surfData.canvasDeferred;
        Object.defineProperty(surfData, 'canvas', {value: canvas, writable: true, enumerable: true, configurable: true});
        Object.defineProperty(surfData, 'ctx', {value: ctx, writable: true, enumerable: true, configurable: true});
      }
      function property(key) {
        return {
          get: function () { draw(); return surfData[key]; },
          set: function (value) { draw(); surfData[key] = value; },
          enumerable: true, configurable: true,
        };
      }
      surfData.canvasDeferred = true;
      Object.defineProperty(surfData, 'canvas', property('canvas'));
      Object.defineProperty(surfData, 'ctx', property('ctx'));
    },

    drawPicture: function (ctx, decoded) {
      ctx.globalCompositeOperation = 'copy';
      ctx.drawImage(decoded, 0, 0);
      ctx.globalCompositeOperation = 'source-over';
    },
  },

  IMG_Load_RW__deps: ['$SDL', '$PATH_FS', '$pictureLoading', 'SDL_LockSurface', 'SDL_FreeRW'],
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
      var kept = SDL.keptPixels || (SDL.keptPixels = {});
      if (kept[name]) return pictureLoading.makeCopy(decoded, name, kept[name]);
      var surf = pictureLoading.makeSurface(decoded, name);
      var surfData = SDL.surfaces[surf];
      pictureLoading.drawPicture(surfData.ctx, decoded);
      _SDL_LockSurface(surf); // reads the canvas back into surfData.buffer
      surfData.locked--; // as Emscripten's: the surface is not left locked
      kept[name] = HEAPU8.slice(surfData.buffer, surfData.buffer + decoded.width * decoded.height * 4);
      return surf;
    } finally {
      if (rwops && freeSrc) _SDL_FreeRW(rwopsID);
    }
  },
});
