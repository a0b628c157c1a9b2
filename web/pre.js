// Runs inside the game's module before main. The game checks for a display
// before it starts SDL; in a page the canvas is the display, so the video
// driver is named the way a desktop user would name one.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
});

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
