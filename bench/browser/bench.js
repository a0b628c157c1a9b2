// The web build's pace in headless Chromium: the time from navigation to
// the first frame, then the rate of the next FRAMES frames (1000 unless
// given), and of those from the hundredth on, with nobody at the keys. SLOWDOWN (1 unless given) slows the
// page's CPU that many times (CDP Emulation.setCPUThrottlingRate; 4 stands
// for a mid-range phone). The page runs nothing of the test while it starts
// (tests/browser/harness.js, openBareGame), and starts once the machine is
// quiet (quiet.js). tools/web-bench.sh runs it beside the desktop game.
//   node bench/browser/bench.js SITE-FOLDER [FRAMES [SLOWDOWN]]
'use strict';
const {fail, startBrowser, openBareGame} = require('../../tests/browser/harness.js');
const {waitForQuietMachine} = require('./quiet.js');

const [site, framesArgument = '1000', slowdownArgument = '1'] = process.argv.slice(2);
const frames = Number(framesArgument);
const slowdown = Number(slowdownArgument);
if (!site || !(frames > 0 && frames < 2000) || !(slowdown >= 1))
  fail('usage: node bench/browser/bench.js SITE [FRAMES below 2000 [SLOWDOWN]]');

async function main() {
  await waitForQuietMachine();
  const {browser, url, close} = await startBrowser(site);
  try {
    const page = await openBareGame(browser, url, {slowdown});
    await page.waitUntil(`window.swerveProbe && swerveProbe.frameTimes.length > ${frames}`, 30000 + frames * 50);
    const {times, firstFrame} = await page.evaluate(
        '({times: swerveProbe.frameTimes, firstFrame: swerveProbe.firstFrames[0].at})');
    const elapsed = (times[frames] - times[0]) / 1000;
    // Past the start, where the browser still compiles, warms up and (on a
    // first visit) installs the service worker.
    const later = frames > 200 ? `; frames 100 to ${frames}: ` +
        `${((frames - 100) / ((times[frames] - times[100]) / 1000)).toFixed(2)} fps` : '';
    console.log(`first frame ${Math.round(firstFrame)} ms after navigation; ` +
                `${frames} frames in ${elapsed.toFixed(3)} s: ${(frames / elapsed).toFixed(2)} frames per second${later}`);
  } finally {
    await close();
  }
}

main().catch((error) => fail(error.stack || String(error)));
