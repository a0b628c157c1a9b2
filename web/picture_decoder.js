// Decodes the game's pictures for the page (web/loading.js, startPictureDecoder)
// away from its main thread, and reads their pixels there too: on the main
// thread, making a Blob of each picture, handing it to the browser's
// decoder, then drawing it and reading it back took about two milliseconds
// a picture, in the middle of the game's start-up. The page asks once for
// all of them and gets one answer: each message is a task on its slowed
// main thread. The request is a list of {bytes (an ArrayBuffer), type};
// the answer a list, in the same order, of {picture (an ImageBitmap, or
// null if it did not decode here), pixels (RGBA, not premultiplied, as an
// ArrayBuffer; null where this browser's workers cannot draw)}.
'use strict';

// One canvas reads every picture: a canvas and its context made for each
// took most of the worker's time (40 to 89 ms of 72 to 136 in first visits
// with the page's CPU slowed 6x, the worker beside it on a two-core
// machine), and the worker's last answer can hold the game's start.
var reader = null;
function pixelsOf(picture) {
  if (typeof OffscreenCanvas !== 'function') return null;
  try {
    var canvas = reader && reader.canvas;
    if (!canvas || canvas.width < picture.width || canvas.height < picture.height) {
      canvas = new OffscreenCanvas(Math.max(picture.width, canvas ? canvas.width : 0),
                                   Math.max(picture.height, canvas ? canvas.height : 0));
      reader = canvas.getContext('2d', {willReadFrequently: true});
      // The picture's own pixels wherever it lands, whatever the canvas held.
      reader.globalCompositeOperation = 'copy';
    }
    reader.drawImage(picture, 0, 0);
    return reader.getImageData(0, 0, picture.width, picture.height).data.buffer;
  } catch (error) {
    return null;
  }
}

function decode(request) {
  if (typeof self.createImageBitmap !== 'function') return Promise.resolve({picture: null, pixels: null});
  return self.createImageBitmap(new Blob([request.bytes], {type: request.type})).then(function (picture) {
    return {picture: picture, pixels: pixelsOf(picture)};
  }, function () {
    return {picture: null, pixels: null};
  });
}

self.onmessage = function (event) {
  Promise.all(event.data.map(decode)).then(function (answers) {
    var moved = [];
    answers.forEach(function (answer) {
      if (answer.picture) moved.push(answer.picture);
      if (answer.pixels) moved.push(answer.pixels);
    });
    self.postMessage(answers, moved);
  });
};
