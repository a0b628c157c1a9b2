// How much a run of the game leaves behind: plays RUNS runs (50 unless
// given), each ended by Escape and started again by Enter, and prints the
// page's event listeners and DOM nodes (CDP Memory.getDOMCounters, after a
// garbage collection) and the memory of its renderer process (/proc) after
// the first run and after the last. Fails when the runs after the first add
// a listener, or more than 10 MB to the renderer's own memory: what the
// page has taken, not the pages of Chromium's code that it reads in from
// its program file as code runs for the first time (printed apart).
//   node bench/browser/runs_memory.js SITE-FOLDER [RUNS]
'use strict';
const {fail, startBrowser, openGame, waitInPage, gameRenderer, rendererMemory} = require('../../tests/browser/harness.js');

const [site, runsArgument] = process.argv.slice(2);
if (!site) fail('usage: node bench/browser/runs_memory.js SITE [RUNS]');
const runs = Number(runsArgument || 50);
const MaxGrowthMb = 10;

async function main() {
  const {browser, url, close} = await startBrowser(site);
  try {
    const page = await openGame(browser, url);
    await page.goto(url);
    const cdp = await page.createCDPSession();
    const runStarted = (n) => waitInPage(page, `run ${n}'s first frame`, (k) => window.swerveProbe.firstFrames.length >= k, n);
    // The probe keeps each run's first frame (1 to 2 MB): not the page's.
    const dropFirstFrames = () => page.evaluate(() => window.swerveProbe.firstFrames.forEach((frame) => { frame.pixels = null; }));
    let renderer = null;
    const measure = async () => {
      await dropFirstFrames();
      await cdp.send('HeapProfiler.collectGarbage');
      const counters = await cdp.send('Memory.getDOMCounters');
      const heap = await cdp.send('Runtime.getHeapUsage');
      return {counters, heapMb: heap.usedSize / 1e6, memory: rendererMemory(renderer)};
    };
    await runStarted(1);
    renderer = gameRenderer(browser);
    const first = await measure();
    for (let run = 2; run <= runs + 1; ++run) {
      await page.keyboard.press('Escape');
      await waitInPage(page, 'the offer to play again', () => !document.getElementById('restart').hidden);
      await page.keyboard.press('Enter');
      await runStarted(run);
      await dropFirstFrames();
    }
    const last = await measure();
    const line = (what, m) => `${what}: ${m.counters.jsEventListeners} listeners, ${m.counters.nodes} nodes, ` +
        `JavaScript heap ${m.heapMb.toFixed(1)} MB, renderer ${m.memory.resident.toFixed(1)} MB resident ` +
        `(its own ${m.memory.own.toFixed(1)} MB, Chromium's program files ${m.memory.files.toFixed(1)} MB)`;
    console.log(line('after the first run', first));
    console.log(line(`after ${runs} more`, last));
    if (last.counters.jsEventListeners > first.counters.jsEventListeners) fail(`${runs} runs added event listeners`);
    const growth = last.memory.own - first.memory.own;
    if (growth > MaxGrowthMb) fail(`${runs} runs added ${growth.toFixed(1)} MB to the renderer's own memory`);
    console.log(`${runs} runs added ${growth.toFixed(1)} MB to the renderer's own memory (at most ${MaxGrowthMb} MB allowed)`);
  } finally {
    await close();
  }
}

main().catch((error) => fail(error.stack || String(error)));
