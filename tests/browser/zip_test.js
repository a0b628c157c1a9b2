// The zip for web game hosts (bash tools/web.sh zip): its layout (index.html
// at the root, the site's files, plain files only, relative addresses only,
// the same bytes when packed again), and the game from it inside another
// site's iframe, as a host shows it, where full screen is refused: the page
// says nothing and plays on.
//   node zip_test.js ZIP-FILE
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {fail, runSuite, startBrowser, openGame} = require('./harness.js');

const [zipFile] = process.argv.slice(2);
if (!zipFile) fail('usage: node zip_test.js ZIP-FILE');
const zipTool = path.join(__dirname, '..', '..', 'tools', 'zip_site.py');
const Needed = ['index.html', 'page.js', 'messages.js', 'loading.js', 'touch.js', 'style.css', 'swerve.js', 'swerve.wasm', 'swerve.data',
                'offline.js', 'service_worker.js', 'swerve.webmanifest',
                'icons/swerve-192.png', 'icons/swerve-512.png'];

// The zip's entries (name, Unix mode) by Python's zipfile, and the files
// unpacked into a folder.
function readZip(file, folder) {
  const script = 'import json, sys, zipfile\n' +
      'z = zipfile.ZipFile(sys.argv[1])\n' +
      'print(json.dumps([[i.filename, i.external_attr >> 16] for i in z.infolist()]))\n' +
      'z.extractall(sys.argv[2])\n';
  return JSON.parse(execFileSync('python3', ['-c', script, file, folder], {encoding: 'utf8'}));
}

// Addresses in the page, its style and its manifest that lead off the site
// or to the host's root.
function absoluteAddresses(folder) {
  const found = [];
  const isAbsolute = (address) => /^(\/|[a-z][a-z0-9+.-]*:)/i.test(address) && !address.startsWith('data:');
  const html = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  for (const match of html.matchAll(/\b(?:src|href)\s*=\s*["']([^"']*)["']/g))
    if (isAbsolute(match[1])) found.push(`index.html: ${match[1]}`);
  const css = fs.readFileSync(path.join(folder, 'style.css'), 'utf8');
  for (const match of css.matchAll(/url\(\s*["']?([^"')]*)/g))
    if (isAbsolute(match[1])) found.push(`style.css: ${match[1]}`);
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'swerve.webmanifest'), 'utf8'));
  for (const address of [manifest.start_url, manifest.scope, manifest.id, ...manifest.icons.map((icon) => icon.src)])
    if (isAbsolute(address)) found.push(`swerve.webmanifest: ${address}`);
  return found;
}

function checkLayout(work) {
  const folder = path.join(work, 'unpacked');
  const entries = readZip(zipFile, folder);
  const names = entries.map(([name]) => name);
  const missing = Needed.filter((name) => !names.includes(name));
  if (missing.length) fail(`the zip lacks ${missing.join(', ')} (it holds ${names.join(', ')})`);
  const bad = entries.filter(([name, mode]) => name.startsWith('/') || name.split('/').includes('..') ||
                                               (mode & 0o170000) !== 0o100000);
  if (bad.length) fail(`entries that are not plain files inside the site: ${JSON.stringify(bad)}`);
  const absolute = absoluteAddresses(folder);
  if (absolute.length) fail(`addresses that are not relative: ${absolute.join('; ')}`);
  const again = path.join(work, 'again.zip');
  execFileSync('python3', [zipTool, folder, again]);
  if (!fs.readFileSync(again).equals(fs.readFileSync(zipFile)))
    fail('packing the same site again gave a different zip');
  console.log(`zip: ${names.length} plain files, index.html at the root, relative addresses, the same bytes when packed again`);
  return folder;
}

// A host's page on another origin, showing the game in an iframe that
// allows no full screen.
function serveHostPage(gameUrl) {
  const page = `<!doctype html><title>a game host</title><h1>Games</h1>
<iframe id="game" src="${gameUrl}" width="1000" height="820"></iframe>`;
  const server = http.createServer((request, response) => {
    response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
    response.end(page);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({server, url: `http://127.0.0.1:${server.address().port}/`})));
}

async function checkInIframe(folder) {
  const {browser, url, close} = await startBrowser(folder);
  const host = await serveHostPage(url);
  try {
    const page = await openGame(browser, host.url, {serviceWorker: true});
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(host.url);
    const frame = await (await page.waitForSelector('#game')).contentFrame();
    await frame.waitForFunction(() => window.swerveProbe && window.swerveProbe.frames > 30, {timeout: 30000});
    // Focus inside the game's frame, then ask for full screen.
    await frame.click('#screen');
    const before = await frame.evaluate(() => window.swerveProbe.frames);
    await page.keyboard.press('F11');
    await frame.waitForFunction((n) => window.swerveProbe.frames > n + 50, {timeout: 10000}, before);
    const seen = await frame.evaluate(() => ({
      keyArrived: window.swerveProbe.keyFrames.some((press) => press.key === 'F11'),
      fullScreen: Boolean(document.fullscreenElement),
      message: document.getElementById('message').textContent,
    }));
    if (!seen.keyArrived) fail('F11 never reached the page in the iframe');
    if (seen.fullScreen) fail('the game went full screen in an iframe that allows none');
    if (seen.message) fail(`in the iframe, after F11, the page says "${seen.message}"`);
    if (errors.length) fail(`the page in the iframe failed: ${errors.join('; ')}`);
    console.log('iframe: the game plays in another site\'s iframe; F11 there is refused quietly and it plays on');
  } finally {
    host.server.close();
    await close();
  }
}

runSuite('zip test', {}, async () => {
  if (!fs.existsSync(zipFile)) fail(`no zip at ${zipFile}: make it with \`bash tools/web.sh zip\``);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-zip-'));
  try {
    const folder = checkLayout(work);
    await checkInIframe(folder);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
});
