// The web build in Debian's Chromium, headless: the page, its icon and
// tags, the first frame, steering, keys after a mouse sweep, the game-over
// screen, quitting and restarting, the end of a run's words and buttons,
// the back/forward cache, full screen, pads that must hold no key up, the first keys
// of a run, the page's words when it cannot run the game (a file missing,
// damaged, a host's page in its place, a security policy against it), and
// what it plays on without (another script's errors, touch.js). Every wait
// is on a condition read back from the canvas or the page, never a fixed
// sleep, but where the time is what is tested (Escape 20 ms after Enter,
// words that stay).
//   node browser_test.js SITE-FOLDER [--screenshot FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const {
  fail, runSuite, openGame, serveChangedSite, WaitMs, loadReferences, look, isGameOver, isPlay,
  waitFor, waitInPage, waitForPlay, framesPass, GameOverMeanwhile, retryAfterGameOver,
} = require('./harness.js');
const {
  checkFirstFrame, checkSteering, checkPause, waitForEnded, checkQuitAndRestart, checkPictureDecoderPixels,
} = require('./checks.js');

const {
  checkSharedGameReplays, checkKeptReplays, checkDamagedLinks, checkKeptBest, checkRefusedStorage,
  playScriptedGame,
} = require('./replay_checks.js');
const {checkPictureAndClip, checkDownloads, stubFileSharing} = require('./clip_checks.js');

const [site, option, screenshotFile] = process.argv.slice(2);
if (!site || (option && option !== '--screenshot')) fail('usage: node browser_test.js SITE [--screenshot FILE]');

// Replays and the kept best (replay_checks.js), each profile a browser
// context of its own, with storage of its own.
async function checkReplays(browser, url) {
  const contexts = [];
  const newProfile = async (beforeScripts) => {
    const context = await browser.createBrowserContext();
    contexts.push(context);
    const page = await openGame(context, url);
    if (beforeScripts) await page.evaluateOnNewDocument(beforeScripts);
    return page;
  };
  try {
    const shared = await checkSharedGameReplays({newProfile, url});
    console.log(`replays: a scripted game (pick-ups, diagonals, a pause, full screen, a focus loss) of ${shared.score} ` +
                `points, shared and opened in a fresh profile: the same ${shared.frames} frames and score ` +
                `(a link of ${shared.fragment.length} characters)`);
    const page = await newProfile();
    console.log(`replays: the kept games: ${await checkKeptReplays({page, url, sameFrames: true})}`);
    console.log(`replays: ${await checkDamagedLinks({page, url})}`);
    console.log(`best: ${await checkKeptBest({newProfile, url})}`);
    console.log(`best: ${await checkRefusedStorage({newProfile, url})}`);
  } finally {
    for (const context of contexts) await context.close();
  }
}

// The picture and the clip (clip_checks.js) of a kept game, shared as
// files and downloaded; and from the game-over screen of a game of play.
async function checkPicturesAndClips(browser, url) {
  const fixtures = JSON.parse(fs.readFileSync(path.join(__dirname, 'replays.json'), 'utf8')).games;
  const game = {fragment: fixtures[0].link.replace(/^#/, ''), score: fixtures[0].score};
  const lines = [];
  const context = await browser.createBrowserContext();
  try {
    const made = await checkPictureAndClip(await openGame(context, url), url, game);
    lines.push(`a kept game of ${made.frames} frames: the picture 960x720, each 3x3 block the hit's frame ` +
               `(${made.picture.tookMs} ms); the clip ${made.clip.frames} frames of 640x480, 20 ms, looping, ` +
               `${(made.clip.file.size / 1e6).toFixed(2)} MB in ${made.clip.tookMs} ms, ` +
               (made.clip.pixels ? `${made.clip.pixels.exact} pixels the replay's colour and ${made.clip.pixels.close} ` +
                                   'its nearest in the palette' : 'frames not decoded (no ImageDecoder)') +
               `; the page drew every ${made.clip.longestGapMs.toFixed(0)} ms or sooner while it was made`);
  } finally {
    await context.close();
  }
  const names = await checkDownloads(browser, url, game);
  lines.push(`without sharing of files, downloaded as ${names.join(' and ')}`);

  // On the game-over screen of a game of play, the picture is of that game.
  const player = await browser.createBrowserContext();
  try {
    const page = await openGame(player, url);
    await page.evaluateOnNewDocument(stubFileSharing);
    await page.goto(url);
    await playScriptedGame(page, {fullScreen: false, focusLoss: false});
    await waitInPage(page, 'the two buttons on the game-over screen', () =>
      !document.getElementById('save-picture').hidden && !document.getElementById('save-clip').hidden);
    await page.click('#save-picture');
    await waitInPage(page, 'the game-over screen\'s picture', () => window.sharedFiles.length > 0);
    const name = await page.evaluate(() => window.sharedFiles[0].name);
    if (!/^swerve-\d+-points?\.png$/.test(name)) fail(`the game-over screen's picture is named ${name}`);
    lines.push(`on the game-over screen of a game of play: ${name}`);
  } finally {
    await player.close();
  }
  return lines;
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

// Holds a key down (hold) and reads the probe's trail: the frame running
// when the key reached the page and the two after it. Returns in which of
// the two the player moved as `moved(before, after)` says (1 or 2), or
// null when the game was over meanwhile (the caller then starts the next
// game and tries again); fails, saying how late, when it took longer.
async function framesUntilMoved(page, {what, hold, release, moved}) {
  const presses = await page.evaluate(() => { window.swerveProbe.trail = []; return window.swerveProbe.keyFrames.length; });
  await hold();
  await waitInPage(page, `${what} to reach the page`, (n) => window.swerveProbe.keyFrames.length > n, presses);
  const pressedAt = await page.evaluate((n) => window.swerveProbe.keyFrames[n].frame, presses);
  const ran = await framesPass(page, 3);
  const seen = [];
  for (let frame = pressedAt; ran && frame <= pressedAt + 2; ++frame) seen.push(await look(page, {trail: frame}));
  await page.evaluate(() => { window.swerveProbe.trail = null; });
  if (!ran || seen.some((frame) => !frame || isGameOver(frame) || !frame.player)) {
    await release();
    return null;
  }
  const movedIn = (frame) => moved(seen[0].player, frame.player);
  if (!movedIn(seen[1]) && !movedIn(seen[2])) {
    // How late the key was: for the failure's words.
    const late = await waitFor(`the player to move at last (${what})`, async () => {
      const now = await look(page);
      return now && (isGameOver(now) || (now.player && movedIn(now))) && now;
    });
    await release();
    fail(`${what} moved the player only ${late.frames - pressedAt} frames after it was pressed, not within 2`);
  }
  await release();
  return movedIn(seen[1]) ? 1 : 2;
}

// An arrow along x, away from the nearer side, held by framesUntilMoved.
function arrowAwayFromSide(page, player, what) {
  const [key, step] = player.left < 110 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
  return {
    what: `${what}${key}`,
    hold: () => page.keyboard.down(key),
    release: () => page.keyboard.up(key),
    moved: (before, after) => (after.left - before.left) * step > 0,
  };
}

// The game reads no mouse, touch or key repeat: a sweep of them over the
// game must not hold up the keys, which the game reads one a frame. An arrow pressed right after
// the sweep moves the player in one of the next two frames.
async function checkKeysAfterMouseSweep(page) {
  return retryAfterGameOver(page, 'a key after a mouse sweep', async () => {
    const start = (await waitForPlay(page)).player;
    const events = await sweepMouse(page);
    if (events < 400) fail(`only ${events} mouse and touch events reached the page over the game`);
    const frames = await framesUntilMoved(page,
        arrowAwayFromSide(page, start, `after ${events} mouse and touch events over the game, `));
    return frames ? {events, frames} : GameOverMeanwhile;
  });
}

// A gamepad as the browser shows it, there from the start (the standard
// layout unless `mapping` says otherwise): window.testPad. Its axes are a
// plain array, or while window.padAxes is set, what that gives at each
// read for the frames of play counted so far (window.swerveProbe.frames),
// as a real pad's noise changes between reads. The page reads the pads
// from window.testPads.
function fakeGamepad(mapping = 'standard') {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const stillAxes = [0, 0, 0, 0];
  const pad = {id: 'test pad', index: 0, connected: true, mapping, timestamp: 0, buttons};
  Object.defineProperty(pad, 'axes', {
    enumerable: true,
    get: () => (window.padAxes ? window.padAxes(window.swerveProbe.frames) : stillAxes),
  });
  window.testPad = pad;
  window.testPads = [pad, null, null, null];
  navigator.getGamepads = () => window.testPads;
}

// Its raw button 14 (d-pad left) is the console's quit button, and must
// not end the game.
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
  await retryAfterGameOver(page, 'pad steering', async () => {
    const start = await waitForPlay(page);
    const rightwards = start.player.left < 200;
    const ways = [
      ['d-pad', (down) => setPadButton(page, rightwards ? PadButton.right : PadButton.left, down)],
      ['stick', (down) => setPadStick(page, down ? (rightwards ? 1 : -1) : 0)],
    ];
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
      if (moved.hit) return GameOverMeanwhile;
      if (moved.player.top !== before.player.top) fail(`the ${what} moved the player off its row`);
      await framesPass(page, 5);
      const released = await look(page);
      await framesPass(page, 20);
      const later = await look(page);
      if (isGameOver(later)) return GameOverMeanwhile;
      if (later.player.left !== released.player.left) fail(`the player kept moving after the ${what} was released`);
    }
    const still = await look(page);
    await setPadStick(page, rightwards ? 0.2 : -0.2);
    await framesPass(page, 20);
    const nudged = await look(page);
    await setPadStick(page, 0);
    if (isGameOver(nudged)) return GameOverMeanwhile;
    if (nudged.player.left !== still.player.left) fail('the stick steered from inside its dead zone');
  });
}

// A pad the browser shows only after the game started (browsers reveal a
// pad once a button on it is pressed) steers too.
async function checkPadAppearingLater(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepad);
  await page.evaluateOnNewDocument(() => {
    const pad = window.testPad;
    window.testPads = [null, null, null, null];
    window.connectTestPad = () => {
      window.testPads = [pad, null, null, null];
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
  // While paused the game looks at the pad every 10 ms: a press shorter
  // than that can fall between two looks, as a button read by polling is
  // meant to. Start is held until the game runs frames again.
  const holdStartUntilResumed = async () => {
    const frames = await page.evaluate(() => window.swerveProbe.frames);
    await setPadButton(page, PadButton.start, true);
    await waitInPage(page, "the game to resume while the pad's Start is held",
                     (n) => window.swerveProbe.frames > n, frames);
    await setPadButton(page, PadButton.start, false);
  };
  const resumes = [['P', () => page.keyboard.press('p')], ["the pad's Start", holdStartUntilResumed]];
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

// The pad's Back quits, as Escape does; on the page after the run, Start
// begins the next, and the page says so while a pad is there.
async function checkPadQuitAndPlayAgain(page) {
  await waitForPlay(page);
  await setPadButton(page, PadButton.back, true);
  await waitForEnded(page);
  await setPadButton(page, PadButton.back, false);
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  if (!said.includes('Start')) fail(`with a pad connected, the ended page says "${said}", not that Start plays again`);
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  await setPadButton(page, PadButton.start, true);
  await checkFirstFrame(page, runs);
  await setPadButton(page, PadButton.start, false);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
}

// ---- Pads that come and go ----

// Standard pads as the browser shows them, by slot (ids[slot] names the pad,
// null leaves the slot empty): window.testPads is what
// navigator.getGamepads() returns. plugTestPad and unplugTestPad do what
// the browser does when a pad comes or goes: the slot fills or reads null,
// and an event says so.
function fakeGamepads(ids) {
  const makePad = (id, index) => ({
    id, index, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
  });
  const announce = (type, pad) => {
    const event = new Event(type);
    event.gamepad = pad;
    window.dispatchEvent(event);
  };
  window.testPads = ids.map((id, slot) => id && makePad(id, slot));
  navigator.getGamepads = () => window.testPads;
  window.plugTestPad = (slot, id) => {
    window.testPads[slot] = makePad(id, slot);
    announce('gamepadconnected', window.testPads[slot]);
  };
  window.unplugTestPad = (slot) => {
    const pad = window.testPads[slot];
    window.testPads[slot] = null;
    pad.connected = false;
    announce('gamepaddisconnected', pad);
  };
}

async function openWithPads(browser, url, ids) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepads, ids);
  await page.goto(url);
  await loadReferences(page);
  return page;
}

// The d-pad of the pad in `slot` held toward the far side: true once the
// player moves that way, false if it has not within 30 frames.
async function padInSlotSteers(page, slot) {
  const start = await waitForPlay(page);
  const [button, step] = start.player.left < 200 ? [PadButton.right, 1] : [PadButton.left, -1];
  const press = (down) => page.evaluate((s, b, d) => {
    Object.assign(window.testPads[s].buttons[b], {pressed: d, value: d ? 1 : 0});
  }, slot, button, down);
  await press(true);
  const target = (await page.evaluate(() => window.swerveProbe.frames)) + 30;
  let moved = false;
  while (!moved && await page.evaluate(() => window.swerveProbe.frames) < target) {
    const seen = await look(page);
    if (isGameOver(seen)) break;
    moved = !!seen.player && (seen.player.left - start.player.left) * step >= 3;
  }
  await press(false);
  return moved;
}

// Whichever slot the browser gives it, the pad in the player's hand steers.
const PadSlots = [
  ['the only pad, in slot 1 from the start', [null, 'pad B'], async () => {}, 1],
  ['the only pad, shown in slot 1 during the game', [null, null],
   (page) => page.evaluate(() => window.plugTestPad(1, 'pad B')), 1],
  ['the second of two pads, once the first is asleep', ['pad A', 'pad B'],
   (page) => page.evaluate(() => window.unplugTestPad(0)), 1],
  ['the second of two pads, both awake', ['pad A', 'pad B'], async () => {}, 1],
  ['the first of two pads, used after the second', ['pad A', 'pad B'],
   async (page) => { if (!(await padInSlotSteers(page, 1))) fail('the second of two pads did not steer'); }, 0],
];
async function checkPadSlots(browser, url) {
  for (const [what, ids, change, slot] of PadSlots) {
    const page = await openWithPads(browser, url, ids);
    await waitForPlay(page);
    await change(page);
    let steered = false;
    for (let attempt = 0; attempt < 3 && !steered; ++attempt) {
      steered = await padInSlotSteers(page, slot);
      if (!steered && isGameOver(await look(page))) await page.keyboard.press('Enter');
      else if (!steered) break;
    }
    if (!steered) fail(`${what}: its d-pad did not steer`);
    await page.close();
  }
}

// A pad unplugged while its stick steers lets go: the player stops, and a
// key pressed and released meanwhile leaves it still; a pad that comes
// back centred moves nothing.
async function checkPadUnpluggedMidSteer(browser, url) {
  const page = await openWithPads(browser, url, ['pad A']);
  const stillFor = async (what, frames) => {
    const before = await look(page);
    await framesPass(page, frames);
    const after = await look(page);
    if (isGameOver(after)) return GameOverMeanwhile;
    if (after.player.left !== before.player.left || after.player.top !== before.player.top)
      fail(`the player moved ${what}`);
    return true;
  };
  await retryAfterGameOver(page, 'unplugging a pad while it steers', async () => {
    const start = await waitForPlay(page);
    const [value, away] = start.player.left < 200 ? [1, 'ArrowLeft'] : [-1, 'ArrowRight'];
    await page.evaluate((x) => { window.testPads[0].axes[0] = x; }, value);
    const moved = await waitFor('the stick to move the player', async () => {
      const seen = await look(page);
      if (isGameOver(seen)) return {hit: true};
      return seen.player && (seen.player.left - start.player.left) * value >= 3 && seen;
    });
    if (moved.hit) return GameOverMeanwhile;
    await page.evaluate(() => window.unplugTestPad(0));
    await framesPass(page, 2);
    if (await stillFor('on after its pad went away while steering', 20) === GameOverMeanwhile) return GameOverMeanwhile;
    await page.keyboard.down(away);
    await framesPass(page, 3);
    await page.keyboard.up(away);
    await framesPass(page, 2);
    if (await stillFor('on after a key was pressed and released, its pad gone', 20) === GameOverMeanwhile)
      return GameOverMeanwhile;
    await page.evaluate(() => window.plugTestPad(0, 'pad A'));
    await framesPass(page, 2);
    return stillFor('when its pad came back centred', 20);
  });
  await page.close();
}

// While the game plays, the page holds a screen wake lock; it lets it go
// on pause and at the end of the run, and takes it again on resuming.
function spyOnWakeLock() {
  window.wakeLockHeld = 0;
  Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {
    request: (type) => {
      if (type !== 'screen') return Promise.reject(new Error(`asked for a ${type} lock`));
      window.wakeLockHeld += 1;
      const listeners = [];
      return Promise.resolve({
        type, released: false,
        addEventListener: (name, listener) => { if (name === 'release') listeners.push(listener); },
        release() {
          if (!this.released) { this.released = true; window.wakeLockHeld -= 1; listeners.forEach((l) => l()); }
          return Promise.resolve();
        },
      });
    },
  }});
}
async function checkWakeLock(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(spyOnWakeLock);
  await page.goto(url);
  await loadReferences(page);
  await waitForPlay(page);
  const held = (n, what) => waitInPage(page, what, (count) => window.wakeLockHeld === count, n);
  await held(1, 'a wake lock while the game plays');
  await page.keyboard.press('p');
  await held(0, 'the wake lock let go on pause');
  await page.keyboard.press('p');
  await held(1, 'the wake lock taken again on resuming');
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  await held(0, 'the wake lock let go at the end of the run');
  await page.close();
}

// An arrow held while the page loses the keyboard steers again once it is
// back: its next repeat is a press for the game, which let go of it.
async function checkHeldKeyAfterFocusLoss(browser, url) {
  const page = await openGame(browser, url);
  await page.goto(url);
  await loadReferences(page);
  await retryAfterGameOver(page, 'an arrow held through a lost keyboard', async () => {
    const start = await waitForPlay(page);
    const [key, step] = start.player.left < 200 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
    await page.keyboard.down(key);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitFor('the pause sign after the page lost the keyboard', () => showsPauseSign(page));
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.keyboard.press('p');
    await framesPass(page, 3);
    const resumed = await look(page);
    if (isGameOver(resumed)) { await page.keyboard.up(key); return GameOverMeanwhile; }
    await page.keyboard.down(key); // the held key's repeat
    const moved = await waitFor('the held arrow to steer again', async () => {
      const seen = await look(page);
      if (isGameOver(seen)) return {hit: true};
      return seen.player && (seen.player.left - resumed.player.left) * step >= 3 && seen;
    });
    await page.keyboard.up(key);
    return moved.hit ? GameOverMeanwhile : moved;
  });
  await page.close();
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

// The end of a run keeps the game at its size and place, in a window where
// the words and Play again below the game would have made it smaller: they
// show over the game's playfield, clear of its score panel (its left 85 of
// 320 pixels), in view, and so does the next run.
async function checkRunEndKeepsGameSize(page) {
  await page.setViewport({width: 1280, height: 860});
  const playing = await waitForScale(page, 'the game at three times its size in a 1280x860 window', 960, 720);
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  const game = await canvasBox(page);
  if (JSON.stringify(game) !== JSON.stringify(playing))
    fail(`the end of a run changed the game from ${JSON.stringify(playing)} to ${JSON.stringify(game)}`);
  const over = (id) => page.evaluate((id, game) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return box.width > 0 && box.left >= game.x + game.width * 85 / 320 && box.right <= game.x + game.width &&
        box.top >= game.y && box.bottom <= game.y + game.height;
  }, id, game);
  for (const [what, id] of [['the words', 'message'], ['Play again', 'restart']])
    if (!(await over(id))) fail(`at the end of a run ${what} are not shown over the playfield`);
  await page.keyboard.press('Enter');
  await waitForPlay(page);
  const next = await canvasBox(page);
  if (JSON.stringify(next) !== JSON.stringify(playing))
    fail(`the next run changed the game from ${JSON.stringify(playing)} to ${JSON.stringify(next)}`);
  await page.setViewport({width: 1100, height: 900});
  await waitForScale(page, 'the game at three times its size again in a 1100x900 window', 960, 720);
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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Escape ends the run in the frame after its press or the one after that.
async function checkEscapeEndsRunAtOnce(page, what) {
  const presses = await page.evaluate(() => window.swerveProbe.keyFrames.length);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  const [pressedAt, endedAt] = await page.evaluate((n) =>
    [window.swerveProbe.keyFrames[n].frame, window.swerveProbe.frames], presses);
  if (endedAt > pressedAt + 2) fail(`${what}, Escape ended the run ${endedAt - pressedAt} frames after its press`);
}

// What a pad's axes do meanwhile, for how many frames of play, as
// functions of the frame counted from the motion's first read: a stick at
// rest, trembling well inside its dead zone; axes that read NaN; a stick
// turned in circles, 14 turns of 36 frames, clockwise from the right.
const StickMotions = [
  ['a stick trembling inside its dead zone', 1000,
   () => [0, 1, 2, 3].map(() => (Math.random() < 0.5 ? -0.004 : 0.004))],
  ['axes reading NaN', 300, () => [NaN, NaN, NaN, NaN]],
  ['a stick turned in circles', 14 * 36, (frame) => [Math.cos(frame * Math.PI / 18), Math.sin(frame * Math.PI / 18), 0, 0]],
];

// Emscripten's SDL queues an event for each change of an axis's value and
// the game reads one event a frame: whatever the axes did, an arrow then
// moves the player within two frames and Escape ends the run at once.
// Each motion starts on a fresh run, so in the fixed seed's first game:
// the player at (106,40) on the playfield, the one enemy running along
// rows 20 to 27 above it, the target far below. Left alone the player is
// never hit. The circling is counted in frames, not time: the game reads
// the pad once a frame, so every attempt steers the player along the same
// closed loop, at most 13 pixels down and 7 to either side of its start,
// never up, and back; it never reaches the enemy's rows or the target. A
// game over here is a fault (a direction change lost or late drifts the
// player off that loop), not bad luck.
async function checkStickNeverHoldsKeysUp(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepad);
  await page.goto(url);
  await loadReferences(page);
  for (const [what, frames, axes] of StickMotions) {
    await waitForPlay(page);
    // The motion, then the stick at rest, from window.stickAtRestFrom on.
    await page.evaluate(`window.padAxes = ((axes, frames) => {
      let first = null;
      return (frame) => {
        if (first === null) first = frame;
        if (frame - first < frames) return axes(frame - first);
        if (window.stickAtRestFrom === undefined) window.stickAtRestFrom = frame;
        return [0, 0, 0, 0];
      };
    })(${axes}, ${frames})`);
    // Until the stick back at rest has been read and five frames more have
    // run; a game that stops running frames meanwhile may have ended.
    let last = -1;
    await waitFor(`${frames} frames of ${what}`, async () => {
      const [now, done] = await page.evaluate(() => {
        const frame = window.swerveProbe.frames, restFrom = window.stickAtRestFrom;
        return [frame, restFrom !== undefined && frame >= restFrom + 5];
      });
      if (now === last && isGameOver(await look(page))) fail(`the game ended during ${what}`);
      last = now;
      return done;
    }, WaitMs + frames * 30);
    await page.evaluate(() => { window.padAxes = null; delete window.stickAtRestFrom; });
    const now = await look(page);
    const moved = isPlay(now) && await framesUntilMoved(page,
        arrowAwayFromSide(page, now.player, `after ${what} for ${frames} frames, `));
    if (!moved) fail(`the game ended after ${what}`);
    await checkEscapeEndsRunAtOnce(page, `after ${what}`);
    await page.keyboard.press('Enter'); // a fresh run
  }
  await page.close();
}

// A pad without the browser's standard layout: what its buttons mean is
// unknown, so none acts (in the standard layout 8 would be Back, 9 Start,
// 12 to 15 the d-pad), and its first two axes steer, while its others,
// however they move, keep nothing waiting.
async function checkPadWithoutStandardLayout(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepad, '');
  await page.goto(url);
  await loadReferences(page);
  const start = (await waitForPlay(page)).player;
  const pressAll = (down) => page.evaluate((d) => window.testPad.buttons.forEach((button) =>
    Object.assign(button, {pressed: d, touched: d, value: d ? 1 : 0})), down);
  await pressAll(true);
  const ran = await framesPass(page, 20);
  const held = await look(page);
  await pressAll(false);
  if (!ran) fail('the buttons of a pad without the standard layout paused or ended the game');
  if (held.player.left !== start.left || held.player.top !== start.top)
    fail('the buttons of a pad without the standard layout steered');

  const step = start.left < 200 ? 1 : -1;
  await page.evaluate(`window.padAxes = () => [${step}, 0, Math.random() * 2 - 1, Math.random() * 2 - 1]`);
  const moved = await waitFor('the first axis of a pad without the standard layout to steer', async () => {
    const seen = await look(page);
    return seen && seen.player && (seen.player.left - start.left) * step >= 5 && seen;
  });
  await page.evaluate(() => { window.padAxes = null; });
  if (moved.player.top !== start.top) fail('the first axis of a pad without the standard layout moved the player off its row');
  await framesPass(page, 5);
  const frames = await framesUntilMoved(page,
      arrowAwayFromSide(page, (await look(page)).player, 'after its third and fourth axes moved at random, '));
  if (!frames) fail('the game ended while a pad without the standard layout steered');
  await page.close();
}

// With NumLock off the keypad's keys arrive as Home, PageUp, End and
// PageDown, their codes still Numpad7, 9, 1 and 3: each steers its
// diagonal, as on the desktop. [code, key, keyCode, x, y]
const KeypadDiagonals = [
  ['Numpad3', 'PageDown', 34, 1, 1],
  ['Numpad7', 'Home', 36, -1, -1],
  ['Numpad9', 'PageUp', 33, 1, -1],
  ['Numpad1', 'End', 35, -1, 1],
];
async function checkKeypadWithoutNumLock(page) {
  const cdp = await page.createCDPSession();
  const send = (type, [code, key, keyCode]) => cdp.send('Input.dispatchKeyEvent',
      {type, code, key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, location: 3});
  for (const diagonal of KeypadDiagonals) {
    await retryAfterGameOver(page, diagonal[1], async () => {
      const before = (await waitForPlay(page)).player;
      await send('rawKeyDown', diagonal);
      await framesPass(page, 12);
      await send('keyUp', diagonal);
      const after = await look(page);
      if (!isPlay(after)) return GameOverMeanwhile;
      const way = [Math.sign(after.player.left - before.left), Math.sign(after.player.top - before.top)];
      if (way[0] !== diagonal[3] || way[1] !== diagonal[4])
        fail(`keypad ${diagonal[1]} (code ${diagonal[0]}) moved the player by ${way}, not ${diagonal.slice(3)}`);
    });
  }
  await cdp.detach();
}

// A change of device pixels per CSS pixel without a resize (the browser's
// zoom, a window moved to another monitor) keeps a whole number of device
// pixels per game pixel. Chromium's emulation changes the ratio without
// telling the page's media queries, which a real change does; a switch of
// the emulated media type between two names for the screen makes it
// evaluate them again, as a real change would.
async function checkPixelRatioChange(page) {
  const cdp = await page.createCDPSession();
  let media = 'screen';
  for (const ratio of [1.5, 1.25, 2, 1]) {
    await cdp.send('Emulation.setDeviceMetricsOverride', {width: 1100, height: 900, deviceScaleFactor: ratio, mobile: false});
    media = media ? '' : 'screen';
    await cdp.send('Emulation.setEmulatedMedia', {media});
    await waitFor(`a whole scale at ${ratio} device pixels per CSS pixel`, () => page.evaluate((wanted) => {
      const scale = document.querySelector('#screen canvas').getBoundingClientRect().width * devicePixelRatio / 320;
      return devicePixelRatio === wanted && Math.abs(scale - Math.round(scale)) < 0.01;
    }, ratio), 5000);
  }
  await cdp.detach();
  await page.setViewport({width: 1100, height: 900});
}

// Runs in the page before its own scripts: records each request to pass
// Escape to the page, and whether the page was in full screen then.
function spyOnKeyboardLock() {
  window.keyboardLocks = [];
  if (!navigator.keyboard || !navigator.keyboard.lock) return;
  const lock = navigator.keyboard.lock.bind(navigator.keyboard);
  navigator.keyboard.lock = (keys) => {
    window.keyboardLocks.push({keys, fullScreen: !!document.fullscreenElement});
    return lock(keys);
  };
}

const EscapeNote = 'the first Esc leaves full screen';
const keysLine = (page) => page.evaluate(() => document.getElementById('keys').innerText);

// In full screen the page asks the browser to pass Escape on (where the
// browser would keep it to leave full screen), and Escape ends the run;
// the keys line then needs no word on it.
async function checkEscapeInFullScreen(page) {
  if ((await keysLine(page)).includes(EscapeNote))
    fail(`where the page can have Escape in full screen, the keys line says "${await keysLine(page)}"`);
  await waitForPlay(page);
  await page.keyboard.press('F11');
  await waitFor('F11 to put the game in full screen', () => isFullScreen(page), 5000);
  await waitInPage(page, 'the page to ask for Escape in full screen', () => window.keyboardLocks.some(
    (lock) => lock.fullScreen && lock.keys.length === 1 && lock.keys[0] === 'Escape'));
  await checkEscapeEndsRunAtOnce(page, 'in full screen');
  await waitFor('the page to leave full screen once the game has ended',
                async () => !(await page.evaluate(() => document.fullscreenElement)), 5000);
  await page.keyboard.press('Enter');
}

// Where the browser cannot pass Escape on, the keys line says what it does.
async function checkEscapeNoteWithoutKeyboardLock(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => { delete Navigator.prototype.keyboard; });
  await page.goto(url);
  const line = await keysLine(page);
  if (!line.includes(EscapeNote)) fail(`without the Keyboard Lock API the keys line says "${line}"`);
  await page.close();
}

// Keys pressed while a new run starts, before its SDL listens, are its:
// Escape 20 ms after the Enter that starts a run ends that run, every
// time; an arrow held across a restart is held in the new run, without
// waiting for the key's repeats (puppeteer sends none). Starts and ends
// with the run ended.
async function checkFirstKeysOfRun(page) {
  await page.evaluate(() => {
    const restart = document.getElementById('restart');
    window.runsEnded = 0;
    new MutationObserver(() => { if (!restart.hidden) window.runsEnded += 1; })
      .observe(restart, {attributes: true, attributeFilter: ['hidden']});
  });
  for (let i = 1; i <= 10; ++i) {
    const ended = await page.evaluate(() => window.runsEnded);
    await page.keyboard.press('Enter');
    await sleep(20);
    await page.keyboard.press('Escape');
    try {
      await page.waitForFunction((n) => window.runsEnded > n, {timeout: 5000, polling: 20}, ended);
    } catch (error) {
      fail(`Escape 20 ms after Enter did not end the new run (try ${i} of 10)`);
    }
  }

  for (let attempt = 1; ; ++attempt) {
    if (attempt > 3) fail('every attempt at an arrow held across a restart ended in a game over');
    await page.keyboard.press('Enter');
    const start = (await waitForPlay(page)).player;
    const [key, step] = start.left < 200 ? ['ArrowRight', 1] : ['ArrowLeft', -1];
    await page.keyboard.down(key);
    await page.keyboard.press('Escape');
    await waitForEnded(page);
    const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
    await page.keyboard.press('Enter');
    await checkFirstFrame(page, runs);
    const first = (await look(page, runs)).player;
    await framesPass(page, 20);
    const held = await look(page);
    await page.keyboard.up(key);
    if (isPlay(held) && (held.player.left - first.left) * step < 10)
      fail(`${key} held across a restart moved the player by ${held.player.left - first.left} in the new run's first 20 frames`);
    await page.keyboard.press('Escape');
    await waitForEnded(page);
    if (isPlay(held)) return;
  }
}

// A page that cannot run the game says why, in a sentence that names the
// way out, and keeps saying it: nothing after the failure takes it away.
// `absent`: words it must not use (a Reload that cannot help).
async function checkFailureWords(browser, url, name, prepare, words, absent = []) {
  // A context of its own: a service worker that an earlier page of the site
  // registered would answer the requests the check cuts off.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => { delete Navigator.prototype.serviceWorker; });
  await prepare(page);
  await page.goto(url);
  const says = () => page.evaluate(() => {
    const message = document.getElementById('message');
    return {failure: message.className === 'failure', text: message.textContent};
  });
  const right = ({failure, text}) => failure && words.every((word) => text.includes(word)) &&
      !absent.some((word) => text.includes(word));
  try {
    await page.waitForFunction((expected, unwanted) => {
      const message = document.getElementById('message');
      return message.className === 'failure' && expected.every((word) => message.textContent.includes(word)) &&
          !unwanted.some((word) => message.textContent.includes(word));
    }, {timeout: WaitMs, polling: 20}, words, absent);
  } catch (error) {
    fail(`${name}: the page says "${(await says()).text}", not a failure naming ${words.join(', ')}` +
         (absent.length ? ` without ${absent.join(', ')}` : ''));
  }
  // Whatever else was on its way has arrived and run by now.
  await page.waitForNetworkIdle({idleTime: 300, timeout: WaitMs}).catch(() => {});
  await sleep(300);
  const later = await says();
  if (!right(later)) fail(`${name}: the failure was replaced by "${later.text}"`);
  // All of the words in view, none of them over the game's place.
  const {message, game, width, height} = await page.evaluate(() => ({
    message: document.getElementById('message').getBoundingClientRect().toJSON(),
    game: document.getElementById('screen').getBoundingClientRect().toJSON(),
    width: innerWidth, height: innerHeight,
  }));
  if (message.left < 0 || message.top < 0 || message.right > width || message.bottom > height)
    fail(`${name}: the failure's words are not all in view: ${JSON.stringify(message)} in ${width}x${height}`);
  if (message.top < game.bottom && game.top < message.bottom && message.left < game.right && game.left < message.right)
    fail(`${name}: the failure's words are over the game: ${JSON.stringify(message)} over ${JSON.stringify(game)}`);
  // On a touch screen too, the words can be selected, to be copied.
  const selecting = await page.evaluate(() => {
    document.documentElement.classList.add('touch');
    return getComputedStyle(document.getElementById('message')).userSelect;
  });
  if (selecting !== 'text') fail(`${name}: in the touch layout the failure's words are user-select: ${selecting}`);
  await context.close();
}

// A host's answers in place of the site's, by file name ('' for the
// folder's address, which is the page): puppeteer's respond() fields, or
// 'abort' (the connection breaks).
function hostAnswers(answers) {
  return async (page) => {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const answer = answers[new URL(request.url()).pathname.split('/').pop()];
      if (answer === undefined) request.continue();
      else if (answer === 'abort') request.abort();
      else request.respond(answer);
    });
  };
}

// Damage done to a file of a copy of the site: its new content, or null
// to leave it out, and any words the page must say of it besides the
// file's name. A host answers a missing page with a page of its own.
const NotFoundPage = '<!doctype html>\n<html><head><title>Page not found</title></head>' +
    '<body><h1>Page not found</h1></body></html>\n';
// A single-page host's answer for any address it has no file for.
const SinglePageFallback = {status: 200, contentType: 'text/html',
                            headers: {'X-Content-Type-Options': 'nosniff'}, body: NotFoundPage};
const NotFound = {status: 404, contentType: 'text/html', body: NotFoundPage};
const Damages = [
  ['missing', () => null],
  ['cut short', (bytes) => bytes.subarray(0, Math.floor(bytes.length / 2))],
  ['empty', () => ''],
  ['an HTML page in its place', () => NotFoundPage, ["not the game's file"]],
  ['scrambled, at its own size', (bytes) => Buffer.alloc(bytes.length, '*')],
];

// Failures, each on a copy of the site: [name, how, words the page must
// say, words it must not]. how: prepare(page) before the page loads, a
// damage [file, damage] to a copy of the site, or fromFile.
const Failures = [
  ['a data file cut off by the network', {prepare: hostAnswers({'swerve.data': 'abort'})}, ['swerve.data', 'connection']],
  ['no WebAssembly', {prepare: (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; })},
   ['WebAssembly', 'Firefox'], ['Reload']],
  ['the page opened as a file', {fromFile: true}, ['bash tools/web.sh', 'web server'], ['Reload']],
  ["swerve.js a single-page host's fallback (HTML, nosniff)", {prepare: hostAnswers({'swerve.js': SinglePageFallback})},
   ['swerve.js', "not the game's file", 'incomplete or replaced', 'tell whoever runs the site'], ['connection']],
  ["page.js a single-page host's fallback", {prepare: hostAnswers({'page.js': SinglePageFallback})},
   ['page.js', "not the game's file", 'tell whoever runs the site'], ['connection', 'Loading']],
  ["WebAssembly forbidden by the page's security policy",
   {prepare: hostAnswers({'': {status: 200, contentType: 'text/html', headers: {'Content-Security-Policy': "script-src 'self'"},
                               body: fs.readFileSync(path.join(site, 'index.html'))}})},
   ['security policy', 'WebAssembly', 'script-src', 'tell whoever runs the site'], ['damaged', 'connection']],
  ['page.js missing', {damage: ['page.js', () => null]}, ['page.js', 'missing', 'tell whoever runs the site'], ['Loading']],
  // With neither page.js nor the words for it: index.html's own sentence.
  ['page.js and messages.js missing', {prepare: hostAnswers({'page.js': NotFound, 'messages.js': NotFound})},
   ['page.js', 'did not load, or does not work', 'tell whoever runs the site'], ['Loading']],
];
async function checkFailures(browser, url) {
  for (const [name, {prepare = async () => {}, damage, fromFile}, words, absent] of Failures) {
    const copy = damage ? await serveChangedSite(site, ...damage) : null;
    try {
      const address = fromFile ? `file://${path.resolve(site)}/index.html` : copy ? copy.url : url;
      await checkFailureWords(browser, address, name, prepare, words, absent);
    } finally {
      if (copy) copy.close();
    }
  }
}

// What the game plays on without, each on a copy of the site: [name, how
// (as for Failures), words the page must say meanwhile, or none]. An error
// of a script that is not the game's (a host's widget, a browser
// extension's) is left to the browser's console. The keys still play: the
// page ends the run on Escape and offers another.
const WidgetFailing = (page) => page.evaluateOnNewDocument(() => {
  window.widgetErrors = 0;
  window.addEventListener('error', () => { window.widgetErrors += 1; });
  document.addEventListener('DOMContentLoaded', () => {
    const widget = document.createElement('script');
    widget.src = '/widget.js';
    document.head.appendChild(widget);
  });
});
const PlayingOn = [
  ["a host's widget whose script keeps failing",
   {prepare: async (page) => {
     await WidgetFailing(page);
     await hostAnswers({'widget.js': {status: 200, contentType: 'text/javascript',
                                      body: 'var n = 0, t = setInterval(function () { if (++n === 5) clearInterval(t); throw new Error("the widget failed"); }, 100);'}})(page);
   }, widget: true}, null],
  ['touch.js missing', {damage: ['touch.js', () => null]}, ['touch.js', 'missing', 'touch controls', 'keys']],
  ['offline.js missing', {damage: ['offline.js', () => null]}, ['offline.js', 'missing', 'offline']],
];
async function checkPlayingOn(browser, url) {
  for (const [name, {prepare = async () => {}, damage, widget}, words] of PlayingOn) {
    const copy = damage ? await serveChangedSite(site, ...damage) : null;
    const address = copy ? copy.url : url;
    const context = await browser.createBrowserContext();
    try {
      const page = await openGame(context, address);
      await prepare(page);
      await page.goto(address);
      await loadReferences(page);
      await checkFirstFrame(page, 0);
      if (words) {
        await waitInPage(page, `${name}: the page to say ${words.join(', ')}`, (expected) => {
          const message = document.getElementById('message');
          return message.className !== 'failure' && expected.every((word) => message.textContent.includes(word));
        }, words);
      }
      if (widget) await waitInPage(page, `${name}: its errors`, () => window.widgetErrors >= 5);
      if (!(await framesPass(page, 10)) || await page.evaluate(() => document.getElementById('message').className === 'failure'))
        fail(`${name}: the game stopped; the page says "${await page.evaluate(() => document.getElementById('message').textContent)}"`);
      await page.keyboard.press('Escape');
      await waitForEnded(page);
    } finally {
      await context.close();
      if (copy) copy.close();
    }
  }
}

// The worker that decodes the pictures only spares the page's main thread
// the work: without it (its file missing, or a host's page in its place)
// the page decodes them itself and the game plays as ever.
async function checkWithoutPictureDecoder(browser) {
  for (const [damage, damaged] of Damages.filter(([damage]) => damage === 'missing' || damage.startsWith('an HTML'))) {
    const copy = await serveChangedSite(site, 'picture_decoder.js', damaged);
    try {
      const page = await openGame(browser, copy.url);
      await page.goto(copy.url);
      await loadReferences(page);
      await checkFirstFrame(page, 0);
      const said = await page.evaluate(() => document.getElementById('message').className);
      if (said === 'failure') fail(`picture_decoder.js ${damage}: the page reports a failure`);
      await page.close();
    } finally {
      copy.close();
    }
  }
}

// Each of the game's files and the page's own damaged in each way, on a
// copy of the site served as it is: the page names the file and what to do.
async function checkDamagedFiles(browser) {
  for (const file of ['swerve.js', 'swerve.wasm', 'swerve.data', 'page.js']) {
    for (const [damage, damaged, words = []] of Damages) {
      const copy = await serveChangedSite(site, file, damaged);
      try {
        await checkFailureWords(browser, copy.url, `${file} ${damage}`, async () => {},
                                [file, 'tell whoever runs the site', ...words]);
      } finally {
        copy.close();
      }
    }
  }
}

// ---- The end of a run, the page's icon and tags, the back/forward cache ----

// Windows the end of a run is looked at in, and the game's scale there in
// CSS px per game pixel.
const RunEndWindows = [[1100, 900, 3], [700, 600, 2], [420, 380, 1]];

// The end of a run on the desktop, after a game that ended in a hit: the
// page says what that game reached and the best, and how to play again
// with what there is (Enter, and Start on the pad this page has), nothing
// of a touch screen. In each window of RunEndWindows the words and the
// buttons lie over the playfield, clear of the score panel (the game's
// left 85 of 320 pixels) and in the window; each button is a target of 44
// CSS px at least. Tab reaches Play again, with a ring around it, and Enter
// there starts the next run, over which the page then shows nothing.
async function checkRunEnd(page) {
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  const reached = /Last game: (\d+) points?\. Your best: (\d+)\./.exec(said);
  if (!reached || Number(reached[2]) < Number(reached[1]))
    fail(`after a game that ended in a hit, the end of the run says "${said}", not its score and the best`);
  if (!said.includes('Enter') || !said.includes('Start') || /tap/i.test(said))
    fail(`with a keyboard and a pad, the end of a run says "${said}"`);
  for (const [width, height, scale] of RunEndWindows) {
    await page.setViewport({width, height});
    await waitForScale(page, `the game at ${scale}x in a ${width}x${height} window`, 320 * scale, 240 * scale);
    const seen = await page.evaluate(() => {
      const parts = {};
      for (const element of document.querySelectorAll('#notice, #notice > *, #after-game > *'))
        if (element.getClientRects().length && element.getBoundingClientRect().width)
          parts[element.id] = {...element.getBoundingClientRect().toJSON(), button: element.tagName === 'BUTTON'};
      return {parts, game: document.querySelector('#screen canvas').getBoundingClientRect().toJSON(), width: innerWidth, height: innerHeight};
    });
    const panelRight = seen.game.left + seen.game.width * 85 / 320;
    if (!seen.parts.message || !seen.parts.restart) fail(`in a ${width}x${height} window the end of a run shows no words or no Play again`);
    for (const [id, box] of Object.entries(seen.parts)) {
      const at = `in a ${width}x${height} window, #${id} ${JSON.stringify(box)}`;
      if (box.left < panelRight - 0.01 && box.top < seen.game.bottom - 0.01) fail(`${at} covers the score panel`);
      if (box.left < 0 || box.top < 0 || box.right > seen.width || box.bottom > seen.height) fail(`${at} is not all in the window`);
      if (box.button && (box.width < 44 || box.height < 44)) fail(`${at} is smaller than 44 CSS px`);
    }
  }
  await page.setViewport({width: 1100, height: 900});
  await waitForScale(page, 'the game at three times its size again in a 1100x900 window', 960, 720);
  const onPlayAgain = () => page.evaluate(() => document.activeElement === document.getElementById('restart'));
  for (let tabs = 0; tabs < 6 && !(await onPlayAgain()); ++tabs) await page.keyboard.press('Tab');
  const ring = await page.evaluate(() => {
    const button = document.getElementById('restart'), style = getComputedStyle(button);
    return {focused: document.activeElement === button, shown: button.matches(':focus-visible'),
            style: style.outlineStyle, width: parseFloat(style.outlineWidth)};
  });
  if (!ring.focused) fail('Tab does not reach Play again at the end of a run');
  if (!ring.shown || ring.style === 'none' || !(ring.width > 0)) fail(`Play again, reached by Tab, shows no ring: ${JSON.stringify(ring)}`);
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  await page.keyboard.press('Enter');
  await checkFirstFrame(page, runs);
  await waitForPlay(page);
  if (await page.evaluate(() => getComputedStyle(document.getElementById('notice')).display !== 'none'))
    fail('the page shows its notice over the game in play');
}

// How the end of a run says to play again, on a desktop with a keyboard and
// no pad, before any game ended: Enter, with no score and nothing of a pad
// or a touch screen.
async function checkRunEndWithoutPad(browser, url) {
  const page = await openGame(browser, url);
  await page.goto(url);
  await loadReferences(page);
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitForEnded(page);
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  if (!said.includes('Enter') || /Start|tap|points/i.test(said))
    fail(`with a keyboard and no pad, before any game ended, the end of a run says "${said}"`);
  await page.close();
}

// The PNG a site's address gives, read by its header: {width, height}, or
// null when it is no PNG.
async function pngAt(address) {
  const response = await fetch(address);
  const bytes = Buffer.from(await response.arrayBuffer());
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  if (!response.ok || response.headers.get('content-type') !== 'image/png' || !bytes.subarray(0, 8).equals(signature))
    return null;
  return {width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)};
}

// The page's icon is the game's own, at the size it says; a link to the
// page, where it is shared, shows a description, and Open Graph's title,
// description and picture (a PNG of the site).
async function checkHeadTags(page) {
  const head = await page.evaluate(() => {
    const attribute = (selector, name) => { const element = document.querySelector(selector); return element && element.getAttribute(name); };
    const icon = document.querySelector('link[rel~="icon"]');
    return {
      icon: icon && icon.href, sizes: icon && icon.getAttribute('sizes'),
      description: attribute('meta[name="description"]', 'content'),
      title: attribute('meta[property="og:title"]', 'content'),
      ogDescription: attribute('meta[property="og:description"]', 'content'),
      image: attribute('meta[property="og:image"]', 'content') && new URL(attribute('meta[property="og:image"]', 'content'), location.href).href,
    };
  });
  const icon = head.icon && await pngAt(head.icon);
  if (!icon || `${icon.width}x${icon.height}` !== head.sizes)
    fail(`the page's icon ${head.icon} (sizes ${head.sizes}) is not a PNG of that size: ${JSON.stringify(icon)}`);
  for (const [what, text] of [['description', head.description], ['og:title', head.title], ['og:description', head.ogDescription]])
    if (!text || !text.trim()) fail(`the page has no ${what}`);
  if (!/swerve/.test(head.title)) fail(`the page's og:title is "${head.title}"`);
  const image = head.image && await pngAt(head.image);
  if (!image || image.width < 200 || image.height < 200) fail(`the page's og:image ${head.image} is no picture of the game: ${JSON.stringify(image)}`);
  return {icon, image};
}

// Emscripten's SDL puts an unload listener on the window as it starts,
// which keeps a page out of Chromium's back/forward cache: once a run has
// started none is left, and going back to the page after leaving it
// finds the same run, from the cache, which plays on (after the pause of a
// page that went away, if the game took one).
async function checkBackForwardCache(browser, url) {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('pageshow', (event) => { window.shownFromCache = event.persisted; });
  });
  await page.goto(url);
  await loadReferences(page);
  await waitForPlay(page);
  const cdp = await page.createCDPSession();
  const {result} = await cdp.send('Runtime.evaluate', {expression: 'window'});
  const {listeners} = await cdp.send('DOMDebugger.getEventListeners', {objectId: result.objectId});
  const unloading = listeners.filter((listener) => /^(before)?unload$/.test(listener.type));
  if (unloading.length) fail(`once a run has started, the window has ${unloading.length} unload listeners`);
  const notCached = [];
  await cdp.send('Page.enable');
  cdp.on('Page.backForwardCacheNotUsed', (event) => notCached.push(...event.notRestoredExplanations.map((why) => why.reason)));
  const runs = await page.evaluate(() => { window.shownFromCache = undefined; return window.swerveProbe.firstFrames.length; });
  await page.goto(`${url}elsewhere`);
  await page.goBack();
  await waitInPage(page, 'the page shown again', () => window.shownFromCache !== undefined);
  if (!(await page.evaluate(() => window.shownFromCache)))
    fail(`going back to the page loaded it anew, not from the back/forward cache (${notCached.join(', ') || 'no reason given'})`);
  if (await page.evaluate(() => window.swerveProbe.firstFrames.length) !== runs) fail('going back to the page started a new run');
  if (await showsPauseSign(page)) await page.keyboard.press('p');
  if (!(await framesPass(page, 5))) fail('the run from the back/forward cache does not play on');
  await cdp.detach();
  await page.close();
}

runSuite('browser test', {site}, async ({browser, url}) => {
  const page = await openGame(browser, url);
  await page.evaluateOnNewDocument(fakeGamepad);
  await page.evaluateOnNewDocument(spyOnKeyboardLock);
  const requests = [];
  page.on('request', (request) => { if (/^https?:/.test(request.url())) requests.push(request.url()); });
  await page.goto(url);
  await loadReferences(page);

  await checkFirstFrame(page, 0);
  console.log('first frame: white playfield, background border, player');
  const loaded = requests.length;
  await checkPage(page);
  console.log('page: title, 3x and 2x scale, pixelated, centred, keys line');
  const tags = await checkHeadTags(page);
  console.log(`page: the icon a ${tags.icon.width}x${tags.icon.height} PNG, a description, Open Graph's title, ` +
              `description and a ${tags.image.width}x${tags.image.height} picture`);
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
  await checkKeypadWithoutNumLock(page);
  console.log('keypad: with NumLock off (Home, PageUp, End, PageDown) its diagonals steer');
  await checkPixelRatioChange(page);
  console.log('scale: whole at 1.5, 1.25, 2 and 1 device pixels per CSS pixel, changed without a resize');
  await checkPadButtonIgnored(page);
  console.log("gamepad: the raw button 14 of a browser pad does not quit");
  await checkPadSteering(page);
  console.log('gamepad: the d-pad and the stick steer, with a dead zone');
  await checkPauseWhenAway(page);
  console.log('pause: a hidden tab or a lost keyboard pauses; P or Start resumes');
  await checkGameOver(page);
  console.log('game over: touching an enemy shows the picture, Alt+Enter does not start a new game, Enter does');
  await checkRunEnd(page);
  console.log(`end of a run: the last game's score and the best, Enter and Start; in ${RunEndWindows.length} windows ` +
              'nothing over the score panel, the buttons 44 px or more; Tab reaches Play again with a ring, Enter plays');
  await checkQuitAndRestart(page);
  console.log('quit: Escape ends the run; Enter and the button start it again');
  await checkRunEndKeepsGameSize(page);
  console.log('quit: in a 1280x860 window the game keeps its size and place at the end of a run, with the words and Play again over its playfield');
  await checkFullScreen(page);
  console.log('full screen: F11 and Alt+Enter enter and leave it, at a whole scale, centred; X leaves it and ends the run');
  await checkEscapeInFullScreen(page);
  console.log('full screen: the page asks for Escape, and Escape there ends the run at once');
  await checkPadQuitAndPlayAgain(page);
  console.log("quit: the pad's Back ends the run; on the page after it, Start begins the next and the page says so");
  await checkFirstKeysOfRun(page);
  console.log('new runs: Escape 20 ms after Enter ends the run 10 times in 10; an arrow held across a restart is held');

  const scrolling = await page.evaluate(() => window.swerveProbe.arrowKeys);
  if (!scrolling.length || scrolling.some((prevented) => !prevented)) fail('an arrow key was left to scroll the page');
  // Once the game plays, the browser fetches the manifest the page then
  // links, and its icon, for the home screen; nothing else is fetched.
  const forHomeScreen = /\/(swerve\.webmanifest|icons\/swerve-\d+\.png)$/;
  const fetchedLater = requests.slice(loaded).filter((address) => !forHomeScreen.test(address));
  if (fetchedLater.length) fail(`the page fetched again after it loaded: ${fetchedLater.join(', ')}`);
  console.log('no scrolling by arrows, nothing of the game fetched after the page loaded');
  await page.close();

  await checkPadAppearingLater(browser, url);
  console.log('gamepad: a pad the browser shows only later steers too');
  await checkStickNeverHoldsKeysUp(browser, url);
  console.log('gamepad: after a trembling stick, NaN axes and a circling stick, an arrow moves within two frames, Escape ends at once');
  await checkPadWithoutStandardLayout(browser, url);
  console.log('gamepad: a pad without the standard layout: its buttons do nothing, its first two axes steer');
  await checkPadSlots(browser, url);
  console.log('gamepad: the pad in use steers whatever its slot: alone in slot 1, shown late, the second of two');
  await checkPadUnpluggedMidSteer(browser, url);
  console.log('gamepad: unplugged while steering, it lets go; a key meanwhile and its return centred move nothing');
  await checkWakeLock(browser, url);
  console.log('wake lock: held while playing, let go on pause and at the end, taken again on resuming');
  await checkHeldKeyAfterFocusLoss(browser, url);
  console.log('keys: an arrow held while the page lost the keyboard steers again with its next repeat');
  await checkEscapeNoteWithoutKeyboardLock(browser, url);
  console.log('full screen: without the Keyboard Lock API the keys line says the first Escape leaves full screen');
  await checkRunEndWithoutPad(browser, url);
  console.log('end of a run: without a pad, before any game ended, the page says Enter plays again, and nothing of a pad');
  await checkBackForwardCache(browser, url);
  console.log('back/forward cache: no unload listener once a run has started; going back finds the same run, which plays on');

  await checkFailures(browser, url);
  console.log(`failures: ${Failures.map(([name]) => name).join('; ')}: each said with the way out, ` +
              'selectable on a touch screen');
  await checkPlayingOn(browser, url);
  console.log(`plays on: ${PlayingOn.map(([name]) => name).join('; ')}: the keys play, and the page says what is missing`);
  await checkWithoutPictureDecoder(browser);
  console.log('pictures: with picture_decoder.js missing or an HTML page, the page decodes them and the game plays');
  const pixelPage = await openGame(browser, url);
  await pixelPage.goto(url);
  const pixels = await checkPictureDecoderPixels(pixelPage);
  await pixelPage.close();
  console.log(`pictures: the worker reads their pixels as the page does: ${pixels}`);
  await checkReplays(browser, url);
  for (const line of await checkPicturesAndClips(browser, url)) console.log(`pictures and clips: ${line}`);
  await checkDamagedFiles(browser);
  console.log('failures: swerve.js, swerve.wasm, swerve.data and page.js missing, cut short, empty, an HTML page or scrambled: ' +
              'each named, with what to do, and the words stay');
});
