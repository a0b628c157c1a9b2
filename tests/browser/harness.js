// What the browser tests and the page's benchmarks (bench/browser) share:
// the browsers (Debian's Chromium and Firefox ESR driven by puppeteer-core,
// WebKitGTK by webkit.js), the built site served on 127.0.0.1, a fixed
// seed, a probe that watches the game's canvas, and the runner every test
// file runs its suite with.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serveSite} = require('../../tools/serve_site.js');

const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';
const Engines = ['chromium', 'firefox', 'webkit'];

// A check that found the page wrong: the runner reports its words alone.
class TestFailure extends Error {}
function fail(message) {
  throw new TestFailure(message);
}

function reportFailure(error, prefix = '') {
  console.error(`${prefix}FAIL: ${error instanceof TestFailure ? error.message : error.stack || String(error)}`);
}
// A failure outside any suite (a wrong command line, a timer's check)
// ends the process as one inside does.
process.on('uncaughtException', (error) => { reportFailure(error); process.exit(1); });
process.on('unhandledRejection', (error) => { reportFailure(error); process.exit(1); });

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (error) {
    fail('puppeteer-core is missing: run `npm ci` in tests/browser (tools/test.sh does)');
  }
}

function launchChromium(puppeteer, profile) {
  if (!fs.existsSync(chromiumPath))
    fail(`chromium is missing (${chromiumPath}): install Debian's chromium (tools/install-deps.sh browser)`);
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-dev-shm-usage', // a container's /dev/shm is often too small
           // Chromium's own pages for its address bar's pop-ups, which a
           // headless Chromium loads again at each navigation in a renderer
           // of their own: on a two-core machine they took the game's page
           // as much CPU as it used itself while it started.
           '--disable-features=PreloadTopChromeWebUI,WebUIOmniboxPopup,WebUIOmniboxAimPopup,WebUIOmniboxFullPopup',
           `--user-data-dir=${profile}`],
  });
}

// Firefox over WebDriver BiDi (no geckodriver). Its BiDi has no touch
// emulation for puppeteer's touch viewport (emulation.setTouchOverride),
// so its testing preference gives the page the touch points a touch
// screen reports; the pointer stays a mouse, as on a laptop with a touch
// screen.
function launchFirefox(puppeteer, profile) {
  if (!fs.existsSync(firefoxPath))
    fail(`firefox-esr is missing (${firefoxPath}): install Debian's firefox-esr (tools/install-deps.sh browser)`);
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: firefoxPath,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: {'dom.maxtouchpoints.testing.value': 5},
  });
}

// The site in a copy with the probe in its page, run before the page's
// own scripts: for WebKit's WebDriver, which cannot add a script to every
// new document as puppeteer does; and for the engine test in all engines
// alike. A service worker keeps the page as served, so the probe is there
// offline too: the copy is a build of its own, its worker written again for
// the changed page, as the worker keeps only files with the build's sums.
function withProbeInPage(html) {
  const page = html.toString();
  if (!page.includes('</head>')) fail('index.html has no </head> to put the probe before');
  return page.replace('</head>', `<script>(${canvasProbe})(${FixedNow});</script>\n</head>`);
}

// Starts the server and the engine's browser; close() stops both. The
// server is there for tests that take the site off the network.
// openPage() gives a page in a 1100x900 window: a new tab of a puppeteer
// browser, or WebKit's one window. With probeInPage the site is served
// from a copy whose page runs the probe itself.
async function startBrowser(site, {engine = 'chromium', probeInPage = false} = {}) {
  if (!fs.existsSync(path.join(site, 'index.html')))
    fail(`no site in ${site}: build it with \`bash tools/web.sh build\``);
  if (!Engines.includes(engine)) fail(`no such engine: ${engine} (${Engines.join(', ')})`);
  // Under a folder of its own, as a player's host might put it.
  const served = probeInPage ? await serveChangedSite(site, 'index.html', withProbeInPage, {newBuild: true})
    : {...await serveSite(site, 0, '/games/swerve/'), folder: site, close() { this.server.close(); }};
  const {server, url, folder} = served;
  if (engine === 'webkit') {
    const {startWebKit} = require('./webkit.js');
    const webkit = await startWebKit().catch((error) => { served.close(); throw error; });
    return {
      engine, browser: null, url, server, folder, version: `WebKitGTK ${webkit.version}`,
      async openPage() {
        await webkit.page.setViewport({width: 1100, height: 900});
        return webkit.page;
      },
      async close() {
        await webkit.close();
        served.close();
      },
    };
  }
  const puppeteer = loadPuppeteer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `swerve-${engine}-`));
  const browser = await (engine === 'firefox' ? launchFirefox : launchChromium)(puppeteer, profile)
    .catch((error) => { served.close(); throw error; });
  return {
    engine, browser, url, server, folder, version: await browser.version(),
    async openPage() {
      const page = await browser.newPage();
      await page.setViewport({width: 1100, height: 900});
      page.on('pageerror', (error) => console.error(`page error (${engine}): ${error.message}`));
      return page;
    },
    async close() {
      await browser.close();
      served.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The runner every browser test file runs its suite with. With a site, it
// runs suite(session) once per engine named, side by side, each with a
// server and a browser of its own (startBrowser; the session adds log(),
// whose lines name the engine when there are several), and closes both
// after it whatever happened; without one, suite() starts what it needs
// itself. Says what passed and what failed, and ends the process: status
// 1 when anything failed.
async function runSuite(name, {site = null, engines = ['chromium'], probeInPage = false} = {}, suite) {
  const several = engines.length > 1;
  const results = await Promise.all((site ? engines : [null]).map(async (engine) => {
    const prefix = several ? `[${engine}] ` : '';
    const log = (line) => console.log(prefix + line);
    const started = Date.now();
    let session = null;
    try {
      if (site) {
        session = await startBrowser(site, {engine, probeInPage});
        if (engine !== 'chromium') log(`${session.version}`);
      }
      await suite({...session, log});
      log(`${name}${engine && engine !== 'chromium' ? ` in ${engine}` : ''} passed ` +
          `(${((Date.now() - started) / 1000).toFixed(0)} s)`);
      return true;
    } catch (error) {
      reportFailure(error, prefix);
      return false;
    } finally {
      if (session) await session.close().catch((error) => reportFailure(error, `${prefix}closing the browser: `));
    }
  }));
  process.exit(results.every(Boolean) ? 0 : 1);
}

// The seed: the game seeds rand() from the clock once at start-up.
const FixedNow = 1765000000000;

// Runs in the page before its own scripts. Date.now stands still, so every
// run plays the same game. Each frame of play starts by filling the
// playfield, so that fill counts frames; a timer set from it runs once the
// game yields to the browser, that is after the frame is presented, and
// keeps a copy of each run's first frame. While the test keeps a trail (an
// array), the fill first copies the canvas as the frame before left it.
function canvasProbe(fixedNow) {
  Date.now = () => fixedNow;
  const probe = window.swerveProbe = {
    frames: 0, frameTimes: [], firstFrames: [], canvas: null, arrowKeys: [], keyFrames: [], trail: null,
    // Frames are hashed from the start in a page opened with a replay link.
    pointerFrames: [], touchStarts: [], hashes: /^#replay=/.test(location.hash) ? [] : null,
  };
  // Where each finger came down, and whether the page claimed the touch
  // (prevented its default) by the time it reached the window.
  window.addEventListener('touchstart', (event) => {
    const control = event.target.closest && event.target.closest('#steer, #screen, button');
    probe.touchStarts.push({on: control ? control.id : null, claimed: event.defaultPrevented,
                            cancelable: event.cancelable});
  });
  // How many frames had run when each finger went down, moved or lifted.
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
    window.addEventListener(type, (event) => {
      probe.pointerFrames.push({type, frame: probe.frames, at: performance.now()});
    }, true);
  }
  // Whether the page kept each arrow key from scrolling it.
  window.addEventListener('keydown', (event) => {
    if (/^Arrow/.test(event.key)) probe.arrowKeys.push(event.defaultPrevented);
  });
  // How many frames had run when each key went down.
  window.addEventListener('keydown', (event) => {
    probe.keyFrames.push({key: event.key, frame: probe.frames});
  }, true);
  // While the test keeps hashes (an array), the hash of each frame as it
  // was presented: taken at the next frame's fill, or, when a pause sign is
  // drawn over the frame, before it is.
  let hashTaken = false;
  function hashFrame(context) {
    const words = new Uint32Array(context.getImageData(0, 0, 320, 240).data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < words.length; ++i) hash = Math.imul(hash ^ words[i], 16777619) >>> 0;
    probe.hashes.push(hash);
  }
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (x, y, w, h) {
    if (probe.hashes && x === 168 && y === 88 && w === 64 && h === 64) { // the pause sign's first fill
      hashFrame(this);
      hashTaken = true;
    }
    if (x === 85 && y === 5 && w === 230 && h === 230) {
      if (probe.hashes && !hashTaken) hashFrame(this);
      hashTaken = false;
      if (probe.trail && probe.trail.length < 100)
        probe.trail.push({frame: probe.frames, pixels: this.getImageData(0, 0, 320, 240).data});
      probe.frames += 1;
      if (probe.frameTimes.length < 2000) probe.frameTimes.push(performance.now());
      if (this.canvas !== probe.canvas) {
        probe.canvas = this.canvas;
        const context = this;
        setTimeout(() => {
          // The pixels as they come: copying them into an array took
          // 150 ms of the page at 4x, right after the first frame.
          probe.firstFrames.push({at: performance.now(), pixels: context.getImageData(0, 0, 320, 240).data});
        }, 0);
      }
    }
    return fillRect.call(this, x, y, w, h);
  };
}

// A new tab with the probe, in a window of the given size; the other fields
// go to puppeteer's setViewport (a phone: deviceScaleFactor, isMobile,
// hasTouch, isLandscape). Unless serviceWorker is set, the page's browser
// offers no service workers, so that no worker of the site comes between
// the page and the test's own handling of its requests; the offline test
// and the benchmark ask for one.
async function openGame(browser, url, {width = 1100, height = 900, serviceWorker = false, ...device} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height, ...device});
  await page.evaluateOnNewDocument(canvasProbe, FixedNow);
  if (!serviceWorker) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return page;
}

// The game in a new tab driven through a bare CDP session, for the
// benchmarks: puppeteer's own page machinery makes an isolated world of its
// own in every new document and runs its scripts in the page while it
// waits, which at 4x slowed the first frame by about 50 ms. Here the page
// runs only the probe; evaluate(expression) reads a value from it. As a
// first visit: service workers are allowed.
// beforeNavigating(session), if given, runs on the tab's CDP session just
// before it goes to the page (to start a profiler, say); the session is
// handed back too.
async function openBareGame(browser, url, {width = 1100, height = 900, slowdown = 1, beforeNavigating} = {}) {
  const top = await browser.target().createCDPSession();
  const {targetId} = await top.send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await top.send('Target.attachToTarget', {targetId, flatten: true});
  const page = top.connection().session(sessionId);
  await page.send('Page.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', {source: `(${canvasProbe})(${FixedNow})`});
  await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
  if (slowdown > 1) await page.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
  if (beforeNavigating) await beforeNavigating(page);
  await page.send('Page.navigate', {url});
  return {
    session: page,
    async evaluate(expression) {
      const {result, exceptionDetails} = await page.send('Runtime.evaluate', {expression, returnByValue: true});
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
      return result.value;
    },
    // Waits until the expression is true, looking every half second, not
    // before the first: nothing of the test runs in the page while it starts.
    async waitUntil(expression, timeoutMs) {
      const deadline = Date.now() + timeoutMs;
      do {
        await new Promise((resolve) => setTimeout(resolve, 500));
        if (await this.evaluate(expression)) return;
      } while (Date.now() < deadline);
      throw new Error(`timed out waiting for ${expression}`);
    },
  };
}

// A copy of the site with one file changed, served under the same path as
// the site: change(bytes) gives the file's new content, or null to leave
// the file out. close() stops the server and removes the copy.
async function serveChangedSite(site, file, change, {newBuild = false} = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-changed-'));
  fs.cpSync(site, folder, {recursive: true});
  const content = change(fs.readFileSync(path.join(folder, file)));
  if (content === null) fs.rmSync(path.join(folder, file));
  else fs.writeFileSync(path.join(folder, file), content);
  if (newBuild) writeWorker(folder);
  const {server, url} = await serveSite(folder, 0, '/games/swerve/');
  return {
    url, server, folder,
    close() {
      server.close();
      server.closeAllConnections();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// Writes the service worker of a changed copy of a site again, by the
// build's own step: the copy is then a build of its own.
function writeWorker(site) {
  const top = path.join(__dirname, '..', '..');
  execFileSync('cmake', [`-DSITE_DIR=${site}`, `-DTEMPLATE=${path.join(top, 'web', 'service_worker.js.in')}`,
                         '-P', path.join(top, 'cmake', 'SwerveServiceWorker.cmake')]);
}

// Reading the game back from the page, and waiting on it.

const WaitMs = 30000;
const imgDir = path.join(__dirname, '..', '..', 'img');

// Decodes the background and the game-over picture in the page, with the
// same decoder the game's pictures go through, for comparison.
async function loadReferences(page) {
  const dataUrl = (name) => 'data:image/jpeg;base64,' + fs.readFileSync(path.join(imgDir, name)).toString('base64');
  await page.evaluate(async (background, gameOver) => {
    async function decode(url) {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = 320;
      canvas.height = 240;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, 320, 240).data;
    }
    window.swerveReference = {background: await decode(background), gameOver: await decode(gameOver)};
  }, dataUrl('fons.jpg'), dataUrl('gameover.jpg'));
}

// Reads the canvas (or a run's kept first frame, or a frame of the probe's
// trail: {trail: frame number}) back in the page: how much
// of the screen is the game-over picture, of the playfield is white, of the
// border right of the score panel is the background; the player's box (its
// blue pixels) and the red enemy pixel nearest to the player's centre.
function lookAt(which) {
  const probe = window.swerveProbe, reference = window.swerveReference;
  let pixels;
  if (which === 'screen') {
    const canvas = document.querySelector('#screen canvas');
    if (!canvas) return null;
    pixels = canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
  } else if (typeof which === 'number') {
    pixels = probe.firstFrames[which].pixels;
  } else {
    const kept = probe.trail && probe.trail.find((entry) => entry.frame === which.trail);
    if (!kept) return null;
    pixels = kept.pixels;
  }
  const like = (picture, i) => Math.abs(pixels[i] - picture[i]) <= 3 &&
      Math.abs(pixels[i + 1] - picture[i + 1]) <= 3 && Math.abs(pixels[i + 2] - picture[i + 2]) <= 3;
  const inField = (x, y) => x >= 85 && x < 315 && y >= 5 && y < 235;
  let gameOver = 0, border = 0, borderTotal = 0, white = 0;
  let player = null;
  const red = [];
  for (let y = 0; y < 240; ++y) {
    for (let x = 0; x < 320; ++x) {
      const i = (y * 320 + x) * 4, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (like(reference.gameOver, i)) gameOver += 1;
      if (!inField(x, y)) {
        if (x >= 85) {
          borderTotal += 1;
          if (like(reference.background, i)) border += 1;
        }
        continue;
      }
      if (r === 255 && g === 255 && b === 255) {
        white += 1;
      } else if (b > r + 40 && b > g + 20) {
        if (!player) player = {left: x, top: y, right: x, bottom: y};
        player.left = Math.min(player.left, x);
        player.right = Math.max(player.right, x);
        player.bottom = y;
      } else if (r > b + 40 && r > g + 30) {
        red.push([x, y]);
      }
    }
  }
  let enemy = null;
  if (player) {
    const cx = (player.left + player.right) / 2, cy = (player.top + player.bottom) / 2;
    let best = Infinity;
    for (const [x, y] of red) {
      const d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      if (d < best) { best = d; enemy = {x, y}; }
    }
  }
  return {
    frames: probe.frames,
    gameOver: gameOver / (320 * 240),
    white: white / (230 * 230),
    border: border / borderTotal,
    player,
    enemy,
  };
}

const look = (page, which = 'screen') => page.evaluate(lookAt, which);
const isGameOver = (seen) => seen && seen.gameOver > 0.95;
const isPlay = (seen) => seen && !isGameOver(seen) && seen.white > 0.9 && seen.border > 0.99 && seen.player;

async function waitFor(what, check, timeoutMs = WaitMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function waitInPage(page, what, condition, argument) {
  try {
    await page.waitForFunction(condition, {timeout: WaitMs, polling: 20}, argument);
  } catch (error) {
    fail(`timed out waiting for ${what}`);
  }
}

async function waitForPlay(page) {
  return waitFor('a game in play', async () => { const seen = await look(page); return isPlay(seen) && seen; });
}

// Waits until the game has run `count` more frames; false if it stopped
// running them (a game over waits for a key, and runs no frames).
// A check an enemy may spoil: attempt() returns its result, or
// GameOverMeanwhile when the game ended under it; then Enter starts the next
// game and the check is tried again, five times at most.
const GameOverMeanwhile = Symbol('game over meanwhile');
async function retryAfterGameOver(page, what, attempt) {
  for (let tries = 1; tries <= 5; ++tries) {
    const result = await attempt();
    if (result !== GameOverMeanwhile) return result;
    await page.keyboard.press('Enter');
  }
  fail(`every attempt at ${what} ended in a game over`);
}

async function framesPass(page, count) {
  const target = (await page.evaluate(() => window.swerveProbe.frames)) + count;
  try {
    await page.waitForFunction((n) => window.swerveProbe.frames >= n, {timeout: 5000, polling: 20}, target);
    return true;
  } catch (error) {
    return false;
  }
}

// The renderer processes the browser started (from /proc: the processes
// under it whose command line has --type=renderer).
function rendererPids(browser) {
  const browserPid = browser.process().pid;
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (error) { /* the process ended meanwhile */ }
  }
  const under = (pid) => { for (let p = pid; p > 1; p = parents.get(p)) if (p === browserPid) return true; return false; };
  return [...parents.keys()].filter((pid) => {
    try {
      return under(pid) && fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
    } catch (error) { return false; }
  });
}

// A renderer's resident memory in MB (/proc/PID/status), and what it is
// made of: `own`, what the page has taken (anonymous memory, and the
// shared memory that decoded pictures and canvases live in), and `files`,
// pages of Chromium's own program files, its code above all, which grow as
// code runs for the first time and which the system can drop at will.
function rendererMemory(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const mb = (field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(status)[1]) * 1024 / 1e6;
  return {resident: mb('VmRSS'), own: mb('RssAnon') + mb('RssShmem'), files: mb('RssFile')};
}

// The renderer of the page that plays the game: the largest one once the
// game runs.
function gameRenderer(browser) {
  return rendererPids(browser).sort((a, b) => rendererMemory(b).resident - rendererMemory(a).resident)[0];
}

module.exports = {
  fail, TestFailure, Engines, runSuite, startBrowser, openGame, openBareGame, serveChangedSite, writeWorker, FixedNow, canvasProbe, WaitMs,
  loadReferences, lookAt, look, isGameOver, isPlay, waitFor, waitInPage, waitForPlay, framesPass,
  GameOverMeanwhile, retryAfterGameOver, gameRenderer, rendererMemory,
};
