// The core of play in each browser engine: Firefox ESR (puppeteer-core
// over WebDriver BiDi) and WebKitGTK (WebKitWebDriver and MiniBrowser,
// webkit.js), side by side. Chromium's own suites check far more there
// (browser_test.js, touch_test.js, offline_test.js); the same checks run in
// it on request, to compare. The table says which check runs in which
// engine, and why not where it cannot. Every wait is on a state read back
// from the canvas, the page or the server.
//   node engines_test.js SITE-FOLDER [ENGINE...]   (firefox and webkit unless named)
'use strict';
const {
  fail, Engines, runSuite, loadReferences, look, isGameOver, waitFor, waitInPage, waitForPlay, framesPass,
  GameOverMeanwhile, retryAfterGameOver,
} = require('./harness.js');
const {
  checkFirstFrame, checkSteering, checkPause, checkQuitAndRestart, checkPictureDecoderPixels, workerBuild, waitForCache,
} = require('./checks.js');

const {checkKeptReplays, checkDamagedLinks} = require('./replay_checks.js');

const [site, ...named] = process.argv.slice(2);
const engines = named.length ? named : ['firefox', 'webkit'];
if (!site || engines.some((engine) => !Engines.includes(engine)))
  fail(`usage: node engines_test.js SITE [ENGINE...] (engines: ${Engines.join(', ')})`);

// The game shows: its first frame on the canvas, then play.
async function checkGameShows({page, url}) {
  await page.goto(url);
  await loadReferences(page);
  await checkFirstFrame(page, 0);
  await waitForPlay(page);
}

// Escape ends the run, the page says so and offers another; Enter (and the
// page's button) start the next from its first frame.
async function checkEndAndNext({page}) {
  await checkQuitAndRestart(page);
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  if (said) fail(`the next run plays, yet the page says "${said}"`);
}

// The page registers its service worker once the game has waited for the
// player (the pause and the end of a run in the checks before): it becomes
// active, controls the page and keeps the build's files.
async function checkServiceWorker({page, folder}) {
  await waitInPage(page, 'the service worker to control the page', () =>
    navigator.serviceWorker && navigator.serviceWorker.controller !== null);
  const expected = workerBuild(folder);
  await waitForCache(page, expected);
  return `controls the page, build ${expected.build}'s ${Object.keys(expected.files).length} files kept, each as the build has it`;
}

async function reloadAndPlay(page, when) {
  await page.reload();
  await loadReferences(page);
  await checkFirstFrame(page, 0);
  await waitForPlay(page);
  const said = await page.evaluate(() => document.getElementById('message').className);
  if (said === 'failure') fail(`${when}: the page reports a failure`);
}

// The requests the site's server gets while `act` runs.
async function requestsDuring(server, act) {
  const requests = [];
  const count = (request) => requests.push(request.url);
  server.on('request', count);
  try {
    await act();
  } finally {
    server.off('request', count);
  }
  return requests;
}

// With the server gone (nothing answers at the site's address: the network
// as far as the site is concerned) a reload plays from the worker's cache.
// The server comes back after.
async function checkOffline({page, server}) {
  const {port} = server.address();
  server.close();
  server.closeAllConnections();
  try {
    await reloadAndPlay(page, 'offline');
  } finally {
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  }
  return 'a reload with the server gone plays from the cache';
}

// What puppeteer's offline mode cuts: the page's own requests, in both
// engines that have it, but not its service worker's: the emulation
// (CDP's Network.emulateNetworkConditions, BiDi's
// emulation.setNetworkConditions) holds for the page alone, and on a
// reload the worker still fetches the page's files from the server. So the
// offline check stops the server instead, and offline_test.js does both.
const OfflineModeCutsWorker = {chromium: false, firefox: false};
async function checkOfflineMode({page, server, engine}) {
  await page.setOfflineMode(true);
  try {
    const seen = await page.evaluate(async () => {
      const fetched = await fetch(`swerve.webmanifest?${Math.random()}`, {cache: 'no-store'})
        .then(() => 'answered', () => 'failed');
      return {onLine: navigator.onLine, fetched};
    });
    if (seen.onLine || seen.fetched !== 'failed')
      fail(`in offline mode the page is online (${seen.onLine}) and its fetch ${seen.fetched}`);
    const requests = await requestsDuring(server, () => reloadAndPlay(page, 'a reload in offline mode'));
    const workerCut = requests.length === 0;
    if (workerCut !== OfflineModeCutsWorker[engine])
      fail(`offline mode ${workerCut ? 'now cuts' : 'no longer cuts'} the service worker off: on a reload it ` +
           `fetched ${requests.length ? requests.join(', ') : 'nothing'}; say so in the table`);
    return `the page's own fetch fails; on a reload the service worker ` +
           (workerCut ? 'fetched nothing and the page played from its cache' :
             `still fetched ${requests.length} files from the server`);
  } finally {
    await page.setOfflineMode(false);
  }
}

// A finger, through puppeteer's touchscreen: the first touch shows the
// touch controls (a touch screen with a mouse as its main pointer: no
// coarse pointer), whose Pause button pauses and resumes the game and
// whose pad steers. Each touch reaches the page as a pointer of type touch.
async function checkTouch({page}) {
  await page.evaluate(() => {
    window.touchPointers = 0;
    window.addEventListener('pointerdown', (event) => { if (event.pointerType === 'touch') window.touchPointers += 1; }, true);
  });
  const centreOf = (selector) => page.evaluate((chosen) => {
    const box = document.querySelector(chosen).getBoundingClientRect();
    return box.width ? [box.left + box.width / 2, box.top + box.height / 2] : null;
  }, selector);
  await page.touchscreen.tap(...await centreOf('#screen'));
  await waitInPage(page, 'the touch controls after a first touch', () => document.documentElement.classList.contains('touch'));
  await waitFor('the Pause button to show', () => centreOf('#pause'), 5000);
  const pause = await centreOf('#pause');
  await retryAfterGameOver(page, 'pausing by touch', async () => {
    await waitForPlay(page);
    await page.touchscreen.tap(...pause);
    const ranOn = await framesPass(page, 3);
    if (isGameOver(await look(page))) return GameOverMeanwhile;
    if (ranOn) fail('frames ran on after Pause was tapped');
    await page.touchscreen.tap(...pause);
    if (!(await framesPass(page, 5))) fail('a second tap on Pause did not resume the game');
  });

  // A finger held on the pad's side away from the nearer edge of the
  // playfield moves the player that way, along its row.
  const pad = await page.evaluate(() => {
    const box = document.getElementById('steer').getBoundingClientRect();
    return {x: box.left + box.width / 2, y: box.top + box.height / 2, half: box.width / 2};
  });
  await retryAfterGameOver(page, 'steering by touch', async () => {
    const start = (await waitForPlay(page)).player;
    const step = start.left < 200 ? 1 : -1;
    const finger = await page.touchscreen.touchStart(pad.x + step * 0.6 * pad.half, pad.y);
    const moved = await waitFor('a finger on the pad to move the player', async () => {
      const seen = await look(page);
      return (isGameOver(seen) || (seen.player && (seen.player.left - start.left) * step >= 10)) && seen;
    });
    await finger.end();
    if (isGameOver(moved)) return GameOverMeanwhile;
    if (moved.player.top !== start.top) fail("a finger on the pad's side moved the player off its row");
  });
  const touches = await page.evaluate(() => window.touchPointers);
  if (touches < 4) fail(`only ${touches} of the touches (4 at least) reached the page as touch pointers`);
  return `${touches} touches reached the page as touch pointers`;
}

const Yes = true;
// Each check, in order (each starts where the last left the page), and
// the engines it runs in; where one cannot, why.
const Checks = [
  {name: 'the game shows', run: checkGameShows, chromium: Yes, firefox: Yes, webkit: Yes},
  {name: "the pictures' worker reads their pixels as the page does", run: ({page}) => checkPictureDecoderPixels(page),
   chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'arrows steer', run: ({page}) => checkSteering(page), chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'P pauses within two frames and resumes', run: ({page}) => checkPause(page),
   chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'Escape ends the run with the ended message; Enter and the button start the next', run: checkEndAndNext,
   chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'the service worker gets ready', run: checkServiceWorker, chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'the site plays again offline', run: checkOffline, chromium: Yes, firefox: Yes, webkit: Yes},
  {name: "what puppeteer's offline mode cuts", run: checkOfflineMode, chromium: Yes, firefox: Yes,
   webkit: 'WebDriver has no offline mode'},
  {name: 'touch', run: checkTouch,
   chromium: 'touch_test.js, with CDP touch points',
   firefox: Yes,
   webkit: 'WebKitWebDriver performs a touch pointer action as a mouse (pointer type mouse, no touch events), ' +
           'and WebKitGTK reports no touch points'},
  // The games were recorded in Chromium: each engine decodes the pictures
  // its own way, so only Chromium's frames are the recorded ones.
  {name: 'the kept replays reach their scores in their frames', run: ({page, url, engine}) =>
    checkKeptReplays({page, url, sameFrames: engine === 'chromium'}), chromium: Yes, firefox: Yes, webkit: Yes},
  {name: 'damaged replay links are refused in one sentence', run: checkDamagedLinks,
   chromium: Yes, firefox: Yes, webkit: Yes},
];

runSuite('engine test', {site, engines, probeInPage: true}, async (session) => {
  const page = await session.openPage();
  for (const check of Checks) {
    const support = check[session.engine];
    if (support !== Yes) {
      session.log(`${check.name}: not checked here: ${support}`);
      continue;
    }
    const started = Date.now();
    const said = await check.run({...session, page});
    session.log(`${check.name}: ok${said ? ` (${said})` : ''} ${((Date.now() - started) / 1000).toFixed(1)} s`);
  }
});
