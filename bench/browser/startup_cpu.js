// Where the browser's start-up time goes, independent of how busy the
// machine is: Chromium's performance trace of a first visit, summed over
// the page's main thread as CPU time (not wall time) from navigation to the
// first frame, and per frame over the 300 frames after the 100th.
//   node bench/browser/startup_cpu.js SITE-FOLDER [SLOWDOWN [RUNS]]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {fail, startBrowser, openGame} = require('../../tests/browser/harness.js');

const [site, slowdownArgument = '1', runsArgument = '3'] = process.argv.slice(2);
const slowdown = Number(slowdownArgument), runs = Number(runsArgument);
if (!site || !(slowdown >= 1) || !(runs >= 1)) fail('usage: node bench/browser/startup_cpu.js SITE [SLOWDOWN [RUNS]]');

async function measure() {
  const {browser, url, close} = await startBrowser(site);
  const traceFile = path.join(os.tmpdir(), `swerve-trace-${process.pid}.json`);
  try {
    const page = await openGame(browser, url, {serviceWorker: true});
    if (slowdown > 1)
      await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', {rate: slowdown});
    await page.tracing.start({path: traceFile, categories: ['devtools.timeline', 'toplevel', 'loading', 'blink.user_timing']});
    await page.goto(url);
    await page.waitForFunction(() => window.swerveProbe.frameTimes.length > 400, {timeout: 120000, polling: 100});
    await page.tracing.stop();
    const probe = await page.evaluate(() => {
      const times = window.swerveProbe.frameTimes;
      return {first: window.swerveProbe.firstFrames[0].at, from: times[100], to: times[400]};
    });
    const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents;
    // The page's main thread is the one that ran the site's scripts.
    const main = events.find((e) => e.name === 'EvaluateScript' && e.args && e.args.data &&
                                    String(e.args.data.url).startsWith(url));
    const navigation = events.find((e) => e.name === 'navigationStart' && e.args && e.args.data &&
                                          String(e.args.data.documentLoaderURL).startsWith(url));
    // The thread's outermost slices: its tasks, and the promise callbacks
    // (microtasks) run between them, where most of the game's start runs.
    const slices = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' &&
                                        ['ThreadControllerImpl::RunTask', 'RunTask',
                                         'BlinkScheduler_PerformMicrotaskCheckpoint'].includes(e.name))
        .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    let end = -Infinity;
    const tasks = slices.filter((e) => {
      if (e.ts < end) return false;
      end = e.ts + e.dur;
      return true;
    });
    const cpu = (fromMs, toMs) => tasks.filter((e) => e.ts >= navigation.ts + fromMs * 1000 &&
                                                      e.ts < navigation.ts + toMs * 1000)
        .reduce((sum, e) => sum + (e.tdur || 0), 0) / 1000;
    return {first: probe.first, startCpu: cpu(-1, probe.first), frameCpu: cpu(probe.from, probe.to) / 300};
  } finally {
    fs.rmSync(traceFile, {force: true});
    await close();
  }
}

async function main() {
  const results = [];
  for (let run = 0; run < runs; ++run) {
    const result = await measure();
    results.push(result);
    console.log(`run ${run + 1}: first frame ${Math.round(result.first)} ms after navigation; main thread's CPU ` +
                `${Math.round(result.startCpu)} ms before it, ${result.frameCpu.toFixed(3)} ms a frame after`);
  }
  const median = (key) => results.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(runs / 2)];
  console.log(`median of ${runs}: main thread's CPU ${Math.round(median('startCpu'))} ms before the first frame, ` +
              `${median('frameCpu').toFixed(3)} ms a frame (CPU slowed ${slowdown}x)`);
}

main().catch((error) => fail(error.stack || String(error)));
