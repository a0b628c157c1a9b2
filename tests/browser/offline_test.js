// The site without a network, in Debian's Chromium, headless, served under
// /games/swerve/ from copies of the built site. After one visit a reload
// plays with the network off, also when the browser stopped the service
// worker meanwhile, and the cache holds every file as the build has it. A
// new build uploaded in half (a host's page for swerve.wasm) fails to
// install and keeps nothing, the old build playing offline; put right, it
// runs on the next load, all of it, and then offline too, with the old
// build's cache gone. Hosts of the test's own: one that serves files only
// by name (the folder's address 404) plays offline after one visit; one
// file failing (its connection broken, cut short, a host's page) while the
// page loads is taken from the cache, but never for another build's page;
// the same where the worker is given no resultingClientId (Safari before
// 16). A browser without service workers plays as before.
//   node offline_test.js SITE-FOLDER
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {fail, runSuite, startBrowser, openGame, writeWorker} = require('./harness.js');
const {workerBuild, siteCaches, cacheProblem, waitForCache} = require('./checks.js');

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

// The page keeps the site once the game waits for the player for the
// first time: here, paused.
async function pauseToKeepSite(page) {
  await page.keyboard.press('p');
}

// Not while the first run plays: nothing is registered or linked before the
// game first waits. Then the pause keeps it, well before the first run's
// own deadline for it (20 s of play).
async function checkKeptOnlyOnceTheGameWaits(page, expected) {
  await waitInPage(page, 'two seconds of play', () => window.swerveProbe.frames > 200);
  const early = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => ({
    registered: Boolean(registration),
    manifest: Boolean(document.querySelector('link[rel=manifest]')),
  })));
  if (early.registered || early.manifest) fail(`while the first run plays: ${JSON.stringify(early)}`);
  await pauseToKeepSite(page);
  await waitForCache(page, expected, 10000);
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

// A new build of a copy of the site: its page and script change.
function deployNewBuild(site) {
  const index = path.join(site, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<html lang="en">', '<html lang="en" data-build="new">'));
  fs.appendFileSync(path.join(site, 'page.js'), "\nwindow.swerveNewBuild = true;\n");
  writeWorker(site);
}
const isNewBuild = () => document.documentElement.dataset.build === 'new' && window.swerveNewBuild === true;
const isOldBuild = () => document.documentElement.dataset.build === undefined && !window.swerveNewBuild;

// The site's service workers as the browser reports them (CDP), by version:
// the statuses each went through; stopAll() stops them, as the browser
// does with an idle one.
async function watchWorkers(page) {
  const cdp = await page.createCDPSession();
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', ({versions: updated}) => {
    for (const {versionId, status} of updated) {
      const seen = versions.get(versionId) || [];
      if (seen[seen.length - 1] !== status) seen.push(status);
      versions.set(versionId, seen);
    }
  });
  await cdp.send('ServiceWorker.enable');
  return {
    versions,
    failedInstalls: () => [...versions.values()].filter((seen) => seen.includes('installing') &&
        seen[seen.length - 1] === 'redundant' && !seen.includes('activated')).length,
    stopAll: () => cdp.send('ServiceWorker.stopAllWorkers'),
  };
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

// A host of the test's own for the odd ones, serving a folder under
// /games/swerve/ (a host of its own is a site of its own: another port is
// another origin). What it does is set in host.rules: byNameOnly (the
// folder's address answers 404), offline (every connection breaks), and by
// file, 'drop' (the connection breaks), 'cut' (half the file, then the
// connection breaks) or 'page' (a host's HTML page, status 200).
const Base = '/games/swerve/';
const Types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
const HostPage = '<!doctype html>\n<html><head><title>Welcome</title></head><body><h1>Welcome</h1></body></html>\n';
function startHost(folder) {
  const host = {rules: {}, hits: {}};
  host.server = http.createServer((request, response) => {
    const address = new URL(request.url, 'http://host').pathname;
    const name = address.startsWith(Base) ? address.slice(Base.length) : null;
    const file = name === '' ? 'index.html' : name;
    host.hits[file] = (host.hits[file] || 0) + 1;
    const rule = host.rules[file];
    if (host.rules.offline || rule === 'drop') return request.socket.destroy();
    if (rule === 'page') {
      response.writeHead(200, {'Content-Type': 'text/html'});
      return response.end(HostPage);
    }
    let body = null;
    try {
      if (name !== null && !(name === '' && host.rules.byNameOnly)) body = fs.readFileSync(path.join(folder, file));
    } catch (error) { /* none such */ }
    if (!body) {
      response.writeHead(404, {'Content-Type': 'text/html'});
      return response.end(HostPage);
    }
    response.writeHead(200, {'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
                             'Content-Length': body.length});
    if (rule !== 'cut') return response.end(body);
    response.write(body.subarray(0, body.length >> 1), () => request.socket.destroy());
  });
  return new Promise((resolve) => host.server.listen(0, '127.0.0.1', () => {
    host.url = `http://127.0.0.1:${host.server.address().port}${Base}`;
    host.close = () => { host.server.close(); host.server.closeAllConnections(); };
    resolve(host);
  }));
}

// A copy of the built site in the test's folder.
function copySite(work, name) {
  const site = path.join(work, name);
  fs.cpSync(builtSite, site, {recursive: true});
  return site;
}

// A phone on a bad connection: the page loads, one of its files does not,
// or not whole, or a host's page comes in its place. With this build in
// the cache, the page plays from it.
const FileFailures = [
  ['swerve.wasm', 'drop'],
  ['swerve.wasm', 'cut'],
  ['swerve.wasm', 'page'],
  ['swerve.js', 'drop'],
  ['swerve.data', 'cut'],
];
async function checkFileFailures(page, host, what) {
  for (const [file, rule] of FileFailures) {
    host.rules = {[file]: rule};
    const before = host.hits[file] || 0;
    await page.reload();
    await checkPlays(page, `${what}, ${file} answered '${rule}'`);
    if ((host.hits[file] || 0) === before) fail(`${what}: ${file} was not asked of the host`);
  }
  host.rules = {};
}

// The odd hosts, each in a browser context of its own.
async function checkOddHosts(browser, work) {
  // A host that serves files only by name: its folder's address is 404.
  const byName = await startHost(copySite(work, 'by-name'));
  let context = await browser.createBrowserContext();
  try {
    byName.rules.byNameOnly = true;
    const page = await openGame(context, byName.url, {serviceWorker: true});
    await page.goto(byName.url + 'index.html');
    await checkPlays(page, 'on a host that serves files only by name');
    // Nothing pressed: a first run that never waits keeps the site after
    // 20 s of play (or at its game-over screen, if a hit comes first).
    await waitForCache(page, workerBuild(path.join(work, 'by-name')), 40000);
    byName.rules.offline = true;
    await page.setOfflineMode(true);
    await page.reload();
    await checkPlays(page, 'offline, on a host that serves files only by name');
    await page.goto(byName.url);
    await checkPlays(page, "offline, at the folder's address of a host that serves files only by name");
    await page.setOfflineMode(false);
    byName.rules = {byNameOnly: true};
    await page.goto(byName.url);
    await checkPlays(page, "online, at the folder's address the host answers 404");
    console.log("files only by name: the site is kept after one visit (20 s of play), plays offline, and its folder's address plays " +
                'from the cache, offline and where the host answers it 404');

    await checkFileFailures(page, byName, 'online');
    console.log(`one file failing (${FileFailures.map(([file, rule]) => `${file} ${rule}`).join(', ')}): ` +
                'the page loads from the network and plays, that file from the cache');

    // A newer build, which the worker does not know: its files never come
    // from the old build's cache, and its install, with swerve.wasm
    // failing, keeps nothing.
    const site = path.join(work, 'by-name');
    const old = workerBuild(site);
    const workers = await watchWorkers(page);
    deployNewBuild(site);
    byName.rules = {'swerve.wasm': 'drop'};
    await page.reload();
    await waitInPage(page, 'the new build', isNewBuild);
    await waitInPage(page, 'the new build to say that swerve.wasm did not come',
                     () => /swerve\.wasm/.test(document.getElementById('message').textContent) &&
                       document.getElementById('message').className === 'failure');
    await waitFor('the new build\'s install to fail', () => workers.failedInstalls() > 0);
    const problem = cacheProblem(await siteCaches(page), old);
    if (problem) fail(`after a failed install: ${problem}`);
    console.log("another build's page: swerve.wasm failing is said, not taken from the old build's cache; " +
                'the old cache stays as it was');
    await page.close();
  } finally {
    await context.close();
    byName.close();
  }

  // Safari before 16: the navigation has no resultingClientId.
  const site = copySite(work, 'no-client-id');
  const worker = path.join(site, 'service_worker.js');
  fs.writeFileSync(worker, "Object.defineProperty(FetchEvent.prototype, 'resultingClientId', {get: () => ''});\n" +
                   fs.readFileSync(worker, 'utf8'));
  const safari = await startHost(site);
  context = await browser.createBrowserContext();
  try {
    const page = await openGame(context, safari.url, {serviceWorker: true});
    await page.goto(safari.url);
    await checkPlays(page, 'on the first visit, with no resultingClientId');
    await page.keyboard.press('Escape'); // the end of a run keeps the site
    await waitForCache(page, workerBuild(site));
    await checkFileFailures(page, safari, 'with no resultingClientId');
    safari.rules.offline = true;
    await page.setOfflineMode(true);
    await page.reload();
    await checkPlays(page, 'offline, with no resultingClientId');
    console.log('no resultingClientId (Safari before 16): kept at the end of the first run; one file failing and ' +
                'offline, the page plays from the cache');
    await page.close();
  } finally {
    await context.close();
    safari.close();
  }
}

async function waitFor(what, check) {
  const deadline = Date.now() + WaitMs;
  while (!(await check())) {
    if (Date.now() > deadline) fail(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

runSuite('offline test', {}, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-offline-'));
  const site = copySite(work, 'site');
  const {browser, url, server, close} = await startBrowser(site);
  const port = server.address().port;
  try {
    const first = workerBuild(site);
    const page = await openGame(browser, url, {serviceWorker: true});
    await page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      if (navigator.storage && navigator.storage.persist) {
        const persist = navigator.storage.persist.bind(navigator.storage);
        navigator.storage.persist = () => { window.persistAsked += 1; return persist(); };
      }
    });
    const workers = await watchWorkers(page);
    await page.goto(url);
    await checkPlays(page, 'on the first visit');
    await checkKeptOnlyOnceTheGameWaits(page, first);
    console.log(`first visit: the game plays and, once paused, its ${Object.keys(first.files).length} files are ` +
                `kept, each as build ${first.build} has it`);
    await checkHomeScreen(page);
    await waitInPage(page, 'the page to ask for lasting storage', () => window.persistAsked === 1);
    console.log('home screen: the manifest is linked once the game plays, read without errors; installable; ' +
                'lasting storage asked for once');

    // Stopped, as the browser stops an idle worker: the next requests
    // start it again, with nothing of its memory.
    await workers.stopAll();
    await goOffline(page, server);
    await page.reload();
    await checkPlays(page, 'after a reload with no network, the worker stopped before');
    await workers.stopAll();
    const fetched = await page.evaluate(() => fetch('swerve.wasm').then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.validate(bytes), (error) => String(error)));
    if (fetched !== true) fail(`offline, after the worker was stopped again, the page's swerve.wasm: ${fetched}`);
    console.log('offline: a reload plays, with the worker stopped before; stopped again, it still gives the page its files');

    // A new build, half uploaded: its swerve.wasm is a host's page. Its
    // install fails and keeps nothing; the old build's cache stays, and
    // plays offline.
    deployNewBuild(site);
    const second = workerBuild(site);
    if (second.build === first.build) fail('a changed site kept the build name of the old one');
    const wasm = path.join(site, 'swerve.wasm'), goodWasm = fs.readFileSync(wasm);
    fs.writeFileSync(wasm, HostPage);
    await goOnline(page, server, port);
    await page.reload();
    await waitInPage(page, 'the new build, half uploaded', isNewBuild);
    await waitFor("the new build's install to fail", () => workers.failedInstalls() > 0);
    const problem = cacheProblem(await siteCaches(page), first);
    if (problem) fail(`after an install that met a host's page for swerve.wasm: ${problem}`);
    await goOffline(page, server);
    await page.reload();
    await waitInPage(page, 'the old build offline', isOldBuild);
    await checkPlays(page, 'offline, after a failed install');
    console.log("a new build with a host's page for swerve.wasm: its install fails and keeps nothing; " +
                'the old cache stays and plays offline');

    // The host put right: the next visit runs the new build, and keeps it.
    fs.writeFileSync(wasm, goodWasm);
    await goOnline(page, server, port);
    await page.reload();
    await waitInPage(page, 'the new build on the first load after it was put right', isNewBuild);
    await checkPlays(page, 'on the first load of the new build');
    await waitForCache(page, second);
    console.log(`new build: the next visit runs it (page and script), and build ${second.build} ` +
                'replaces the old cache');

    await goOffline(page, server);
    await page.reload();
    await waitInPage(page, 'the new build offline', isNewBuild);
    await checkPlays(page, 'offline, after the new build');
    console.log('offline: a reload plays the new build');
    await goOnline(page, server, port);
    await page.close();

    await checkOddHosts(browser, work);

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
