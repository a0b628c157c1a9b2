// The game's drawing calls in the browser, leaner than Emscripten's SDL
// while giving the same canvas calls, so the same pixels. Each frame
// fills the playfield and the target and blits the sprites, and on a slow
// phone each wrapper's extra work shows in the pace: a frame lasts its
// delay plus its own work. Emscripten's SDL_FillRect saves and restores the
// whole canvas state and builds a CSS colour string for every fill; its
// blits read and set the canvas's alpha twice each, and read every
// rectangle into a new object.
mergeInto(LibraryManager.library, {
  $screenDrawing__deps: ['$SDL'],
  $screenDrawing: {
    // CSS colours by SDL colour, as Emscripten's SDL writes them.
    cssColors: {},
    cssColor: function (color) {
      var css = screenDrawing.cssColors[color];
      if (css === undefined) css = screenDrawing.cssColors[color] = SDL.translateColorToCSSRGBA(color);
      return css;
    },
  },

  // Only the fill colour changes, and every SDL call that fills sets its
  // own first: there is nothing else to save and restore.
  SDL_FillRect__deps: ['$SDL', '$screenDrawing'],
  SDL_FillRect__sig: 'iiii',
  SDL_FillRect: function (surf, rect, color) {
    var surfData = SDL.surfaces[surf];
    if (surfData.isFlagSet(0x00200000 /* SDL_HWPALETTE */)) color = surfData.colors32[color];
    var r = rect ? SDL.loadRect(rect) : {x: 0, y: 0, w: surfData.width, h: surfData.height};
    if (surfData.clipRect) {
      r = SDL.intersectionOfRects(surfData.clipRect, r);
      if (rect) SDL.updateRect(rect, r);
    }
    var ctx = surfData.ctx;
    ctx.fillStyle = screenDrawing.cssColor(color);
    ctx.fillRect(r.x, r.y, r.w, r.h);
    return 0;
  },

  // A whole opaque-alpha picture onto the screen at a point, which is every
  // blit the game makes, is one drawImage: the canvas's alpha is already
  // the surface's. A loaded picture that nothing has changed is drawn from
  // the picture itself, the same pixels its canvas would hold
  // (web/picture_loading.js). Anything else goes Emscripten's way.
  SDL_UpperBlit__deps: ['$SDL'],
  SDL_UpperBlit__sig: 'iiiii',
  SDL_UpperBlit: function (src, srcrect, dst, dstrect) {
    var srcData = SDL.surfaces[src], dstData = SDL.surfaces[dst];
    if (srcrect || !dstrect || dst !== SDL.screen || dstData.clipRect || srcData.alpha !== 255 ||
        dstData.ctx.globalAlpha !== 1)
      return SDL.blitSurface(src, srcrect, dst, dstrect, false);
    var w = srcData.width, h = srcData.height;
    if (w === 0 || h === 0) return 0;
    var x = {{{ makeGetValue('dstrect', C_STRUCTS.SDL_Rect.x, 'i32') }}};
    var y = {{{ makeGetValue('dstrect', C_STRUCTS.SDL_Rect.y, 'i32') }}};
    // A picture over the whole screen (the background, the game-over
    // picture) is told before it covers the frame below, which a hit's
    // frame never flipped (Module.onWholeScreenBlit: the pictures and clips,
    // web/clips.js).
    if (Module['onWholeScreenBlit'] && x === 0 && y === 0 && w === dstData.width && h === dstData.height)
      Module['onWholeScreenBlit'](dstData.canvas);
    dstData.ctx.drawImage(srcData.picture || srcData.canvas, 0, 0, w, h, x, y, w, h);
    return 0;
  },
  SDL_BlitSurface: 'SDL_UpperBlit',

  // The screen is the page's canvas, drawn on directly, so a flip has
  // nothing to copy (as in Emscripten's SDL). The first one tells the page
  // (Module.onFirstFlip), which puts the run's canvas on the page only
  // then: as on the console, nothing of the screen shows before the first
  // frame is flipped, and the browser does not render the page again for
  // the background alone, between the game's start and its first frame.
  // Module.onFlip, if set, is handed the screen's canvas at every flip
  // (the pictures and clips, web/clips.js).
  SDL_Flip__sig: 'ii',
  SDL_Flip: function (surf) {
    if (Module['onFlip']) Module['onFlip'](SDL.surfaces[surf].canvas);
    var firstFlip = Module['onFirstFlip'];
    if (firstFlip) {
      Module['onFirstFlip'] = null;
      firstFlip();
    }
    return 0;
  },
});
