// Loading a picture in the browser, in place of Emscripten's IMG_Load_RW,
// which makes a canvas for every load, draws the decoded picture on it and
// reads every pixel back (getImageData) into the surface's memory. Here
// each picture's pixels are read once (by the page's decoder, or here on a
// canvas kept for reading) and copied into every surface loaded from it,
// and a surface gets its canvas, with the picture drawn, only when
// something first uses it: the game loads the enemies' picture once for
// each of its hundred slots at start-up, most slots wait a long time for
// an enemy, and the digits wait for the score. Making every canvas at once
// was a fifth of a slow phone's start-up. The pictures are the page's
// (Module.pictures, decoded from swerve.data by web/loading.js, by path); a
// missing one gives null, and a line on standard error.
mergeInto(LibraryManager.library, {
  $pictureLoading__deps: ['$SDL'],
  $pictureLoading: {
    // The pixels of each picture by file name: the page's, kept for all
    // runs (sharedByRuns.pixels), or this instance's own.
    keptPixels: function () {
      var shared = Module['sharedByRuns'];
      return shared ? shared.pixels : (pictureLoading.ownPixels || (pictureLoading.ownPixels = {}));
    },

    // As SDL_LockSurface reads a surface: RGBA, not premultiplied.
    readPixels: function (decoded) {
      var reader = pictureLoading.reader ||
          (pictureLoading.reader = document.createElement('canvas').getContext('2d', {willReadFrequently: true}));
      reader.canvas.width = decoded.width;
      reader.canvas.height = decoded.height;
      pictureLoading.drawPicture(reader, decoded);
      return new Uint8Array(reader.getImageData(0, 0, decoded.width, decoded.height).data.buffer);
    },

    // A surface with the picture's pixels now, and its canvas later.
    makeSurface: function (decoded, name, pixels) {
      // What SDL makes the surface on until it gets a canvas of its own: SDL
      // only sizes it and asks for its context, which it then has none of.
      SDL.canvasPool.push({getContext: function () { return null; }}); // makeSurface takes the pool's last
      var surf = SDL.makeSurface(decoded.width, decoded.height, 0, false, 'load:' + name);
      var surfData = SDL.surfaces[surf];
      HEAPU8.set(pixels, surfData.buffer);
      pictureLoading.drawOnFirstUse(surfData, decoded);
      return surf;
    },

    // The surface's canvas and context appear, with the picture drawn, the
    // first time anything reads either; until then the surface holds the
    // picture its canvas would show (surfData.picture, which also tells the
    // page's clean-up that it has no canvas of its own), and a blit draws
    // from that in its place (web/screen_drawing.js): a sprite drawn but
    // never changed, which is every picture the game loads, never needs a
    // canvas at all. The first frame made six canvases' contexts (2.6 ms of
    // a first visit's main thread at full speed), now two.
    drawOnFirstUse: function (surfData, decoded) {
      surfData.picture = decoded;
      function draw() {
        delete surfData.picture;
        var canvas = SDL.canvasPool.length > 0 ? SDL.canvasPool.pop() : document.createElement('canvas');
        canvas.width = decoded.width;
        canvas.height = decoded.height;
        var ctx = canvas.getContext('2d');
        pictureLoading.drawPicture(ctx, decoded);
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
      Object.defineProperty(surfData, 'canvas', property('canvas'));
      Object.defineProperty(surfData, 'ctx', property('ctx'));
    },

    drawPicture: function (ctx, decoded) {
      ctx.globalCompositeOperation = 'copy';
      ctx.drawImage(decoded, 0, 0);
      ctx.globalCompositeOperation = 'source-over';
    },
  },

  IMG_Load_RW__deps: ['$SDL', '$pictureLoading', 'SDL_FreeRW'],
  IMG_Load_RW__sig: 'iii',
  IMG_Load_RW: function (rwopsID, freeSrc) {
    var rwops = SDL.rwops[rwopsID];
    try {
      if (!rwops || rwops.filename === undefined) return 0;
      // The game runs in the root folder.
      var name = rwops.filename.charAt(0) === '/' ? rwops.filename : '/' + rwops.filename;
      var decoded = Module['pictures'] && Module['pictures'][name];
      if (!decoded) {
        err('no picture ' + name + ' in swerve.data');
        return 0;
      }
      var kept = pictureLoading.keptPixels();
      if (!kept[name]) kept[name] = pictureLoading.readPixels(decoded);
      return pictureLoading.makeSurface(decoded, name, kept[name]);
    } finally {
      if (rwops && freeSrc) _SDL_FreeRW(rwopsID);
    }
  },
});
