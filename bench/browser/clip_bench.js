// What a picture and a clip cost in headless Chromium, with the page's CPU
// slowed 1, 4 and 6 times (CDP Emulation.setCPUThrottlingRate; 4 stands
// for a mid-range phone): from the button's click to the file handed to
// the page's sharing, for the picture and for the clip, and the clip's
// size. The game is a replay link (FRAGMENT, a kept game of replays.json
// unless given); each slowdown in a new tab, after the replay has played.
//   node bench/browser/clip_bench.js SITE-FOLDER [FRAGMENT] [SLOWDOWNS, e.g. 1,4,6]
'use strict';
const fs = require('fs');
const path = require('path');
const {fail, startBrowser, openGame, waitInPage} = require('../../tests/browser/harness.js');
const {stubFileSharing} = require('../../tests/browser/clip_checks.js');

const [site, fragmentArgument, slowdownsArgument = '1,4,6'] = process.argv.slice(2);
if (!site) fail('usage: node bench/browser/clip_bench.js SITE [FRAGMENT] [SLOWDOWNS]');
const fixtures = JSON.parse(fs.readFileSync(path.join(__dirname, '../../tests/browser/replays.json'), 'utf8')).games;
const fragment = fragmentArgument || fixtures.reduce((a, b) => (b.frames > a.frames ? b : a)).link;
const slowdowns = slowdownsArgument.split(',').map(Number);

async function measure(browser, url, slowdown) {
  const page = await openGame(browser, url);
  try {
    await page.evaluateOnNewDocument(stubFileSharing);
    await page.goto(url + '#' + fragment);
    await waitInPage(page, 'the replay to end', () => document.getElementById('replay-mark').hidden &&
        !document.getElementById('save-clip').hidden);
    const session = await page.target().createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
    const timed = async (button, count) => {
      const started = Date.now();
      await page.click(button);
      await page.waitForFunction((n) => window.sharedFiles.length >= n, {timeout: 120000, polling: 10}, count);
      return Date.now() - started;
    };
    const pictureMs = await timed('#save-picture', 1);
    const clipMs = await timed('#save-clip', 2);
    const sizes = await page.evaluate(() => window.sharedFiles.map((file) => file.size));
    const frames = await page.evaluate(() => swerveReplayLink.decode(location.hash).frames);
    return {slowdown, frames, pictureMs, clipMs, pictureBytes: sizes[0], clipBytes: sizes[1]};
  } finally {
    await page.close();
  }
}

async function main() {
  const {browser, url, close} = await startBrowser(site);
  try {
    for (const slowdown of slowdowns) {
      const r = await measure(browser, url, slowdown);
      console.log(`${r.slowdown}x, a game of ${r.frames} frames: picture ${r.pictureMs} ms (${r.pictureBytes} bytes), ` +
                  `clip ${r.clipMs} ms (${(r.clipBytes / 1e6).toFixed(2)} MB)`);
    }
  } finally {
    await close();
  }
}

main().catch((error) => fail(error.stack || String(error)));
