// Where the page's main thread spends its time, by JavaScript function and
// browser call (Chromium's CPU profile, sampled every 100 us): from
// navigation to the first frame (start), or over 600 frames after the
// 100th (frames), with the CPU slowed SLOWDOWN times, summed over RUNS
// first visits and given per run or per frame. Self times at a slowdown
// are wall time slowed down as much, so the figures are best compared
// between sites run in turn.
//   node frame_profile.js SITE-FOLDER [SLOWDOWN [start|frames [RUNS]]]
'use strict';
const path = require('path');
const {fail, startBrowser, openBareGame} = require('../../tests/browser/harness.js');

const [site, slowdownArgument = '6', phase = 'frames', runsArgument = '1'] = process.argv.slice(2);
const slowdown = Number(slowdownArgument), runs = Number(runsArgument);
if (!site || !(slowdown >= 1) || !['start', 'frames'].includes(phase) || !(runs >= 1))
  fail('usage: node frame_profile.js SITE [SLOWDOWN [start|frames [RUNS]]]');

function selfTimes(profile, totals) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  profile.samples.forEach((id, i) => {
    const frame = nodes.get(id).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${path.basename(frame.url)}${frame.url ? ':' + (frame.lineNumber + 1) : ''}`;
    totals.set(name, (totals.get(name) || 0) + (profile.timeDeltas[i + 1] || 0) / 1000);
  });
}

async function profileOnce(totals) {
  const {browser, url, close} = await startBrowser(site);
  try {
    const game = await openBareGame(browser, url, {slowdown, beforeNavigating: async (page) => {
      await page.send('Profiler.enable');
      await page.send('Profiler.setSamplingInterval', {interval: 100});
      if (phase === 'start') await page.send('Profiler.start');
    }});
    const page = game.session;
    const frames = () => game.evaluate('window.swerveProbe ? swerveProbe.frames : 0');
    const framesPass = async (count) => {
      while (await frames() < count) await new Promise((resolve) => setTimeout(resolve, 200));
    };
    if (phase === 'start') {
      await framesPass(1);
      selfTimes((await page.send('Profiler.stop')).profile, totals);
      return 1;
    }
    await framesPass(101);
    const from = await frames();
    await page.send('Profiler.start');
    await framesPass(from + 600);
    const {profile} = await page.send('Profiler.stop');
    const to = await frames();
    selfTimes(profile, totals);
    return to - from;
  } finally {
    await close();
  }
}

async function main() {
  const totals = new Map();
  let count = 0;
  for (let run = 0; run < runs; ++run) count += await profileOnce(totals);
  const unit = phase === 'start' ? 'ms a run' : 'ms a frame';
  console.log(`self time, ${unit}, CPU slowed ${slowdown}x, ${runs} run(s):`);
  [...totals].sort((a, b) => b[1] - a[1]).slice(0, 30)
      .forEach(([name, ms]) => console.log(`${(ms / count).toFixed(4).padStart(10)}  ${name}`));
}

main().catch((error) => fail(error.stack || String(error)));
