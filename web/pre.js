// Runs inside the game's module before main. The game checks for a display
// before it starts SDL; in a page the canvas is the display, so the video
// driver is named the way a desktop user would name one.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
});
