// Runs inside the game's module before main.

// Emscripten's Browser.init, run while the pictures are decoded, puts
// pointer-lock listeners on the document for the canvas it finds, and
// nothing removes them: they would keep every finished run's instance of
// the game alive. The game locks no pointer, so the canvas is handed over
// only once the pictures are in, before main starts SDL.
(function () {
  var canvas = Module['canvas'];
  var initialized = Module['onRuntimeInitialized'];
  delete Module['canvas'];
  Module['onRuntimeInitialized'] = function () {
    Module['canvas'] = canvas;
    if (initialized) initialized();
  };
})();

// The pictures in swerve.data are decoded away from the page's main thread,
// by the page's decoder (decodePicture, a worker) or by createImageBitmap,
// in place of Emscripten's way: an <img> for each picture, loaded from a
// blob: address through the browser's loader, each answer waiting its turn
// on the main thread. A browser without createImageBitmap keeps
// Emscripten's way.
if (typeof createImageBitmap === 'function') {
  Module['preloadPlugins'] = [{
    canHandle: function (name) { return /\.(png|jpe?g)$/i.test(name); },
    handle: function (bytes, name, onload, onerror) {
      var type = /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
      var decode = Module['decodePicture'] || function (bytes, type) {
        return createImageBitmap(new Blob([bytes], {type: type}));
      };
      decode(bytes, type, name).then(function (picture) {
        Module['preloadedImages'][name] = picture;
        if (onload) onload(bytes);
      }, function () {
        if (onerror) onerror();
      });
    }
  }].concat(Module['preloadPlugins'] || []);
}

// Each run is a new instance of the game, and each would decode the
// pictures in swerve.data again: the browser keeps what every decoding took
// (about 0.9 MB a run) long after the run is gone. The page keeps the
// pictures of the first run (sharedByRuns.pictures, by file name; every
// run unpacks the same swerve.data) and hands them to the next ones, ahead
// of Emscripten's own decoder, which only the first run uses. The game only
// ever copies from these canvases (IMG_Load), never draws on them.
(function () {
  var shared = Module['sharedByRuns'];
  if (!shared) return;
  var keptPictures = {
    'canHandle': function (name) {
      return name in shared.pictures || !!decoderFor(name);
    },
    'handle': function (bytes, name, onload, onerror) {
      if (name in shared.pictures) {
        Module['preloadedImages'][name] = shared.pictures[name];
        onload(bytes);
        return;
      }
      decoderFor(name)['handle'](bytes, name, function (decoded) {
        var picture = Module['preloadedImages'][name];
        if (picture) shared.pictures[name] = picture;
        onload(decoded);
      }, onerror);
    },
  };
  // Emscripten's image decoder, which it adds to the list after this one.
  function decoderFor(name) {
    return Module['preloadPlugins'].filter(function (plugin) {
      return plugin !== keptPictures && plugin['canHandle'](name);
    })[0];
  }
  Module['preloadPlugins'] = [keptPictures].concat(Module['preloadPlugins'] || []);
})();
