// The picture and the clip of a game (web/clips.js), checked against the
// frames the page's own replay of the same game showed: the picture is the
// hit's frame, which the game-over picture covered, at 3× in exact 3×3
// blocks; the clip is a looping GIF of 640x480 frames 20 ms apart, every
// second frame of the last 6 s up to the hit, each the game's frame at 2×.
// Shared as a File where the browser offers sharing files, else downloaded
// under a name that says what it is; the page answers while a clip is made.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {fail, waitFor, waitInPage} = require('./harness.js');

// Before the page's scripts: sharing of files caught, the frame under each
// whole-screen picture drawn on the page's own canvas (in a replay, the
// last is the hit's), and the replay's frames a clip holds (every second
// one of its last 600 before the hit), each as it was presented: taken at
// the next frame's first fill, as the probe's hashes are.
function stubFileSharing() {
  window.sharedFiles = [];
  window.replayFrames = {};
  // Each run's canvas counts its frames: the first (filled before the
  // canvas goes on the page) is frame 1.
  const filled = new WeakMap();
  let frames = 0;
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (x, y, w, h) {
    if (x === 85 && y === 5 && w === 230 && h === 230) {
      const presented = filled.get(this.canvas) || 0; // the frame the canvas shows
      filled.set(this.canvas, presented + 1);
      if (this.canvas.isConnected && this.canvas.closest('#screen')) {
        if (!frames) {
          const game = /^#replay=/.test(location.hash) && swerveReplayLink.decode(location.hash);
          frames = game ? game.frames : -1;
        }
        if (frames > 0 && presented > 0 && presented > frames - 600 && (frames - presented) % 2 === 0)
          window.replayFrames[presented] = new Uint32Array(this.getImageData(0, 0, 320, 240).data.buffer);
      }
    }
    return fillRect.call(this, x, y, w, h);
  };
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = (data) => {
    window.sharedFiles.push(data.files[0]);
    return Promise.resolve();
  };
  window.framesUnderPictures = [];
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    const to = rest.length === 8 ? rest.slice(4) : rest.slice(0, 2).concat([image.width, image.height]);
    if (this.canvas.isConnected && this.canvas.closest('#screen') && to[0] === 0 && to[1] === 0 &&
        to[2] === 320 && to[3] === 240)
      window.framesUnderPictures.push(new Uint32Array(this.getImageData(0, 0, 320, 240).data.buffer));
    return drawImage.call(this, image, ...rest);
  };
}

async function watchToTheEnd(page, url, fragment) {
  await page.goto(url + '#' + fragment);
  await waitInPage(page, 'the replay to end', () => document.getElementById('replay-mark').hidden &&
      /replay/i.test(document.getElementById('message').textContent) &&
      !document.getElementById('save-clip').hidden);
}

async function sharedFile(page, count, what) {
  await waitInPage(page, what, (n) => window.sharedFiles.length >= n ||
      /not be made/.test(document.getElementById('share-said').textContent), count);
  const file = await page.evaluate((n) => {
    const shared = window.sharedFiles[n - 1];
    return shared ? {name: shared.name, type: shared.type, size: shared.size} : null;
  }, count);
  if (!file) fail(`${what}: the page said "${await page.evaluate(() => document.getElementById('share-said').textContent)}"`);
  return file;
}

// The picture, decoded by the browser, against the frame under the
// game-over picture: every pixel of each 3×3 block the frame's pixel.
async function checkPicture(page, score) {
  const started = Date.now();
  await page.click('#save-picture');
  const file = await sharedFile(page, 1, 'the shared picture');
  const tookMs = Date.now() - started;
  if (file.name !== `swerve-${score}-points.png` || file.type !== 'image/png')
    fail(`the picture was shared as ${file.name} (${file.type})`);
  const result = await page.evaluate(async () => {
    const bitmap = await createImageBitmap(window.sharedFiles[0]);
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    const hit = window.framesUnderPictures[window.framesUnderPictures.length - 1];
    let wrong = 0, field = 0;
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x)
        if (pixels[y * canvas.width + x] !== hit[Math.floor(y / 3) * 320 + Math.floor(x / 3)]) wrong += 1;
    // The frame is play's, not the game-over picture: mostly the white field.
    for (let i = 0; i < hit.length; ++i) if (hit[i] === 0xffffffff) field += 1;
    return {width: canvas.width, height: canvas.height, wrong, field};
  });
  if (result.width !== 960 || result.height !== 720) fail(`the picture is ${result.width}x${result.height}`);
  if (result.wrong) fail(`${result.wrong} of the picture's pixels are not the hit frame's at 3x`);
  if (result.field < 230 * 230 / 2) fail('the frame under the game-over picture is not a frame of play');
  return {file, tookMs};
}

// The GIF's blocks: its size, the loop, and each frame's delay.
function parseGif(bytes) {
  const text = (at, length) => String.fromCharCode(...bytes.subarray(at, at + length));
  const word = (at) => bytes[at] | (bytes[at + 1] << 8);
  if (text(0, 6) !== 'GIF89a') fail(`the clip does not start as a GIF89a: ${text(0, 6)}`);
  const gif = {width: word(6), height: word(8), loops: null, delays: [], frames: 0, palette: [], transparent: new Set()};
  let at = 13;
  if (bytes[10] & 0x80) {
    const count = 1 << ((bytes[10] & 7) + 1);
    for (let i = 0; i < count; ++i) gif.palette.push([bytes[at + 3 * i], bytes[at + 3 * i + 1], bytes[at + 3 * i + 2]]);
    at += 3 * count;
  }
  const skipBlocks = () => {
    while (bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  for (;;) {
    const kind = bytes[at];
    if (kind === 0x3b) break;
    if (kind === 0x21) {
      const label = bytes[at + 1];
      if (label === 0xff && text(at + 3, 11) === 'NETSCAPE2.0') gif.loops = word(at + 16);
      if (label === 0xf9) {
        gif.delays.push(word(at + 4));
        if (bytes[at + 3] & 1) gif.transparent.add(bytes[at + 6]);
      }
      at += 2;
      skipBlocks();
    } else if (kind === 0x2c) {
      gif.frames += 1;
      const flags = bytes[at + 9];
      at += 10;
      if (flags & 0x80) at += 3 << ((flags & 7) + 1);
      at += 1; // the LZW code size
      skipBlocks();
    } else {
      fail(`the clip has an unknown block 0x${kind.toString(16)} at byte ${at}`);
    }
    if (at >= bytes.length) fail('the clip ends without its trailer');
  }
  return gif;
}

// The clip, with the page's frames kept ticking while it is made (no gap
// of 100 ms or more between animation frames) and its progress said.
async function checkClip(page, {score, frames}) {
  await page.evaluate(() => {
    window.clipWatch = {longestGap: 0, said: []};
    let last = performance.now();
    const tick = (now) => {
      window.clipWatch.longestGap = Math.max(window.clipWatch.longestGap, now - last);
      last = now;
      const said = document.getElementById('share-said').textContent;
      if (window.clipWatch.said[window.clipWatch.said.length - 1] !== said) window.clipWatch.said.push(said);
      if (window.sharedFiles.length < 2) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const started = Date.now();
  await page.click('#save-clip');
  const file = await sharedFile(page, 2, 'the shared clip');
  const tookMs = Date.now() - started;
  if (file.name !== `swerve-${score}-points.gif` || file.type !== 'image/gif')
    fail(`the clip was shared as ${file.name} (${file.type})`);
  const watch = await page.evaluate(() => window.clipWatch);
  if (watch.longestGap >= 100) fail(`the page did not draw for ${watch.longestGap.toFixed(0)} ms while the clip was made`);
  const progress = watch.said.filter((said) => /^Making the clip: \d+ %$/.test(said));
  if (progress.length < 2) fail(`the page said only ${JSON.stringify(watch.said)} while the clip was made`);

  const bytes = Buffer.from(await page.evaluate(async () => {
    const buffer = new Uint8Array(await window.sharedFiles[1].arrayBuffer());
    let text = '';
    for (let i = 0; i < buffer.length; i += 0x8000) text += String.fromCharCode(...buffer.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const gif = parseGif(bytes);
  const expected = Math.min(300, Math.ceil(frames / 2));
  if (gif.width !== 640 || gif.height !== 480) fail(`the clip is ${gif.width}x${gif.height}`);
  if (gif.loops !== 0) fail(`the clip ${gif.loops === null ? 'does not loop' : `loops ${gif.loops} times`}`);
  if (gif.frames !== expected) fail(`the clip has ${gif.frames} frames, not ${expected}`);
  if (gif.delays.length !== gif.frames || gif.delays.some((delay) => delay !== 2))
    fail(`the clip's delays are not all 20 ms: ${[...new Set(gif.delays)].join(', ')} (in 10 ms)`);

  // Each frame as the browser shows it, in exact 2×2 blocks, against the
  // replay's own frame (the hit's: the frame under the game-over picture):
  // each pixel the replay's colour, or where the GIF's palette lacks it,
  // a colour of the palette nearest to it (ties either way).
  const shown = await page.evaluate(async (palette, frames) => {
    if (typeof ImageDecoder !== 'function') return null;
    const distance = (color, [r, g, b]) => (((color & 0xff) - r) ** 2 + (((color >>> 8) & 0xff) - g) ** 2 +
                                            (((color >>> 16) & 0xff) - b) ** 2);
    const nearest = new Map(); // the replay's colour: its distance to the palette's nearest
    const nearestDistance = (color) => {
      if (!nearest.has(color)) nearest.set(color, Math.min(...palette.map((entry) => distance(color, entry))));
      return nearest.get(color);
    };
    const decoder = new ImageDecoder({data: await window.sharedFiles[1].arrayBuffer(), type: 'image/gif'});
    await decoder.tracks.ready;
    const count = decoder.tracks.selectedTrack.frameCount;
    const canvas = Object.assign(document.createElement('canvas'), {width: 640, height: 480});
    const context = canvas.getContext('2d', {willReadFrequently: true});
    const wanted = [];
    for (let number = frames; number >= 1 && number > frames - 600; number -= 2) wanted.unshift(number);
    const result = {count, blocksBroken: 0, exact: 0, close: 0, far: 0, firstFar: null, missing: 0};
    for (let index = 0; index < count; ++index) {
      const {image} = await decoder.decode({frameIndex: index});
      context.clearRect(0, 0, 640, 480);
      context.drawImage(image, 0, 0);
      image.close();
      const pixels = new Uint32Array(context.getImageData(0, 0, 640, 480).data.buffer);
      const number = wanted[index];
      const game = number === frames ? window.framesUnderPictures[window.framesUnderPictures.length - 1]
        : window.replayFrames[number];
      if (!game) { result.missing += 1; continue; }
      for (let y = 0; y < 240; ++y) {
        for (let x = 0; x < 320; ++x) {
          const at = y * 2 * 640 + x * 2, pixel = pixels[at], own = game[y * 320 + x];
          if (pixels[at + 1] !== pixel || pixels[at + 640] !== pixel || pixels[at + 641] !== pixel) result.blocksBroken += 1;
          if (pixel === own) { result.exact += 1; continue; }
          const inPalette = palette.some(([r, g, b]) => pixel === ((0xff000000 | (b << 16) | (g << 8) | r) >>> 0));
          if (inPalette && distance(own, [pixel & 0xff, (pixel >>> 8) & 0xff, (pixel >>> 16) & 0xff]) ===
              nearestDistance(own)) { result.close += 1; continue; }
          result.far += 1;
          if (!result.firstFar) result.firstFar = {index, number, x, y, gif: pixel.toString(16), game: own.toString(16)};
        }
      }
    }
    return result;
  }, gif.palette.filter((entry, index) => !gif.transparent.has(index)), frames);
  if (shown) {
    if (shown.missing) fail(`the test kept ${shown.missing} of the replay's frames too few`);
    if (shown.blocksBroken) fail(`${shown.blocksBroken} of the clip's 2x2 blocks are not one colour`);
    if (shown.far) fail(`${shown.far} of the clip's pixels are not the replay's at the GIF's palette, the first ${JSON.stringify(shown.firstFar)}`);
    // Play's colours (the field, the balls, the panel's digits) are held exactly.
    if (shown.exact < shown.count * 320 * 240 * 0.5) fail(`only ${shown.exact} of the clip's pixels are the replay's own colour`);
  }
  return {file, tookMs, frames: gif.frames, colours: gif.palette.length, longestGapMs: watch.longestGap,
    pixels: shown && {exact: shown.exact, close: shown.close}};
}

// A scripted game's picture and clip, shared as files. `page` is new.
async function checkPictureAndClip(page, url, {fragment, score}) {
  await page.evaluateOnNewDocument(stubFileSharing);
  await watchToTheEnd(page, url, fragment);
  const frames = await page.evaluate(() => swerveReplayLink.decode(location.hash).frames);
  const picture = await checkPicture(page, score);
  const clip = await checkClip(page, {score, frames});
  return {picture, clip, frames};
}

// Where the browser cannot share files: a download, under its name.
async function checkDownloads(browser, url, {fragment, score}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-downloads-'));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      delete Navigator.prototype.share;
      delete Navigator.prototype.canShare;
    });
    const session = await page.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: folder, browserContextId: context.id, eventsEnabled: true,
    });
    await watchToTheEnd(page, url, fragment);
    const names = [];
    for (const [button, name] of [['#save-picture', `swerve-${score}-points.png`], ['#save-clip', `swerve-${score}-points.gif`]]) {
      await page.click(button);
      await waitFor(`the download of ${name}`, () => fs.existsSync(path.join(folder, name)) &&
          fs.statSync(path.join(folder, name)).size > 0);
      names.push(name);
    }
    const png = fs.readFileSync(path.join(folder, names[0]));
    if (png.readUInt32BE(0) !== 0x89504e47 || png.readUInt32BE(16) !== 960 || png.readUInt32BE(20) !== 720)
      fail(`${names[0]} is not a 960x720 PNG`);
    const gif = parseGif(fs.readFileSync(path.join(folder, names[1])));
    if (gif.width !== 640 || gif.height !== 480) fail(`${names[1]} is ${gif.width}x${gif.height}`);
    return names;
  } finally {
    await context.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

module.exports = {checkPictureAndClip, checkDownloads, stubFileSharing, parseGif};
