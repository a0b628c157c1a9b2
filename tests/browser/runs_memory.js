// How much a run of the game leaves behind: plays RUNS runs (50 unless
// given), each ended by Escape and started again by Enter, and prints the
// page's event listeners and DOM nodes (CDP Memory.getDOMCounters, after a
// garbage collection) and the resident memory of its renderer process
// (/proc/PID/statm) after the first run and after the last. Fails when the
// runs after the first add a listener, or more than 10 MB.
//   node runs_memory.js SITE-FOLDER [RUNS]
'use strict';
const fs = require('fs');
const {fail, startBrowser, openGame, waitInPage} = require('./harness.js');

const [site, runsArgument] = process.argv.slice(2);
if (!site) fail('usage: node runs_memory.js SITE [RUNS]');
const runs = Number(runsArgument || 50);
const MaxGrowthMb = 10;

// The renderer processes under the browser, by resident size.
function rendererPids(browserPid) {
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
const residentMb = (pid) => Number(fs.readFileSync(`/proc/${pid}/statm`, 'utf8').split(' ')[1]) * 4096 / 1e6;

async function main() {
  const {browser, url, close} = await startBrowser(site);
  try {
    const page = await openGame(browser, url);
    await page.goto(url);
    const cdp = await page.createCDPSession();
    const runStarted = (n) => waitInPage(page, `run ${n}'s first frame`, (k) => window.swerveProbe.firstFrames.length >= k, n);
    const measure = async () => {
      // The probe keeps each run's first frame (1 to 2 MB): not the page's.
      await page.evaluate(() => window.swerveProbe.firstFrames.forEach((frame) => { frame.pixels = null; }));
      await cdp.send('HeapProfiler.collectGarbage');
      const counters = await cdp.send('Memory.getDOMCounters');
      const heap = await cdp.send('Runtime.getHeapUsage');
      return {counters, heapMb: heap.usedSize / 1e6, mb: renderer ? residentMb(renderer) : null};
    };
    await runStarted(1);
    // The page's renderer: the largest one once the game runs.
    const pids = rendererPids(browser.process().pid);
    const renderer = pids.sort((a, b) => residentMb(b) - residentMb(a))[0];
    const first = await measure();
    for (let run = 2; run <= runs + 1; ++run) {
      await page.keyboard.press('Escape');
      await waitInPage(page, 'the offer to play again', () => !document.getElementById('restart').hidden);
      await page.keyboard.press('Enter');
      await runStarted(run);
      await page.evaluate(() => window.swerveProbe.firstFrames.forEach((frame) => { frame.pixels = null; }));
    }
    const last = await measure();
    const line = (what, m) => `${what}: ${m.counters.jsEventListeners} listeners, ${m.counters.nodes} nodes, ` +
                              `JavaScript heap ${m.heapMb.toFixed(1)} MB, renderer ${m.mb === null ? '?' : m.mb.toFixed(1)} MB resident`;
    console.log(line('after the first run', first));
    console.log(line(`after ${runs} more`, last));
    if (last.counters.jsEventListeners > first.counters.jsEventListeners) fail(`${runs} runs added event listeners`);
    if (last.mb - first.mb > MaxGrowthMb) fail(`${runs} runs added ${(last.mb - first.mb).toFixed(1)} MB`);
  } finally {
    await close();
  }
}

main().catch((error) => fail(error.stack || String(error)));
