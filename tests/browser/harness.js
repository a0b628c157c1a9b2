// What the browser test and the browser benchmark share: Debian's Chromium
// driven by puppeteer-core, the built site served on 127.0.0.1, a fixed
// seed, and a probe that watches the game's canvas.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {serveSite} = require('../../tools/serve_site.js');

const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exit(1);
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (error) {
    fail('puppeteer-core is missing: run `npm ci` in tests/browser (tools/test.sh does)');
  }
}

// Starts the server and the browser; close() stops both.
async function startBrowser(site) {
  if (!fs.existsSync(path.join(site, 'index.html')))
    fail(`no site in ${site}: build it with \`bash tools/web.sh build\``);
  if (!fs.existsSync(chromiumPath))
    fail(`chromium is missing (${chromiumPath}): install Debian's chromium (tools/install-deps.sh web browser)`);
  const puppeteer = loadPuppeteer();
  // Under a folder of its own, as a player's host might put it.
  const {server, url} = await serveSite(site, 0, '/games/swerve/');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-dev-shm-usage', // a container's /dev/shm is often too small
           `--user-data-dir=${profile}`],
  });
  return {
    browser, url,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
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
  };
  // Whether the page kept each arrow key from scrolling it.
  window.addEventListener('keydown', (event) => {
    if (/^Arrow/.test(event.key)) probe.arrowKeys.push(event.defaultPrevented);
  });
  // How many frames had run when each key went down.
  window.addEventListener('keydown', (event) => {
    probe.keyFrames.push({key: event.key, frame: probe.frames});
  }, true);
  const fillRect = CanvasRenderingContext2D.prototype.fillRect;
  CanvasRenderingContext2D.prototype.fillRect = function (x, y, w, h) {
    if (x === 85 && y === 5 && w === 230 && h === 230) {
      if (probe.trail && probe.trail.length < 100)
        probe.trail.push({frame: probe.frames, pixels: this.getImageData(0, 0, 320, 240).data});
      probe.frames += 1;
      if (probe.frameTimes.length < 2000) probe.frameTimes.push(performance.now());
      if (this.canvas !== probe.canvas) {
        probe.canvas = this.canvas;
        const context = this;
        setTimeout(() => {
          probe.firstFrames.push({
            at: performance.now(),
            pixels: Array.from(context.getImageData(0, 0, 320, 240).data),
          });
        }, 0);
      }
    }
    return fillRect.call(this, x, y, w, h);
  };
}

async function openGame(browser, url, {width = 1100, height = 900} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height});
  await page.evaluateOnNewDocument(canvasProbe, FixedNow);
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return page;
}

// A copy of the site with one file damaged, served under the same path as
// the site: damage(bytes) gives the file's new content, or null to leave
// the file out. close() stops the server and removes the copy.
async function serveDamagedSite(site, file, damage) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-damaged-'));
  fs.cpSync(site, folder, {recursive: true});
  const content = damage(fs.readFileSync(path.join(folder, file)));
  if (content === null) fs.rmSync(path.join(folder, file));
  else fs.writeFileSync(path.join(folder, file), content);
  const {server, url} = await serveSite(folder, 0, '/games/swerve/');
  return {
    url,
    close() {
      server.close();
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

module.exports = {fail, startBrowser, openGame, serveDamagedSite};
