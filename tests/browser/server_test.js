// The development server (tools/serve_site.js), run as tools/web.sh runs
// it, on a small folder of its own: every request gets an answer, bad ones
// 400 or 404, nothing outside the folder comes out, and it keeps serving
// after them, and after errors in accepting connections; a base path
// given without its slashes is the same path; a missing folder and a port
// in use end it with words that say what to do. No browser needed.
//   node server_test.js
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');

const {fail, runSuite} = require('./harness.js');

const server = path.join(__dirname, '..', '..', 'tools', 'serve_site.js');
const {serveSite} = require(server);
const Base = '/games/swerve/';

// A site folder beside a secret it must never serve, and links both ways.
function makeFixture() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'swerve-server-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'img'), {recursive: true});
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>site</title>\n');
  fs.writeFileSync(path.join(site, 'img', 'ball.png'), 'png');
  fs.writeFileSync(path.join(site, 'a b.js'), 'spaced');
  fs.writeFileSync(path.join(top, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync(top, path.join(site, 'up'));
  fs.symlinkSync(path.join(site, 'index.html'), path.join(site, 'in.html'));
  return {top, site};
}

// Starts the server; resolves with the child and its output once it says
// where it serves, or once it ends.
function startServer(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [server, ...args], {stdio: ['ignore', 'pipe', 'pipe']});
    let output = '';
    const onData = (data) => {
      output += data;
      const address = /http:\/\/127\.0\.0\.1:\d+\/\S*/.exec(output);
      if (address) resolve({child, url: address[0], output});
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => resolve({child, code, output}));
  });
}

// Sends a request with the path exactly as written, unnormalised.
function request(port, rawPath, method = 'GET') {
  return new Promise((resolve, reject) => {
    const sent = http.request({host: '127.0.0.1', port, path: rawPath, method}, (response) => {
      let body = '';
      response.on('data', (data) => { body += data; });
      response.on('end', () => resolve({status: response.statusCode, body, headers: response.headers}));
    });
    sent.on('error', reject);
    sent.end();
  });
}

async function checkAnswers(site) {
  const {child, url, output} = await startServer([site, '0', Base]);
  if (!url) fail(`the server did not start: ${output}`);
  const port = Number(new URL(url).port);
  const cases = [
    // [path, status, body it must have (or not have, for secret)]
    [Base, 200, '<title>site</title>'],
    [Base + 'index.html', 200, '<title>site</title>'],
    [Base + 'img/ball.png', 200, 'png'],
    [Base + 'a%20b.js', 200, 'spaced'],
    [Base + 'in.html', 200, '<title>site</title>'], // a link inside the folder
    ['/games/swerve', 301, ''],
    [Base + '%', 400],
    [Base + '%00', 400],
    ['/%', 400],
    ['/%00', 400],
    ['//[', 400],
    [Base + '%E0%A4%A', 400],
    [Base + 'missing.js', 404],
    [Base + 'img/', 404],
    [Base + 'img', 404],
    ['/index.html', 404], // outside the base
    [Base + 'out.txt', 404], // a link to a file outside
    [Base + 'up/secret.txt', 404], // through a linked folder
    [Base + '../secret.txt', 404],
    [Base + '%2e%2e/secret.txt', 404],
    [Base + '..%2Fsecret.txt', 404],
    [Base + '..%2F..%2F..%2F..%2F..%2Fetc%2Fpasswd', 404],
  ];
  const problems = [];
  for (const [rawPath, status, body] of cases) {
    let got;
    try {
      got = await request(port, rawPath);
    } catch (error) {
      problems.push(`${rawPath}: no answer (${error.code || error.message})`);
      continue;
    }
    if (got.status !== status) problems.push(`${rawPath}: ${got.status}, not ${status}`);
    if (body && !got.body.includes(body)) problems.push(`${rawPath}: the body lacks ${JSON.stringify(body)}`);
    if (got.body.includes('secret') || got.body.includes('root:')) problems.push(`${rawPath}: a file outside the folder came out`);
  }
  const head = await request(port, Base + 'index.html', 'HEAD').catch(() => null);
  if (!head || head.status !== 200 || head.body !== '') problems.push('HEAD: no empty 200');
  const post = await request(port, Base, 'POST').catch(() => null);
  if (!post || post.status !== 405) problems.push('POST: no 405');
  // Still serving after all that.
  const after = await request(port, Base).catch(() => null);
  if (!after || after.status !== 200) problems.push('the server stopped answering after the bad requests');
  if (child.exitCode !== null) problems.push(`the server ended (exit ${child.exitCode})`);
  child.kill();
  if (problems.length) fail(`the server's answers:\n  ${problems.join('\n  ')}`);
  console.log(`ok: ${cases.length + 3} requests answered as they should be`);
}

// Ends with an error (a non-zero status) and says the words in time.
async function checkRefusal(what, args, words) {
  const timer = setTimeout(() => fail(`${what}: the server neither started nor ended`), 10000);
  const {child, url, code, output} = await startServer(args);
  clearTimeout(timer);
  if (url) {
    child.kill();
    fail(`${what}: the server started at ${url} (it said: ${output.trim()})`);
  }
  if (!code) fail(`${what}: the server ended with status ${code}`);
  for (const word of words)
    if (!output.includes(word)) fail(`${what}: its words lack ${JSON.stringify(word)}: ${output.trim()}`);
  console.log(`ok: ${what}: ${output.trim()}`);
}

// A base path without its leading or trailing slash is the same path.
async function checkBaseWithoutSlashes(site) {
  const timer = setTimeout(() => fail('with the base games/swerve the server said no address of its own'), 10000);
  const {child, url, output} = await startServer([site, '0', 'games/swerve']);
  clearTimeout(timer);
  if (!url) fail(`with the base games/swerve the server did not start: ${output}`);
  child.kill();
  const wanted = new URL(url);
  if (wanted.pathname !== Base) fail(`with the base games/swerve the server serves at ${url}`);
  console.log(`ok: the base games/swerve serves at ${url}`);
}

// Errors in accepting connections once it listens (as the system's
// EMFILE, out of file descriptors, gives): said, and it serves on, after
// the second as after the first.
async function checkAcceptErrors(site) {
  const {server: listening, url} = await serveSite(site, 0, Base);
  const said = [];
  const consoleError = console.error;
  console.error = (text) => said.push(text);
  try {
    for (let i = 0; i < 2; ++i)
      listening.emit('error', Object.assign(new Error('accept EMFILE'), {code: 'EMFILE', syscall: 'accept'}));
  } finally {
    console.error = consoleError;
  }
  const after = await request(Number(new URL(url).port), Base).catch((error) => ({status: error.code}));
  listening.close();
  if (after.status !== 200) fail(`after two accept errors the server answered ${after.status}`);
  if (said.length !== 2 || !said.every((text) => text.includes('EMFILE'))) fail(`the accept errors were said as ${JSON.stringify(said)}`);
  console.log('ok: after two accept errors (EMFILE) the server says them and serves on');
}

runSuite('development server test', {}, async () => {
  const {top, site} = makeFixture();
  try {
    await checkAnswers(site);
    await checkBaseWithoutSlashes(site);
    await checkAcceptErrors(site);
    const missing = path.join(top, 'no-such-site');
    await checkRefusal('a missing folder', [missing, '0'], [missing, 'no such folder']);
    await checkRefusal('a file for a folder', [path.join(site, 'index.html'), '0'], ['no such folder']);
    const taken = net.createServer();
    await new Promise((resolve) => taken.listen(0, '127.0.0.1', resolve));
    const port = String(taken.address().port);
    await checkRefusal('a port in use', [site, port], [port, 'in use', 'PORT=']);
    taken.close();
  } finally {
    fs.rmSync(top, {recursive: true, force: true});
  }
});
