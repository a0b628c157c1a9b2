// The picture and the clip of a game that ended in a hit, made by playing
// its replay again in a second instance of the game, off the page, as fast
// as the page allows (Module.fastReplay: src/platform/web/frame_pacing.cpp).
// Its frames are the game's own: each flip hands over the screen's canvas
// (Module.onFlip), and the frame of the hit, which the game never flipped
// (the game-over picture covered it first), is taken as that picture's blit
// starts (Module.onWholeScreenBlit, web/screen_drawing.js). The page
// (web/page.js) loads this file the first time a player asks.
var swerveClips = (function () {
  'use strict';

  var Width = 320, Height = 240;
  var PictureScale = 3, ClipScale = 2;
  var ClipFrames = 600, ClipStep = 2, FrameDelayMs = 20; // the last 6 s at 100 frames a second, every second one
  var EncoderFile = 'gifenc.esm.js';
  var ChunkMs = 25; // the longest the clip's encoding holds the page's thread at a time

  // The frames of the game a clip holds, by number (1 is the game's first,
  // game.frames its hit), oldest first.
  function clipFrameNumbers(frames) {
    var numbers = [];
    for (var number = frames; number >= 1 && number > frames - ClipFrames; number -= ClipStep) numbers.unshift(number);
    return numbers;
  }

  // The screen's pixels as indices into one shared list of colours
  // (`colors`, 0xAABBGGRR as the canvas's bytes read little-endian).
  // Most pixels are the last frame's: those take its index without a look-up.
  function Palette() {
    this.colors = [];
    this.indexOf = new Map();
    this.lastPixels = new Uint32Array(Width * Height);
    this.lastIndices = null;
  }
  Palette.prototype.indices = function (canvas) {
    var pixels = new Uint32Array(canvas.getContext('2d').getImageData(0, 0, Width, Height).data.buffer);
    var indices = new Uint16Array(pixels.length), indexOf = this.indexOf, last = -1, lastIndex = 0;
    var lastPixels = this.lastPixels, lastIndices = this.lastIndices;
    for (var i = 0; i < pixels.length; ++i) {
      var color = pixels[i];
      if (lastIndices && color === lastPixels[i]) {
        indices[i] = lastIndices[i];
        continue;
      }
      if (color !== last) {
        lastIndex = indexOf.get(color);
        if (lastIndex === undefined) {
          lastIndex = this.colors.length;
          indexOf.set(color, lastIndex);
          this.colors.push(color);
        }
        last = color;
      }
      indices[i] = lastIndex;
    }
    this.lastPixels = pixels;
    this.lastIndices = indices;
    return indices;
  };

  // Plays the game again and keeps its hit frame and the clip's frames.
  // start(options) makes an instance of the game (web/page.js adds the
  // loaded code and pictures); progress(fraction) is told as it plays. Resolves with {palette, hit, frames (the clip's, oldest first,
  // the hit last), score}.
  function replay(game, start, progress) {
    return new Promise(function (resolve, reject) {
      var canvas = document.createElement('canvas');
      canvas.width = Width;
      canvas.height = Height;
      // Read back every kept frame: kept in memory, not on the graphics card.
      canvas.getContext('2d', {willReadFrequently: true});
      var palette = new Palette(), flips = 0, hit = null, kept = [], score = null;
      // The hit's frame is never flipped: the flips after it are the
      // game-over picture's.
      var wanted = clipFrameNumbers(game.frames).slice(0, -1), next = 0;
      var reportEvery = Math.max(1, Math.floor(game.frames / 100));
      start({
        canvas: canvas,
        keyboardListeningElement: document.createElement('div'),
        replay: game,
        keptBest: 0,
        fastReplay: true,
        print: function () {},
        printErr: function (text) { reject(new Error(text)); },
        onAbort: function (what) { reject(new Error(String(what))); },
        onFlip: function (screen) {
          ++flips;
          if (next < wanted.length && wanted[next] === flips) {
            kept.push(palette.indices(screen));
            ++next;
          }
          if (flips % reportEvery === 0) progress(Math.min(1, flips / game.frames));
        },
        onWholeScreenBlit: function (screen) {
          // Each frame of play is flipped once: the blit in the frame
          // after the last flip is the hit's game-over picture (or, in a
          // game of one frame, start-up's background before it).
          if (flips === game.frames - 1) hit = palette.indices(screen);
        },
        onReplayReached: function (reached) { score = reached; },
        onGameEnded: function () {
          if (!hit) return reject(new Error('the replay ended without its hit'));
          kept.push(hit);
          resolve({palette: palette, hit: hit, frames: kept, score: score});
        },
      });
    });
  }

  // The frame at a whole scale, each game pixel a block of scale × scale.
  function scaledRgba(indices, colors, scale) {
    var width = Width * scale, out = new Uint32Array(width * Height * scale);
    for (var y = 0; y < Height; ++y) {
      var row = out.subarray(y * scale * width, (y * scale + 1) * width);
      for (var x = 0; x < Width; ++x) row.fill(colors[indices[y * Width + x]], x * scale, (x + 1) * scale);
      for (var copy = 1; copy < scale; ++copy) out.copyWithin((y * scale + copy) * width, y * scale * width, (y * scale + 1) * width);
    }
    return out;
  }
  function scaledIndices(indices, scale) {
    var width = Width * scale, out = new Uint8Array(width * Height * scale);
    for (var y = 0; y < Height; ++y) {
      var start = y * scale * width;
      for (var x = 0; x < Width; ++x) out.fill(indices[y * Width + x], start + x * scale, start + (x + 1) * scale);
      for (var copy = 1; copy < scale; ++copy) out.copyWithin(start + copy * width, start, start + width);
    }
    return out;
  }

  function png(replayed) {
    var canvas = document.createElement('canvas');
    canvas.width = Width * PictureScale;
    canvas.height = Height * PictureScale;
    var pixels = scaledRgba(replayed.hit, replayed.palette.colors, PictureScale);
    var image = new ImageData(new Uint8ClampedArray(pixels.buffer), canvas.width, canvas.height);
    canvas.getContext('2d').putImageData(image, 0, 0);
    return new Promise(function (resolve, reject) {
      canvas.toBlob(function (blob) {
        if (blob) resolve(blob);
        else reject(new Error('the browser made no PNG'));
      }, 'image/png');
    });
  }

  // A task of its own, at once: a timer of 0 ms waits 4 ms once nested.
  var channel = new MessageChannel(), waiting = [];
  channel.port1.onmessage = function () { waiting.shift()(); };
  function nextTask() {
    return new Promise(function (resolve) {
      waiting.push(resolve);
      channel.port2.postMessage(null);
    });
  }

  // The GIF: one palette for every frame, index 0 left transparent, which
  // each frame after the first writes where it keeps the last frame's
  // pixel: a frame then holds little more than what moved.
  var encoder = null;
  function gif(replayed, progress) {
    encoder = encoder || import(new URL(EncoderFile, document.baseURI).href);
    return encoder.then(function (gifenc) {
      var colors = replayed.palette.colors, map = null;
      var table = colors.map(function (color) {
        return [color & 0xff, (color >>> 8) & 0xff, (color >>> 16) & 0xff];
      });
      if (table.length > 255) {
        // More colours than a GIF holds (the background's shades): gifenc's
        // quantizer chooses 255 from the hit's frame, each colour weighed
        // by its pixels, and every colour takes the nearest of them.
        var hitColors = new Uint32Array(replayed.hit.length);
        for (var h = 0; h < hitColors.length; ++h) hitColors[h] = colors[replayed.hit[h]];
        var reduced = gifenc.quantize(new Uint8Array(hitColors.buffer), 255);
        map = table.map(function (color) { return gifenc.nearestColorIndex(reduced, color); });
        table = reduced;
      }
      var gifPalette = [[0, 0, 0]].concat(table);
      var out = gifenc.GIFEncoder(), frames = replayed.frames, previous = null, index = 0;
      function chunk() {
        var until = performance.now() + ChunkMs;
        while (index < frames.length && performance.now() < until) {
          var source = frames[index], current = new Uint8Array(source.length);
          for (var i = 0; i < source.length; ++i) current[i] = 1 + (map ? map[source[i]] : source[i]);
          var written = current;
          if (previous) {
            written = new Uint8Array(current);
            for (var j = 0; j < written.length; ++j) if (written[j] === previous[j]) written[j] = 0;
          }
          out.writeFrame(scaledIndices(written, ClipScale), Width * ClipScale, Height * ClipScale, {
            palette: index === 0 ? gifPalette : undefined,
            delay: FrameDelayMs,
            repeat: 0,
            transparent: index > 0,
            transparentIndex: 0,
            dispose: 1,
          });
          previous = current;
          ++index;
        }
        progress(index / frames.length);
        if (index < frames.length) return nextTask().then(chunk);
        out.finish();
        return new Blob([out.bytes()], {type: 'image/gif'});
      }
      return chunk();
    });
  }

  // One replay for both, kept for the last game asked: the clip's frames
  // cost the picture little, and the clip asked for next a whole replay.
  var last = {game: null, replayed: null};
  function replayed(game, start, progress) {
    if (last.game === game) return last.replayed;
    var made = replay(game, start, progress);
    last = {game: game, replayed: made};
    made.catch(function () { if (last.replayed === made) last = {game: null, replayed: null}; });
    return made;
  }

  return {
    // Lets go of the kept replay's frames (tens of MB): a new run's games
    // are the ones to save next.
    forget: function () { last = {game: null, replayed: null}; },
    // A PNG of the hit's frame at 3×: {blob, score}.
    picture: function (game, start) {
      return replayed(game, start, function () {}).then(function (made) {
        return png(made).then(function (blob) { return {blob: blob, score: made.score}; });
      });
    },
    // A GIF of the last 6 s up to the hit at 2×, looping; progress(percent)
    // as it is made, the replay its first half and the encoding its second.
    clip: function (game, start, progress) {
      var said = -1;
      function tell(fraction) {
        var percent = Math.floor(fraction * 100);
        if (percent !== said) progress(said = percent);
      }
      return replayed(game, start, function (part) { tell(part / 2); }).then(function (made) {
        return gif(made, function (part) { tell(0.5 + part / 2); }).then(function (blob) {
          return {blob: blob, score: made.score};
        });
      });
    },
  };
})();
