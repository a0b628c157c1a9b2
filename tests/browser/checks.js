// Checks of play that more than one test file makes: Chromium's whole
// browser test and the engine test (engines_test.js) in Firefox and WebKit.
// `page` is a puppeteer page or the WebKit session's page (webkit.js),
// which answer the same few calls.
'use strict';
const fs = require('fs');
const path = require('path');
const {
  fail, look, isGameOver, waitFor, waitInPage, waitForPlay, framesPass, GameOverMeanwhile, retryAfterGameOver,
} = require('./harness.js');

// A run's first frame, as the game presented it: white playfield, the
// background around it, a player on the field.
async function checkFirstFrame(page, run) {
  await waitInPage(page, `run ${run + 1}'s first frame`, (n) => window.swerveProbe.firstFrames.length > n, run);
  const first = await look(page, run);
  if (first.white < 0.95) fail(`run ${run + 1}'s first frame: only ${(100 * first.white).toFixed(1)} % of the playfield is white`);
  if (first.border < 0.99) fail(`run ${run + 1}'s first frame: only ${(100 * first.border).toFixed(1)} % of the border is the background picture`);
  if (!first.player) fail(`run ${run + 1}'s first frame: no player on the playfield`);
  return first;
}

// Holding an arrow moves the player along it; after the release is read it
// stays put. An enemy may end the game meanwhile: start the next one and
// try again.
async function checkSteering(page) {
  await retryAfterGameOver(page, 'steering', async () => {
    const start = (await waitForPlay(page)).player;
    const [key, step] = start.left < 110 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
    await page.keyboard.down(key);
    const held = await waitFor(`the player to move with ${key} held`, async () => {
      const seen = await look(page);
      if (isGameOver(seen)) return seen;
      return seen.player && (seen.player.left - start.left) * step >= 20 && seen;
    });
    await page.keyboard.up(key);
    if (isGameOver(held)) return GameOverMeanwhile;
    if (held.player.top !== start.top) fail(`${key} moved the player vertically: y ${start.top} -> ${held.player.top}`);

    const released = (await framesPass(page, 3)) && await look(page);
    const later = released && (await framesPass(page, 20)) && await look(page);
    if (!later || isGameOver(later) || !released.player || !later.player) return GameOverMeanwhile;
    if (later.player.left !== released.player.left || later.player.top !== released.player.top)
      fail(`the player kept moving after ${key} was released: x ${released.player.left} -> ${later.player.left}`);
  });
}

// P pauses within two frames, and no frame runs until P again.
async function checkPause(page) {
  await retryAfterGameOver(page, 'pausing', async () => {
    await waitForPlay(page);
    const presses = await page.evaluate(() => window.swerveProbe.keyFrames.length);
    await page.keyboard.press('p');
    const ranOn = await framesPass(page, 3);
    if (isGameOver(await look(page))) return GameOverMeanwhile;
    if (ranOn) fail('frames ran on after P');
    const [pressedAt, pausedAt] = await page.evaluate((n) =>
      [window.swerveProbe.keyFrames[n].frame, window.swerveProbe.frames], presses);
    if (pausedAt > pressedAt + 2) fail(`P paused the game ${pausedAt - pressedAt} frames after it was pressed`);
    await page.keyboard.press('p');
    if (!(await framesPass(page, 5))) fail('P did not resume the game');
  });
}

async function waitForEnded(page) {
  await waitInPage(page, 'the page to say the game has ended and offer a restart', () =>
    !document.getElementById('restart').hidden && /ended/.test(document.getElementById('message').textContent));
}

// Escape ends the run and the page offers another, by Enter and by its
// button; each restart is a new game from its first frame.
async function checkQuitAndRestart(page) {
  await waitForPlay(page);
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  if (await framesPass(page, 1)) fail('frames ran on after Escape');
  await page.keyboard.press('ArrowDown'); // must not scroll the page either

  await page.keyboard.press('Enter');
  await checkFirstFrame(page, runs);
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  await page.click('#restart');
  await checkFirstFrame(page, runs + 1);
  await waitForPlay(page);
}

// The site's build caches (named after its address; not the cache of the
// pages' records) and, for each, the SHA-256 of every file it holds, by
// the file's path in the site.
function siteCaches(page) {
  return page.evaluate(async () => {
    const hex = (sum) => Array.from(new Uint8Array(sum), (byte) => byte.toString(16).padStart(2, '0')).join('');
    const names = (await caches.keys()).filter((name) => name.startsWith('swerve ') && !name.endsWith(' pages'));
    return Promise.all(names.map(async (name) => {
      const cache = await caches.open(name), files = {};
      const scope = name.split(' ')[1];
      for (const request of await cache.keys())
        files[request.url.slice(scope.length)] = hex(await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer()));
      return {name, files};
    }));
  });
}

// Whether the caches are the build's alone, every file as the build has it;
// what they are otherwise.
function cacheProblem(kept, {build, files}) {
  if (kept.length === 1 && kept[0].name.endsWith(' ' + build) &&
      JSON.stringify(Object.entries(kept[0].files).sort()) === JSON.stringify(Object.entries(files).sort()))
    return null;
  return `the site's cache is not build ${build} alone with its ${Object.keys(files).length} files: ` +
      JSON.stringify(kept.map(({name, files: held}) => ({name, files: Object.keys(held).length,
                                                         wrong: Object.keys(held).filter((file) => held[file] !== files[file])})));
}

async function waitForCache(page, expected, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const problem = cacheProblem(await siteCaches(page), expected);
    if (!problem) return;
    if (Date.now() > deadline) fail(problem);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The build's name and files with their SHA-256, as its worker has them.
function workerBuild(site) {
  const worker = fs.readFileSync(path.join(site, 'service_worker.js'), 'utf8');
  const build = /const Build = '([0-9a-f]+)'/.exec(worker);
  const files = /const Files = \{([^}]*)\}/.exec(worker);
  if (!build || !files) fail('service_worker.js names no build or no files');
  const sums = Object.fromEntries([...files[1].matchAll(/'([^']+)': '([0-9a-f]{64})'/g)].map((match) => match.slice(1)));
  if (!sums['index.html'] || sums['./']) fail(`service_worker.js lists ${Object.keys(sums).join(', ')}`);
  return {build: build[1], files: sums};
}

// ---- The pictures' worker ----

// The pixels the worker (picture_decoder.js) reads for each picture are
// the page's own reading of it (a fresh canvas, drawn on and read back),
// byte for byte, whatever picture it read before: the pictures in the
// site's order, then in the reverse one (each smaller after a larger).
// `page` is at the site.
async function checkPictureDecoderPixels(page) {
  const mismatches = await page.evaluate(async () => {
    const data = new Uint8Array(await (await fetch('swerve.data')).arrayBuffer());
    const end = data.findIndex((byte, i) => byte === 10 && data[i - 1] === 10) + 1;
    let at = end;
    const pictures = new TextDecoder().decode(data.subarray(0, end)).trim().split('\n').slice(1).map((line) => {
      const [size, name] = line.split(' ');
      at += Number(size);
      return {name, bytes: data.slice(at - Number(size), at), type: /\.png$/.test(name) ? 'image/png' : 'image/jpeg'};
    });
    async function readHere(picture) {
      const decoded = await createImageBitmap(new Blob([picture.bytes], {type: picture.type}));
      const context = Object.assign(document.createElement('canvas'), {width: decoded.width, height: decoded.height})
          .getContext('2d', {willReadFrequently: true});
      context.globalCompositeOperation = 'copy';
      context.drawImage(decoded, 0, 0);
      return context.getImageData(0, 0, decoded.width, decoded.height).data;
    }
    const wrong = [], unread = [];
    for (const order of [pictures, [...pictures].reverse()]) {
      const worker = new Worker('picture_decoder.js');
      const answers = await new Promise((resolve, reject) => {
        worker.onerror = (event) => reject(new Error(`picture_decoder.js: ${event.message || 'did not run'}`));
        worker.onmessage = ({data}) => resolve(data);
        const requests = order.map((picture) => ({bytes: picture.bytes.slice().buffer, type: picture.type}));
        worker.postMessage(requests, requests.map((request) => request.bytes));
      });
      if (!Array.isArray(answers) || answers.length !== order.length)
        throw new Error(`picture_decoder.js answered ${JSON.stringify(answers).slice(0, 80)} for ${order.length} pictures`);
      worker.terminate();
      for (const [id, picture] of order.entries()) {
        if (!answers[id].pixels) {
          unread.push(picture.name);
          continue;
        }
        const here = await readHere(picture), there = new Uint8Array(answers[id].pixels);
        if (there.length !== here.length || there.some((byte, i) => byte !== here[i]))
          wrong.push(`${picture.name} (${order === pictures ? "the site's order" : 'reversed'})`);
      }
    }
    return {wrong, unread, count: pictures.length};
  });
  if (mismatches.count < 10) fail(`the pixel check read only ${mismatches.count} pictures from swerve.data`);
  if (mismatches.wrong.length) fail(`the worker's pixels differ from the page's own for ${mismatches.wrong.join(', ')}`);
  // A worker that cannot draw here leaves the reading to the page.
  if (mismatches.unread.length === mismatches.count * 2) return "this browser's workers read no pixels: the page reads them";
  if (mismatches.unread.length) fail(`the worker read some pictures' pixels but not ${mismatches.unread.join(', ')}`);
  return `${mismatches.count} pictures, in either order`;
}

module.exports = {
  checkPictureDecoderPixels, checkFirstFrame, checkSteering, checkPause, waitForEnded, checkQuitAndRestart, workerBuild, siteCaches, cacheProblem, waitForCache,
};
