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
