// The site without a network, in Debian's Chromium, headless, served under
// /games/swerve/ from a copy of the built site: after one visit a reload
// plays with the network off; a new build (the copy changed, its service
// worker written again by the build's own step) runs on the first load
// after it is deployed, all of it, and then offline too, with the old
// build's cache gone; and a browser without service workers plays as
// before.
//   node offline_test.js SITE-FOLDER
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {fail, runSuite, startBrowser, openGame} = require('./harness.js');
const {workerBuild, waitForCache} = require('./checks.js');

const [builtSite] = process.argv.slice(2);
if (!builtSite) fail('usage: node offline_test.js SITE');
const top = path.join(__dirname, '..', '..');
const WaitMs = 30000;

async function waitInPage(page, what, condition, argument) {
  try {
    await page.waitForFunction(condition, {timeout: WaitMs, polling: 50}, argument);
  } catch (error) {
    const said = await page.evaluate(() => {
      const message = document.getElementById('message');
      return message ? message.textContent : document.body.innerText.slice(0, 200);
    }).catch(() => '(no page)');
    fail(`timed out waiting for ${what}; the page says: ${said}`);
  }
}

// The game runs: frames go by, the playfield's middle is white, and the
// page says nothing is wrong.
async function checkPlays(page, when) {
  await waitInPage(page, `frames ${when}`, () => window.swerveProbe.frames > 30);
  const seen = await page.evaluate(() => {
    const canvas = document.querySelector('#screen canvas');
    const [r, g, b] = canvas.getContext('2d').getImageData(200, 120, 1, 1).data;
    return {white: r === 255 && g === 255 && b === 255,
            failure: document.getElementById('message').className === 'failure'};
  });
  if (!seen.white || seen.failure) fail(`${when}: the game is not in play (${JSON.stringify(seen)})`);
}

// Once the game plays, the page offers the site for the home screen: the
// browser reads its manifest without errors and finds it installable
// (manifest, icons, a service worker that answers while offline).
async function checkHomeScreen(page) {
  const cdp = await page.createCDPSession();
  const deadline = Date.now() + WaitMs;
  let manifest;
  while (!(manifest = await cdp.send('Page.getAppManifest')).url) {
    if (Date.now() > deadline) fail('the page never linked its web app manifest');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  if (!manifest.url.endsWith('/swerve.webmanifest') || manifest.errors.length)
    fail(`the manifest ${manifest.url}: ${JSON.stringify(manifest.errors)}`);
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
  await cdp.detach();
}

// The network off, as far as the page can tell, and the server gone too.
async function goOffline(page, server) {
  await page.setOfflineMode(true);
  server.close();
  server.closeAllConnections();
}

async function goOnline(page, server, port) {
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  await page.setOfflineMode(false);
}

runSuite('offline test', {}, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-offline-'));
  const site = path.join(work, 'site');
  fs.cpSync(builtSite, site, {recursive: true});
  const {browser, url, server, close} = await startBrowser(site);
  const port = server.address().port;
  try {
    const first = workerBuild(site);
    const page = await openGame(browser, url, {serviceWorker: true});
    await page.goto(url);
    await checkPlays(page, 'on the first visit');
    await waitForCache(page, first.build, first.fileCount);
    console.log(`first visit: the game plays and its ${first.fileCount} files are kept as build ${first.build}`);
    await checkHomeScreen(page);
    console.log('home screen: the manifest is linked once the game plays, read without errors; installable');

    await goOffline(page, server);
    await page.reload();
    await checkPlays(page, 'after a reload with no network');
    console.log('offline: a reload plays');

    // A new build: the page and its script change; the build's step
    // writes the worker again.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<html lang="en">', '<html lang="en" data-build="new">'));
    fs.appendFileSync(path.join(site, 'page.js'), "\nwindow.swerveNewBuild = true;\n");
    execFileSync('cmake', [`-DSITE_DIR=${site}`, `-DTEMPLATE=${path.join(top, 'web', 'service_worker.js.in')}`,
                           '-P', path.join(top, 'cmake', 'SwerveServiceWorker.cmake')]);
    const second = workerBuild(site);
    if (second.build === first.build) fail('a changed site kept the build name of the old one');
    await goOnline(page, server, port);
    await page.reload();
    const newPage = () => document.documentElement.dataset.build === 'new' && window.swerveNewBuild === true;
    await waitInPage(page, 'the new build on the first load after it was deployed', newPage);
    await checkPlays(page, 'on the first load of the new build');
    await waitForCache(page, second.build, second.fileCount);
    console.log(`new build: the first load after it runs it (page and script), and build ${second.build} ` +
                'replaces the old cache');

    await goOffline(page, server);
    await page.reload();
    await waitInPage(page, 'the new build offline', newPage);
    await checkPlays(page, 'offline, after the new build');
    console.log('offline: a reload plays the new build');
    await goOnline(page, server, port);
    await page.close();

    // A browser without service workers (as a page opened from a file):
    // the game plays, and nothing goes wrong.
    const context = await browser.createBrowserContext();
    const bare = await openGame(context, url, {serviceWorker: false});
    const errors = [];
    bare.on('pageerror', (error) => errors.push(error.message));
    await bare.goto(url);
    await checkPlays(bare, 'without service workers');
    if (await bare.evaluate(() => 'serviceWorker' in navigator)) fail('the browser still offered service workers');
    if (errors.length) fail(`without service workers the page failed: ${errors.join('; ')}`);
    await context.close();
    console.log('no service workers: the game plays as before');
  } finally {
    await close();
    fs.rmSync(work, {recursive: true, force: true});
  }
});
