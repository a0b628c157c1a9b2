// WebKitGTK for the browser tests: Debian's WebKitWebDriver starting
// WebKit's MiniBrowser, spoken to over WebDriver's HTTP protocol with
// node's own fetch. MiniBrowser has no headless mode: it gets an X server
// of its own (Xvfb, which picks a free display and tells us which) and a
// D-Bus session (dbus-run-session), both ended with the browser.
// startWebKit() gives a session whose page answers the few calls the
// tests make of a puppeteer page: goto, reload, evaluate, waitForFunction,
// keyboard, click, setViewport, close.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const net = require('net');

const driverPath = process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowserPath = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const StartMs = 30000;

// WebDriver's codes for the keys the tests press; other keys are their
// own character.
const KeyCodes = {
  Enter: '\uE007', Escape: '\uE00C', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015',
};
const keyValue = (key) => {
  if (KeyCodes[key]) return KeyCodes[key];
  if ([...key].length !== 1) throw new Error(`no WebDriver code for the key ${key}`);
  return key;
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The process groups started here and not yet stopped: a test that ends
// early (a failure, Ctrl-C) leaves no X server or browser behind.
const running = new Set();
process.on('exit', () => { for (const group of running) group.stop(); });
for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(1));

// Starts a program in a process group of its own, so that stop() ends it
// with everything it started.
function startGroup(command, args, options = {}) {
  const child = spawn(command, args, {detached: true, ...options});
  let output = '';
  for (const stream of [child.stdout, child.stderr]) if (stream) stream.on('data', (data) => { output += data; });
  const group = {
    child,
    output: () => output,
    stop() {
      running.delete(group);
      if (child.exitCode !== null || child.signalCode !== null) return;
      try { process.kill(-child.pid, 'SIGTERM'); } catch (error) { /* already gone */ }
    },
  };
  running.add(group);
  return group;
}

// An X server on a free display: Xvfb writes the display's number to the
// descriptor -displayfd names once it accepts clients.
async function startXvfb() {
  const xvfb = startGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                          {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), StartMs);
    xvfb.child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) { clearTimeout(timer); resolve(`:${text.trim()}`); }
    });
    xvfb.child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`Xvfb ended (${code}): ${xvfb.output()}`)); });
  });
  return {...xvfb, display};
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : {'Content-Type': 'application/json'},
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok || (answer.value && answer.value.error))
    throw new Error(`WebDriver ${method} ${path}: ${answer.value ? `${answer.value.error}: ${answer.value.message}` : response.status}`);
  return answer.value;
}

// A page of the session: MiniBrowser's one window.
function webKitPage(call) {
  const perform = (actions) => call('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  const page = {
    async goto(url) { await call('POST', '/url', {url}); },
    async reload() { await call('POST', '/refresh', {}); },
    // Runs fn(...args) in the page and gives its result, a promise's once
    // it settles; an error thrown there is thrown here. The result comes
    // back as JSON text of the page's own making: given the plain object
    // itself, WebKitWebDriver once answered "Could not parse script result".
    async evaluate(fn, ...args) {
      const script = `const done = arguments[arguments.length - 1];
        const args = Array.prototype.slice.call(arguments, 0, -1);
        Promise.resolve().then(() => (${fn}).apply(null, args)).then(
          (value) => done(JSON.stringify({value: value === undefined ? null : value})),
          (error) => done(JSON.stringify({error: String(error && error.stack || error)})));`;
      const result = JSON.parse(await call('POST', '/execute/async', {script, args}));
      if (result.error) throw new Error(`in the page: ${result.error}`);
      return result.value;
    },
    async waitForFunction(fn, {timeout = 30000, polling = 20} = {}, ...args) {
      const deadline = Date.now() + timeout;
      for (;;) {
        if (await page.evaluate(fn, ...args)) return;
        if (Date.now() > deadline) throw new Error(`waitForFunction timed out after ${timeout} ms`);
        await new Promise((resolve) => setTimeout(resolve, polling));
      }
    },
    keyboard: {
      down: (key) => perform([{type: 'keyDown', value: keyValue(key)}]),
      up: (key) => perform([{type: 'keyUp', value: keyValue(key)}]),
      press: (key) => perform([{type: 'keyDown', value: keyValue(key)}, {type: 'keyUp', value: keyValue(key)}]),
    },
    async click(selector) {
      const element = await call('POST', '/element', {using: 'css selector', value: selector});
      await call('POST', `/element/${Object.values(element)[0]}/click`, {});
    },
    // The window's size; the page's own size follows from it.
    async setViewport({width, height}) { await call('POST', '/window/rect', {width, height}); },
    async close() {},
  };
  return page;
}

// WebKitWebDriver in a D-Bus session of its own, on a free port, once it
// answers. The port is free when chosen; should another program take it
// before the driver does, the driver ends, and another port is tried.
async function startDriver(display) {
  for (let attempt = 1; ; ++attempt) {
    const port = await freePort();
    const driver = {port, ...startGroup('dbus-run-session', ['--', driverPath, '--host=127.0.0.1', `--port=${port}`],
                                       {stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, DISPLAY: display}})};
    const deadline = Date.now() + StartMs;
    for (;;) {
      const status = await request(`http://127.0.0.1:${port}`, 'GET', '/status').catch(() => null);
      if (status && status.ready) return driver;
      if (driver.child.exitCode !== null || Date.now() > deadline) break;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    driver.stop();
    if (attempt === 3) throw new Error(`WebKitWebDriver did not start: ${driver.output()}`);
  }
}

// Starts the X server, the D-Bus session, WebKitWebDriver and a session in
// MiniBrowser. close() ends them all.
async function startWebKit() {
  for (const [what, file] of [['WebKitWebDriver', driverPath], ['MiniBrowser', miniBrowserPath]])
    if (!fs.existsSync(file)) throw new Error(`${what} is missing (${file}): install Debian's webkit2gtk-driver (tools/install-deps.sh browser)`);
  const xvfb = await startXvfb();
  let driver = null, session = null;
  const base = () => `http://127.0.0.1:${driver.port}`;
  const close = async () => {
    if (session) await request(base(), 'DELETE', `/session/${session}`).catch(() => {});
    if (driver) driver.stop();
    xvfb.stop();
  };
  try {
    driver = await startDriver(xvfb.display);
    const created = await request(base(), 'POST', '/session', {capabilities: {alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: miniBrowserPath, args: ['--automation']},
    }}});
    session = created.sessionId;
    const call = (method, path, body) => request(base(), method, `/session/${session}${path}`, body);
    await call('POST', '/timeouts', {script: 60000, pageLoad: 60000});
    return {page: webKitPage(call), version: created.capabilities.browserVersion, close};
  } catch (error) {
    await close();
    throw error;
  }
}

module.exports = {startWebKit};
