// The web build in Debian's Chromium, headless: the page, the first frame,
// steering, keys after a mouse sweep, the game-over screen, quitting and
// restarting, full screen, and the page's words when it cannot run the game. Every wait is on a condition read
// back from the canvas or the page, never a fixed sleep.
//   node browser_test.js SITE-FOLDER [--screenshot FILE]
'use strict';
const {
  fail, startBrowser, openGame, WaitMs, loadReferences, look, isGameOver, isPlay,
  waitFor, waitInPage, waitForPlay, framesPass,
} = require('./harness.js');

const [site, option, screenshotFile] = process.argv.slice(2);
if (!site || (option && option !== '--screenshot')) fail('usage: node browser_test.js SITE [--screenshot FILE]');

// A run's first frame, as the game presented it: white playfield, the
// background around it, a player on the field.
async function checkFirstFrame(page, run) {
  await waitInPage(page, `run ${run + 1}'s first frame`, (n) => window.swerveProbe.firstFrames.length > n, run);
  const first = await look(page, run);
  if (first.white < 0.95) fail(`run ${run + 1}'s first frame: only ${(100 * first.white).toFixed(1)} % of the playfield is white`);
  if (first.border < 0.99) fail(`run ${run + 1}'s first frame: only ${(100 * first.border).toFixed(1)} % of the border is the background picture`);
  if (!first.player) fail(`run ${run + 1}'s first frame: no player on the playfield`);
  return first;
}

async function checkPage(page) {
  const layout = await page.evaluate(() => {
    const canvas = document.querySelector('#screen canvas');
    const box = canvas.getBoundingClientRect();
    return {
      title: document.title,
      width: box.width, height: box.height, centre: box.left + box.width / 2,
      rendering: getComputedStyle(canvas).imageRendering,
      keys: document.getElementById('keys').textContent,
      viewport: window.innerWidth,
    };
  });
  if (layout.title !== 'swerve') fail(`the page's title is "${layout.title}"`);
  if (layout.width !== 960 || layout.height !== 720) fail(`the game is shown at ${layout.width}x${layout.height}, not three times 320x240`);
  if (layout.rendering !== 'pixelated') fail(`the canvas is drawn with image-rendering ${layout.rendering}`);
  if (Math.abs(layout.centre - layout.viewport / 2) > 1) fail('the game is not centred');
  for (const word of ['Arrows', 'pause', 'Enter', 'Esc', 'F11'])
    if (!layout.keys.includes(word)) fail(`the keys line "${layout.keys}" does not mention ${word}`);

  // A smaller window gets the largest whole scale that fits it.
  await page.setViewport({width: 700, height: 600});
  await waitFor('the game shown at twice its size in a 700x600 window', () => page.evaluate(() => {
    const box = document.querySelector('#screen canvas').getBoundingClientRect();
    return box.width === 640 && box.height === 480;
  }), 5000);
  await page.setViewport({width: 1100, height: 900});
  await waitFor('the game shown at three times its size again', () => page.evaluate(() => {
    const box = document.querySelector('#screen canvas').getBoundingClientRect();
    return box.width === 960 && box.height === 720;
  }), 5000);
}

// Holding an arrow moves the player along it; after the release is read it
// stays put. An enemy may end the game meanwhile: start the next one and
// try again.
async function checkSteering(page) {
  for (let attempt = 1; attempt <= 5; ++attempt) {
    const start = (await waitForPlay(page)).player;
    const [key, step] = start.left < 110 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
    await page.keyboard.down(key);
    const held = await waitFor(`the player to move with ${key} held`, async () => {
      const seen = await look(page);
      if (isGameOver(seen)) return seen;
      return seen.player && (seen.player.left - start.left) * step >= 20 && seen;
    });
    await page.keyboard.up(key);
    if (isGameOver(held)) { await page.keyboard.press('Enter'); continue; }
    if (held.player.top !== start.top) fail(`${key} moved the player vertically: y ${start.top} -> ${held.player.top}`);

    const released = (await framesPass(page, 3)) && await look(page);
    const later = released && (await framesPass(page, 20)) && await look(page);
    if (!later || isGameOver(later) || !released.player || !later.player) { await page.keyboard.press('Enter'); continue; }
    if (later.player.left !== released.player.left || later.player.top !== released.player.top)
      fail(`the player kept moving after ${key} was released: x ${released.player.left} -> ${later.player.left}`);
    return;
  }
  fail('every steering attempt ended in a game over');
}

const canvasBox = (page) => page.evaluate(() => {
  const box = document.querySelector('#screen canvas').getBoundingClientRect();
  return {x: box.left, y: box.top, width: box.width, height: box.height};
});

// Hundreds of mouse and touch events over the game, each sent without
// waiting for the last, as a player fidgeting with the mouse makes them:
// moves, presses, drags, wheel turns, and taps and swipes on a touch
// screen; meanwhile a key the game does not use is held down and repeats.
// Returns how many mouse and touch events reached the page over the game.
async function sweepMouse(page) {
  const count = () => page.evaluate(() => {
    if (window.mouseOverGame === undefined) {
      window.mouseOverGame = 0;
      for (const type of ['mousemove', 'mousedown', 'mouseup', 'wheel', 'touchstart', 'touchmove', 'touchend']) {
        document.addEventListener(type, (event) => {
          const at = event.changedTouches ? event.changedTouches[0] : event;
          const box = document.querySelector('#screen canvas').getBoundingClientRect();
          if (at.clientX >= box.left && at.clientX < box.right &&
              at.clientY >= box.top && at.clientY < box.bottom) window.mouseOverGame += 1;
        }, true);
      }
    }
    return window.mouseOverGame;
  });
  const cdp = await page.createCDPSession();
  const touch = (type, [x, y]) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: [{x, y}]});
  const lift = () => cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  const before = await count();
  const box = await canvasBox(page);
  const at = (i) => [box.x + 10 + (i * 37) % (box.width - 20), box.y + 10 + (i * 53) % (box.height - 20)];
  const sent = [];
  for (let i = 0; i < 400; i += 4) {
    sent.push(page.keyboard.down('KeyA')); // pressed, then repeats
    sent.push(page.mouse.move(...at(i)), page.mouse.down(), page.mouse.move(...at(i + 1)),
              page.mouse.move(...at(i + 2)), page.mouse.up(), page.mouse.move(...at(i + 3)),
              page.mouse.wheel({deltaY: 50}),
              touch('touchStart', at(i + 1)), touch('touchMove', at(i + 3)), lift());
  }
  await Promise.all(sent);
  await page.keyboard.up('KeyA');
  await cdp.detach();
  return (await count()) - before;
}

// The game reads no mouse, touch or key repeat: a sweep of them over the
// game must not hold up the keys, which the game reads one a frame. An arrow pressed right after
// the sweep moves the player in one of the next two frames.
async function checkKeysAfterMouseSweep(page) {
  for (let attempt = 1; attempt <= 5; ++attempt) {
    const start = (await waitForPlay(page)).player;
    const [key, step] = start.left < 110 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
    const events = await sweepMouse(page);
    if (events < 400) fail(`only ${events} mouse and touch events reached the page over the game`);

    const presses = await page.evaluate(() => { window.swerveProbe.trail = []; return window.swerveProbe.keyFrames.length; });
    await page.keyboard.down(key);
    await waitInPage(page, `${key} to reach the page`, (n) => window.swerveProbe.keyFrames.length > n, presses);
    const pressedAt = await page.evaluate((n) => window.swerveProbe.keyFrames[n].frame, presses);
    const ran = await framesPass(page, 3);
    const seen = [];
    for (let frame = pressedAt; ran && frame <= pressedAt + 2; ++frame) seen.push(await look(page, {trail: frame}));
    await page.evaluate(() => { window.swerveProbe.trail = null; });
    if (!ran || seen.some((frame) => !frame || isGameOver(frame) || !frame.player)) {
      await page.keyboard.up(key);
      await page.keyboard.press('Enter');
      continue;
    }
    const moved = (frame) => (frame.player.left - seen[0].player.left) * step > 0;
    if (!moved(seen[1]) && !moved(seen[2])) {
      // How late the key was: for the failure's words.
      const late = await waitFor(`the player to move at last with ${key} held`, async () => {
        const now = await look(page);
        return now && (isGameOver(now) || (now.player && moved(now))) && now;
      });
      await page.keyboard.up(key);
      fail(`after ${events} mouse and touch events over the game, ${key} moved the player only ` +
           `${late.frames - pressedAt} frames after it was pressed, not within 2`);
    }
    await page.keyboard.up(key);
    return {events, frames: moved(seen[1]) ? 1 : 2};
  }
  fail('every attempt at a key after a mouse sweep ended in a game over');
}

// P pauses within two frames, and no frame runs until P again.
async function checkPause(page) {
  for (let attempt = 1; attempt <= 5; ++attempt) {
    await waitForPlay(page);
    const presses = await page.evaluate(() => window.swerveProbe.keyFrames.length);
    await page.keyboard.press('p');
    const ranOn = await framesPass(page, 3);
    if (isGameOver(await look(page))) { await page.keyboard.press('Enter'); continue; }
    if (ranOn) fail('frames ran on after P');
    const [pressedAt, pausedAt] = await page.evaluate((n) =>
      [window.swerveProbe.keyFrames[n].frame, window.swerveProbe.frames], presses);
    if (pausedAt > pressedAt + 2) fail(`P paused the game ${pausedAt - pressedAt} frames after it was pressed`);
    await page.keyboard.press('p');
    if (!(await framesPass(page, 5))) fail('P did not resume the game');
    return;
  }
  fail('every attempt at pausing ended in a game over');
}

// A gamepad in the browser's standard layout, there from the start: its
// raw button 14 (d-pad left) is the console's quit button, and must not end
// the game.
function fakeGamepad() {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0], buttons};
  navigator.getGamepads = () => [pad, null, null, null];
  window.testPad = pad;
}

async function checkPadButtonIgnored(page) {
  await waitForPlay(page);
  const press = (pressed) => page.evaluate((down) => {
    Object.assign(window.testPad.buttons[14], {pressed: down, value: down ? 1 : 0});
  }, pressed);
  await press(true);
  const ran = await framesPass(page, 5);
  await press(false);
  if (!ran || !(await framesPass(page, 5))) fail("a gamepad's raw button 14 stopped the game");
}

// The fake pad, as the browser's standard layout numbers it: buttons 12-15
// the d-pad (up, down, left, right), 8 Back, 9 Start, axes 0 and 1 the
// left stick.
const PadButton = {back: 8, start: 9, left: 14, right: 15};
const setPadButton = (page, button, down) => page.evaluate((b, d) => {
  Object.assign(window.testPad.buttons[b], {pressed: d, value: d ? 1 : 0});
}, button, down);
const setPadStick = (page, x) => page.evaluate((value) => { window.testPad.axes[0] = value; }, x);

// The pad steers: the d-pad and the stick move the player along x while
// held and stop on release; the stick inside its dead zone does nothing.
// An enemy may end the game meanwhile: then start the next one and try again.
async function checkPadSteering(page) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const start = await waitForPlay(page);
    const rightwards = start.player.left < 200;
    const ways = [
      ['d-pad', (down) => setPadButton(page, rightwards ? PadButton.right : PadButton.left, down)],
      ['stick', (down) => setPadStick(page, down ? (rightwards ? 1 : -1) : 0)],
    ];
    let gameOver = false;
    for (const [what, hold] of ways) {
      const before = await look(page);
      await hold(true);
      const moved = await waitFor(`the ${what} to move the player`, async () => {
        const seen = await look(page);
        if (isGameOver(seen)) return {hit: true};
        const dx = seen.player ? seen.player.left - before.player.left : 0;
        return (rightwards ? dx >= 3 : dx <= -3) && seen;
      });
      await hold(false);
      if (moved.hit) { gameOver = true; break; }
      if (moved.player.top !== before.player.top) fail(`the ${what} moved the player off its row`);
      await framesPass(page, 5);
      const released = await look(page);
      await framesPass(page, 20);
      const later = await look(page);
      if (isGameOver(later)) { gameOver = true; break; }
      if (later.player.left !== released.player.left) fail(`the player kept moving after the ${what} was released`);
    }
    if (gameOver) { await page.keyboard.press('Enter'); continue; }
    const still = await look(page);
    await setPadStick(page, rightwards ? 0.2 : -0.2);
    await framesPass(page, 20);
    const nudged = await look(page);
    await setPadStick(page, 0);
    if (isGameOver(nudged)) { await page.keyboard.press('Enter'); continue; }
    if (nudged.player.left !== still.player.left) fail('the stick steered from inside its dead zone');
    return;
  }
  fail('every pad steering attempt ended in a game over');
}

// A pad the browser shows only after the game started (browsers reveal a
// pad once a button on it is pressed) steers too.
async function checkPadAppearingLater(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepad);
  await page.evaluateOnNewDocument(() => {
    const pad = window.testPad;
    navigator.getGamepads = () => [null, null, null, null];
    window.connectTestPad = () => {
      navigator.getGamepads = () => [pad, null, null, null];
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    };
  });
  await page.goto(url);
  await loadReferences(page);
  const start = await waitForPlay(page);
  await page.evaluate(() => window.connectTestPad());
  const button = start.player.left < 200 ? PadButton.right : PadButton.left;
  await setPadButton(page, button, true);
  await waitFor('a pad connected during the game to steer', async () => {
    const seen = await look(page);
    return seen && seen.player && seen.player.left !== start.player.left;
  });
  await setPadButton(page, button, false);
  await page.close();
}

// The pause sign: a dark square in the middle of the playfield.
const showsPauseSign = (page) => page.evaluate(() => {
  const pixel = document.querySelector('#screen canvas').getContext('2d').getImageData(170, 90, 1, 1).data;
  return pixel[0] === 32 && pixel[1] === 32 && pixel[2] === 48;
});

// Hiding the tab, or the page losing the keyboard, pauses the game with its
// sign shown and no frames run; P (or the pad's Start) resumes it.
async function checkPauseWhenAway(page) {
  const aways = [
    ['the tab hidden', () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      document.dispatchEvent(new Event('visibilitychange'));
    }), () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => false});
      document.dispatchEvent(new Event('visibilitychange'));
    })],
    ['the page losing the keyboard', () => page.evaluate(() => window.dispatchEvent(new Event('blur'))),
     () => page.evaluate(() => window.dispatchEvent(new Event('focus')))],
  ];
  const resumes = [['P', () => page.keyboard.press('p')],
                   ["the pad's Start", async () => { await setPadButton(page, PadButton.start, true);
                                                     await framesPass(page, 0);
                                                     await setPadButton(page, PadButton.start, false); }]];
  for (let i = 0; i < aways.length; ++i) {
    const [what, leave, comeBack] = aways[i];
    const [resumeWith, resume] = resumes[i];
    await waitForPlay(page);
    await leave();
    await waitFor(`the pause sign after ${what}`, () => showsPauseSign(page));
    if (await framesPass(page, 2)) fail(`frames ran on after ${what}`);
    await comeBack();
    if (await framesPass(page, 2)) fail(`the game resumed by itself after ${what}`);
    await resume();
    if (!(await framesPass(page, 5))) fail(`${resumeWith} did not resume the game paused by ${what}`);
    if (await showsPauseSign(page)) fail(`the pause sign stayed after ${resumeWith}`);
  }
}

// The pad's Back quits, as Escape does.
async function checkPadQuit(page) {
  await waitForPlay(page);
  await setPadButton(page, PadButton.back, true);
  await waitForEnded(page);
  await setPadButton(page, PadButton.back, false);
}

// Steers into the nearest enemy until the game-over picture shows; Enter
// then starts a new game.
async function checkGameOver(page) {
  const held = new Set();
  const steer = async (wanted) => {
    for (const key of held) if (!wanted.has(key)) { await page.keyboard.up(key); held.delete(key); }
    for (const key of wanted) if (!held.has(key)) { await page.keyboard.down(key); held.add(key); }
  };
  await waitFor('a collision with an enemy', async () => {
    const seen = await look(page);
    if (isGameOver(seen)) return true;
    if (!seen || !seen.player || !seen.enemy) return false;
    const wanted = new Set();
    const cx = (seen.player.left + seen.player.right) / 2, cy = (seen.player.top + seen.player.bottom) / 2;
    if (seen.enemy.x < cx - 1) wanted.add('ArrowLeft');
    if (seen.enemy.x > cx + 1) wanted.add('ArrowRight');
    if (seen.enemy.y < cy - 1) wanted.add('ArrowUp');
    if (seen.enemy.y > cy + 1) wanted.add('ArrowDown');
    await steer(wanted);
    return false;
  }, 60000);
  await steer(new Set());
  // The game-over screen waits: no frames run until a key says what next.
  if (await framesPass(page, 1)) fail('frames ran on while the game-over picture was shown');
  if (!isGameOver(await look(page))) fail('the game-over picture did not stay on the screen');
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  if (await page.evaluate(() => !document.getElementById('restart').hidden)) fail('the run ended at the game-over screen');
  // Alt+Enter, released in either order, asks for full screen and back; its
  // Enter never reaches the game, whose game-over screen waits on.
  for (const altFirst of [false, true]) {
    const wanted = !altFirst;
    await page.keyboard.down('Alt');
    await page.keyboard.down('Enter');
    await page.keyboard.up(altFirst ? 'Alt' : 'Enter');
    await page.keyboard.up(altFirst ? 'Enter' : 'Alt');
    await waitInPage(page, `Alt+Enter to ${wanted ? 'enter' : 'leave'} full screen on the game-over screen`,
                     (full) => (document.fullscreenElement === document.getElementById('screen')) === full, wanted);
  }
  if (await framesPass(page, 1)) fail('Alt+Enter on the game-over screen started the next game');
  if (!isGameOver(await look(page))) fail('Alt+Enter on the game-over screen took the game-over picture away');
  await page.keyboard.press('Enter');
  await waitForPlay(page);
  if (await page.evaluate(() => window.swerveProbe.firstFrames.length) !== runs)
    fail('Enter on the game-over screen started a new run of the page, not the next game');
}

async function waitForEnded(page) {
  await waitInPage(page, 'the page to say the game has ended and offer a restart', () =>
    !document.getElementById('restart').hidden && /ended/.test(document.getElementById('message').textContent));
}

// Escape ends the run and the page offers another, by Enter and by its
// button; each restart is a new game from its first frame.
async function checkQuitAndRestart(page) {
  await waitForPlay(page);
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  if (await framesPass(page, 1)) fail('frames ran on after Escape');
  await page.keyboard.press('ArrowDown'); // must not scroll the page either

  await page.keyboard.press('Enter');
  await checkFirstFrame(page, runs);
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  await page.click('#restart');
  await checkFirstFrame(page, runs + 1);
  await waitForPlay(page);
}

const isFullScreen = (page) => page.evaluate(() => {
  const holder = document.getElementById('screen');
  return document.fullscreenElement === holder && holder.contains(document.querySelector('#screen canvas'));
});

async function waitForScale(page, what, width, height) {
  return waitFor(what, async () => {
    const box = await canvasBox(page);
    return box.width === width && box.height === height && box;
  }, 5000);
}

// F11 and Alt+Enter put the element holding the game in full screen and
// take it out again. In full screen the game is at the largest whole scale
// that fits the screen, no longer at most three, centred, with crisp
// pixels; neither key reaches the game, which plays on. Quitting in full
// screen leaves it, so that the page's offer to play again shows.
async function checkFullScreen(page) {
  // A window where the page shows the game at three times its size, and
  // the screen has room for four.
  await page.setViewport({width: 1400, height: 1000});
  await waitForScale(page, 'the game shown at three times its size in a 1400x1000 window', 960, 720);
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  for (const [name, press] of [['F11', () => page.keyboard.press('F11')], ['Alt+Enter', altEnter]]) {
    await waitForPlay(page);
    await press();
    await waitFor(`${name} to put the game's holder in full screen`, () => isFullScreen(page), 5000);
    const box = await waitForScale(page, `the game at four times its size in full screen after ${name}`, 1280, 960);
    if (Math.abs(box.x + box.width / 2 - 700) > 1 || Math.abs(box.y + box.height / 2 - 500) > 1)
      fail(`in full screen the game is not centred: ${JSON.stringify(box)}`);
    if (await page.evaluate(() => getComputedStyle(document.querySelector('#screen canvas')).imageRendering) !== 'pixelated')
      fail('in full screen the game is not drawn with crisp pixels');
    if (!(await framesPass(page, 5)) && !isGameOver(await look(page))) fail(`the game stopped after ${name}`);
    if (!isGameOver(await look(page))) await waitForPlay(page);
    await press();
    await waitFor(`${name} to leave full screen`, async () => !(await page.evaluate(() => document.fullscreenElement)), 5000);
    await waitForScale(page, `the game at three times its size again after ${name}`, 960, 720);
    if (isGameOver(await look(page))) await page.keyboard.press('Enter');
  }
  await waitForPlay(page);
  await page.keyboard.press('F11');
  await waitFor('F11 to put the game in full screen', () => isFullScreen(page), 5000);
  await page.keyboard.press('x');
  await waitForEnded(page);
  await waitFor('the page to leave full screen once the game has ended',
                async () => !(await page.evaluate(() => document.fullscreenElement)), 5000);
  await page.setViewport({width: 1100, height: 900});
  await page.keyboard.press('Enter');
  await waitForPlay(page);
}

// A page that cannot run the game says why, in words on the page.
async function checkFailureWords(browser, url, name, prepare, words) {
  const page = await browser.newPage();
  await prepare(page);
  await page.goto(url);
  try {
    await page.waitForFunction((expected) => {
      const message = document.getElementById('message');
      return message.className === 'failure' && expected.every((word) => message.textContent.includes(word));
    }, {timeout: WaitMs}, words);
  } catch (error) {
    const text = await page.evaluate(() => document.getElementById('message').textContent);
    fail(`${name}: the page says "${text}", not a failure naming ${words.join(', ')}`);
  }
  await page.close();
}

async function main() {
  const {browser, url, close} = await startBrowser(site);
  try {
    const page = await openGame(browser, url);
    await page.evaluateOnNewDocument(fakeGamepad);
    const requests = [];
    page.on('request', (request) => { if (/^https?:/.test(request.url())) requests.push(request.url()); });
    await page.goto(url);
    await loadReferences(page);

    await checkFirstFrame(page, 0);
    console.log('first frame: white playfield, background border, player');
    const loaded = requests.length;
    await checkPage(page);
    console.log('page: title, 3x and 2x scale, pixelated, centred, keys line');
    await checkSteering(page);
    console.log('steering: a held arrow moves the player, its release stops it');
    if (screenshotFile) {
      const box = await page.evaluate(() => {
        const top = document.querySelector('h1').getBoundingClientRect();
        const bottom = document.getElementById('keys').getBoundingClientRect();
        const screen = document.getElementById('screen').getBoundingClientRect();
        return {x: screen.left - 16, y: top.top - 8, width: screen.width + 32, height: bottom.bottom - top.top + 16};
      });
      await page.screenshot({path: screenshotFile, clip: box});
      console.log(`screenshot: ${screenshotFile}`);
    }
    const sweep = await checkKeysAfterMouseSweep(page);
    console.log(`mouse: after ${sweep.events} mouse and touch events over the game, an arrow moved the player ` +
                `in the ${sweep.frames === 1 ? 'first' : 'second'} frame after its press`);
    await checkPause(page);
    console.log('pause: P stops the frames, P again lets them run');
    await checkPadButtonIgnored(page);
    console.log("gamepad: the raw button 14 of a browser pad does not quit");
    await checkPadSteering(page);
    console.log('gamepad: the d-pad and the stick steer, with a dead zone');
    await checkPauseWhenAway(page);
    console.log('pause: a hidden tab or a lost keyboard pauses; P or Start resumes');
    await checkGameOver(page);
    console.log('game over: touching an enemy shows the picture, Alt+Enter does not start a new game, Enter does');
    await checkQuitAndRestart(page);
    console.log('quit: Escape ends the run; Enter and the button start it again');
    await checkFullScreen(page);
    console.log('full screen: F11 and Alt+Enter enter and leave it, at a whole scale, centred; X leaves it and ends the run');
    await checkPadQuit(page);
    console.log("quit: the pad's Back ends the run");

    const scrolling = await page.evaluate(() => window.swerveProbe.arrowKeys);
    if (!scrolling.length || scrolling.some((prevented) => !prevented)) fail('an arrow key was left to scroll the page');
    if (requests.length !== loaded) fail(`the page fetched again after it loaded: ${requests.slice(loaded).join(', ')}`);
    console.log('no scrolling by arrows, nothing fetched after the page loaded');
    await page.close();

    await checkPadAppearingLater(browser, url);
    console.log('gamepad: a pad the browser shows only later steers too');

    await checkFailureWords(browser, url, 'data file refused', async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => request.url().endsWith('/swerve.data') ? request.abort() : request.continue());
    }, ['swerve.data', 'could not']);
    await checkFailureWords(browser, url, 'no WebAssembly', (page) =>
      page.evaluateOnNewDocument(() => { delete window.WebAssembly; }), ['WebAssembly']);
    console.log('failures: a refused data file and a missing WebAssembly are said on the page');
  } finally {
    await close();
  }
  console.log('browser test passed');
}

main().catch((error) => fail(error.stack || String(error)));
