// The page on phones and tablets, in Chromium's device emulation, with
// touches sent through CDP (one touch point per finger): the layout in each
// size and after rotating, steering by touch, a second finger, the buttons,
// the end of a run on every screen (nothing over the score panel), no zoom
// or scroll, no controls on a desktop without touch, and runs that
// leave no listeners, and next to no memory, behind. Every wait is on a
// condition read back from the canvas or the page.
//   node touch_test.js SITE-FOLDER [--screenshots FOLDER]
'use strict';
const path = require('path');
const {
  fail, runSuite, openGame, loadReferences, look, isGameOver, waitFor, waitInPage, waitForPlay, framesPass,
  gameRenderer, rendererMemory,
} = require('./harness.js');

const [site, option, screenshotDir] = process.argv.slice(2);
if (!site || (option && option !== '--screenshots') || (option && !screenshotDir))
  fail('usage: node touch_test.js SITE [--screenshots FOLDER]');

const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false};
const desktop = {width: 1100, height: 900};

// Phones and tablets from the smallest still in use to the largest, by
// their size upright in CSS pixels, each held upright and turned, and the
// game's scale there in device pixels per game pixel at 2 and at 3 device
// pixels per CSS pixel: the largest whole one that fits above the controls
// (upright: the width across) or between them (turned: the width the pad,
// up to 160 px, and the buttons, up to 104 px, leave with 16 px from each
// side, or the height). A notched phone's safe areas narrow the room.
const NotchUpright = {top: 47, bottom: 34}, NotchTurned = {left: 47, right: 47, bottom: 21};
const Screens = [
  {size: [320, 568], upright: [2, 3], turned: [2, 3]},
  {size: [360, 640], upright: [2, 3], turned: [2, 3]},
  {size: [360, 740], upright: [2, 3], turned: [2, 4]},
  {size: [375, 667], upright: [2, 3], turned: [2, 3]},
  {size: [390, 844], upright: [2, 3], turned: [3, 4]},
  {size: [390, 844], notch: true, upright: [2, 3], turned: [2, 4]},
  {size: [412, 915], upright: [2, 3], turned: [3, 4]},
  {size: [430, 932], upright: [2, 4], turned: [3, 5]},
  {size: [768, 1024], upright: [4, 7], turned: [4, 6]},
  {size: [820, 1180], upright: [5, 7], turned: [5, 8]},
  {size: [1024, 1366], upright: [6, 9], turned: [6, 9]},
];
const Ratios = [2, 3];
// The controls keep this far from the sides, beyond the safe area, where
// the system's back gestures start; each is at least this large a target,
// as docs/web.md promises.
const EdgeMargin = 16, SmallestTarget = 48;

const ControlNames = ['Steer', 'Next game', 'Pause', 'End', 'Full screen'];

// Where everything is, in CSS pixels, by accessible name.
const readLayout = (page) => page.evaluate((names) => {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
  };
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  const controls = {};
  for (const name of names) {
    const element = document.querySelector(`[aria-label="${name}"]`);
    controls[name] = element && shown(element) ? box(element) : null;
  }
  return {
    canvas: box(document.querySelector('#screen canvas')),
    ratio: window.devicePixelRatio,
    width: window.innerWidth, height: window.innerHeight,
    pageWidth: document.documentElement.scrollWidth, pageHeight: document.documentElement.scrollHeight,
    keysShown: shown(document.getElementById('keys')),
    noticeShown: getComputedStyle(document.getElementById('notice')).display !== 'none',
    controls,
  };
}, ControlNames);

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The page no larger than the screen (a mobile browser would zoom it out),
// the whole game in view at the expected whole scale, nothing over it, the
// controls (on a touch screen) in view, clear of the sides, large enough
// and apart. Upright, the game is at the top and the controls below it in
// the thumbs' half of the screen.
async function checkLayout(page, {name, device, scale, touch, safe = {}}) {
  const layout = await fittedLayout(page, device, scale);
  const {canvas, controls} = layout;
  const at = JSON.stringify(canvas);
  if (layout.width !== device.width || layout.height !== device.height)
    fail(`${name}: the page is laid out in ${layout.width}x${layout.height} CSS px on a ${device.width}x${device.height} screen`);
  if (layout.pageWidth > device.width || layout.pageHeight > device.height)
    fail(`${name}: the page is ${layout.pageWidth}x${layout.pageHeight} CSS px on a ${device.width}x${device.height} screen`);
  const shown = canvas.width * layout.ratio / 320;
  if (Math.abs(shown - Math.round(shown)) > 0.01 || Math.abs(canvas.height * layout.ratio / 240 - shown) > 0.01)
    fail(`${name}: the game is not at a whole scale: ${at}`);
  if (Math.round(shown) !== scale) fail(`${name}: the game is at ${shown.toFixed(2)} device pixels per game pixel, not ${scale}`);
  // The safe area: clear of notches and rounded corners.
  const area = {left: safe.left || 0, top: safe.top || 0,
                right: layout.width - (safe.right || 0), bottom: layout.height - (safe.bottom || 0)};
  const inside = (box, margin = 0) => box.left >= area.left + margin - 0.01 && box.right <= area.right - margin + 0.01 &&
      box.top >= area.top - 0.01 && box.bottom <= area.bottom + 0.01;
  if (!inside(canvas)) fail(`${name}: the game is cut off: ${at} in ${JSON.stringify(area)}`);
  // The page's words and buttons show only once the game waits.
  if (layout.noticeShown && !isGameOver(await look(page))) fail(`${name}: the page shows its notice over the game in play`);
  if (!touch) {
    for (const control of ControlNames) if (controls[control]) fail(`${name}: the touch control "${control}" is shown`);
    if (!layout.keysShown) fail(`${name}: the line of keys is not shown`);
    return layout;
  }
  if (layout.keysShown) fail(`${name}: the line of keys is shown on a touch screen`);
  for (const control of ControlNames) {
    const box = controls[control];
    if (!box) fail(`${name}: no "${control}" control`);
    if (overlaps(box, canvas)) fail(`${name}: "${control}" covers the game: ${JSON.stringify(box)} over ${at}`);
    if (!inside(box, EdgeMargin))
      fail(`${name}: "${control}" is off the screen or within ${EdgeMargin} px of its side: ${JSON.stringify(box)} in ${JSON.stringify(area)}`);
    if (box.width < SmallestTarget || box.height < SmallestTarget)
      fail(`${name}: "${control}" is only ${box.width}x${box.height} CSS px`);
  }
  const steer = controls.Steer;
  if (steer.width < 100 || Math.abs(steer.height - steer.width) > 0.5) fail(`${name}: the steering pad is ${steer.width}x${steer.height} CSS px`);
  for (const a of ControlNames) for (const b of ControlNames)
    if (a < b && overlaps(controls[a], controls[b])) fail(`${name}: "${a}" and "${b}" overlap`);
  // Landscape: pad at the left, buttons at the right, the game between;
  // portrait: the game at the top (below the title at most), the controls
  // below it, in the lower half.
  const buttons = ControlNames.slice(1).map((control) => controls[control]);
  if (device.isLandscape) {
    if (!(steer.right <= canvas.left && buttons.every((box) => box.left >= canvas.right)))
      fail(`${name}: the pad is not left of the game, or a button not right of it`);
  } else {
    if (canvas.top > area.top + 64) fail(`${name}: the game starts ${canvas.top} px from the top of the screen`);
    if (![steer, ...buttons].every((box) => box.top >= canvas.bottom && box.top >= layout.height / 2))
      fail(`${name}: a control is not below the game in the lower half of the screen`);
  }
  return layout;
}

// The page fits the game on load and on every resize: gives it a moment to
// get there (the game at `scale` device px per game pixel), then looks. A
// browser handles a resize as it renders, before the frame's animation
// callbacks: a scale that did not change shows only after them.
async function fittedLayout(page, device, scale) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const ratio = device.deviceScaleFactor || 1;
  const fitted = (layout) => Math.abs(layout.canvas.width * ratio - 320 * scale) < 0.05;
  let layout = await readLayout(page);
  for (const deadline = Date.now() + 5000; !fitted(layout) && Date.now() < deadline; layout = await readLayout(page))
    await new Promise((resolve) => setTimeout(resolve, 20));
  return layout;
}

async function openDevice(browser, url, device) {
  const page = await openGame(browser, url, device);
  await page.goto(url);
  await loadReferences(page);
  await waitForPlay(page);
  return page;
}

// Every screen upright, then turned, one after the other on the same page
// (a page that never refits fails), at each ratio; then a desktop, where
// a click is no touch.
async function checkLayouts(browser, url) {
  for (const ratio of Ratios) {
    const touchScreen = {deviceScaleFactor: ratio, isMobile: true, hasTouch: true};
    const page = await openDevice(browser, url, {...touchScreen, width: Screens[0].size[0], height: Screens[0].size[1]});
    const cdp = await page.createCDPSession();
    for (const screen of Screens) {
      const [width, height] = screen.size;
      for (const turned of [false, true]) {
        const device = {...touchScreen, width: turned ? height : width, height: turned ? width : height, isLandscape: turned};
        const safe = screen.notch ? (turned ? NotchTurned : NotchUpright) : {};
        const name = `${device.width}x${device.height} at ${ratio}x${screen.notch ? ' with a notch' : ''}`;
        // The safe areas change with the turn, as on a phone.
        await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: safe});
        await page.setViewport(device);
        await checkLayout(page, {name, device, safe, touch: true, scale: screen[turned ? 'turned' : 'upright'][Ratios.indexOf(ratio)]});
        if (screenshotDir && ratio === phone.deviceScaleFactor && !screen.notch && width === phone.width && height === phone.height)
          await screenshot(page, turned ? 'phone-landscape.png' : 'phone-portrait.png');
      }
    }
    await cdp.detach();
    await page.close();
  }
  const page = await openDevice(browser, url, desktop);
  const layout = {name: 'desktop without touch', device: desktop, scale: 3, touch: false};
  await checkLayout(page, layout);
  // A mouse press on the page is no touch: the page stays as it is.
  await page.mouse.click(5, 5);
  await checkLayout(page, {...layout, name: 'desktop after a click'});
  await page.close();
}

async function screenshot(page, file) {
  await waitForPlay(page);
  const where = path.join(screenshotDir, file);
  await page.screenshot({path: where});
  console.log(`screenshot: ${where}`);
}

// Fingers on the screen, each a CDP touch point with its own id; a press
// or a move lists all fingers down.
function fingers(cdp) {
  const down = new Map();
  const points = () => [...down.values()];
  return {
    async press(id, [x, y]) { down.set(id, {id, x, y}); await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: points()}); },
    async move(id, [x, y]) { down.set(id, {id, x, y}); await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: points()}); },
    // A touchEnd lists the fingers it lifts.
    async lift(id) {
      const point = down.get(id);
      down.delete(id);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [point]});
    },
    async cancel() {
      if (!down.size) return;
      down.clear();
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
    },
    async tap(id, at) { await this.press(id, at); await this.lift(id); },
  };
}

// The middle of a control, by accessible name: [x, y].
const centreOf = (page, name) => page.evaluate((label) => {
  const r = document.querySelector(`[aria-label="${label}"]`).getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
}, name);
// The steering pad: its middle and half its width.
const padOf = async (page) => {
  const [x, y] = await centreOf(page, 'Steer');
  const half = await page.evaluate(() => document.querySelector('[aria-label="Steer"]').getBoundingClientRect().width / 2);
  return {x, y, half};
};

// The eight sectors of the pad, counter-clockwise from the right, and the
// way each moves the player on the screen (y grows downwards).
const Sectors = [
  {name: 'right', dx: 1, dy: 0}, {name: 'up-right', dx: 1, dy: -1}, {name: 'up', dx: 0, dy: -1},
  {name: 'up-left', dx: -1, dy: -1}, {name: 'left', dx: -1, dy: 0}, {name: 'down-left', dx: -1, dy: 1},
  {name: 'down', dx: 0, dy: 1}, {name: 'down-right', dx: 1, dy: 1},
];
// A point in a sector, at `reach` of the pad's half-width from its middle,
// off the sector's centre line by `skew` radians.
function sectorPoint(pad, sector, reach = 0.6, skew = 0) {
  const angle = sector * Math.PI / 4 + skew;
  return [pad.x + reach * pad.half * Math.cos(angle), pad.y - reach * pad.half * Math.sin(angle)];
}

const playerAt = (seen) => seen.player && {x: seen.player.left, y: seen.player.top};
const sign = (value) => Math.sign(value);

// Runs `act` (a touch) and reads back the frames around it: the frame count
// when the touch reached the page, and the screen after each of the next
// `count` frames ([0] as it was when the touch came).
async function traceTouch(page, act, count = 2) {
  const before = await page.evaluate(() => { window.swerveProbe.trail = []; return window.swerveProbe.pointerFrames.length; });
  await act();
  await waitInPage(page, 'the touch to reach the page', (n) => window.swerveProbe.pointerFrames.length > n, before);
  const touchedAt = await page.evaluate((n) => window.swerveProbe.pointerFrames[n], before);
  const ran = await framesPass(page, count + 1);
  const seen = [];
  for (let frame = touchedAt.frame; ran && frame <= touchedAt.frame + count; ++frame) seen.push(await look(page, {trail: frame}));
  await page.evaluate(() => { window.swerveProbe.trail = null; });
  const played = ran && seen.every((frame) => frame && !isGameOver(frame) && frame.player);
  return {played, seen, touchedAt};
}

// After a game over (an enemy may end any attempt), the Next game button
// starts the next one.
async function nextGameByTouch(page, finger) {
  if (!isGameOver(await look(page))) return;
  await finger.tap(9, await centreOf(page, 'Next game'));
  await waitForPlay(page);
}

// Steers the player by touch to near the middle of the playfield, so that
// no edge stops the next move. False if the game ended meanwhile.
async function recentre(page, finger, pad) {
  const sectorToMiddle = (seen) => {
    const {x, y} = playerAt(seen);
    if (Math.abs(x - 195) < 40 && Math.abs(y - 115) < 40) return null;
    return Math.round(Math.atan2(y - 115, 195 - x) / (Math.PI / 4)) & 7;
  };
  let held = null;
  const seen = await waitFor('the player steered to the middle', async () => {
    const now = await look(page);
    if (!now || isGameOver(now)) return now;
    if (!now.player) return false;
    const sector = sectorToMiddle(now);
    if (sector === null) return now;
    if (sector !== held) {
      await (held === null ? finger.press(1, sectorPoint(pad, sector)) : finger.move(1, sectorPoint(pad, sector)));
      held = sector;
    }
    return false;
  });
  if (held !== null) await finger.lift(1);
  await framesPass(page, 2);
  return !isGameOver(seen) && !isGameOver(await look(page));
}

// Up to five tries, each on a game in play with the player steered near
// the middle, since an enemy may end any of them: tryOnce(attempt) says
// whether its try got through. Fails with `failure` when none did.
async function onCentredGames(page, finger, pad, failure, tryOnce) {
  for (let attempt = 1; attempt <= 5; ++attempt) {
    await nextGameByTouch(page, finger);
    await waitForPlay(page);
    if (await recentre(page, finger, pad) && await tryOnce(attempt)) return;
  }
  fail(failure);
}

// A finger put on each sector moves the player that way in the first or
// second frame after the touch, and on while it stays; lifted, the player
// stops. Returns the frame (1 or 2) each touch showed in, and how long
// after the touch that frame was presented.
async function checkEightDirections(page, finger) {
  const pad = await padOf(page);
  const shownIn = [];
  for (let sector = 0; sector < 8; ++sector) {
    const {name, dx, dy} = Sectors[sector];
    await onCentredGames(page, finger, pad, `every attempt to steer ${name} by touch ended in a game over`, async (attempt) => {
      const traced = await traceTouch(page, () => finger.press(1, sectorPoint(pad, sector, 0.6, (attempt - 3) * 0.12)));
      const held = traced.played && await waitFor(`the player to move ${name}`, async () => {
        const seen = await look(page);
        if (isGameOver(seen)) return seen;
        const from = playerAt(traced.seen[0]), to = playerAt(seen);
        return to && Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y)) >= 12 && seen;
      });
      await finger.lift(1);
      if (!traced.played || isGameOver(held)) return false;
      const from = playerAt(traced.seen[0]), to = playerAt(held);
      if (sign(to.x - from.x) !== dx || sign(to.y - from.y) !== dy)
        fail(`a touch on the pad's ${name} sector moved the player from ${JSON.stringify(from)} to ${JSON.stringify(to)}`);
      const moved = (frame) => (playerAt(frame).x - from.x) * dx > 0 || (playerAt(frame).y - from.y) * dy > 0;
      const frame = moved(traced.seen[1]) ? 1 : moved(traced.seen[2]) ? 2 : 0;
      if (!frame) fail(`a touch on the pad's ${name} sector moved the player only after the second frame`);
      const frameTimes = await page.evaluate(() => window.swerveProbe.frameTimes);
      const shownAt = frameTimes[traced.touchedAt.frame + frame]; // the next frame's start: it was presented
      shownIn.push({frame, ms: shownAt !== undefined ? shownAt - traced.touchedAt.at : null});
      await checkStops(page, `the finger lifted from the ${name} sector`);
      return true;
    });
  }
  return shownIn;
}

// The player stands still from the second frame on, for a while.
async function checkStops(page, what) {
  if (!(await framesPass(page, 2))) return;
  const stopped = await look(page);
  if (!(await framesPass(page, 15))) return;
  const later = await look(page);
  if (isGameOver(stopped) || isGameOver(later)) return;
  if (playerAt(stopped).x !== playerAt(later).x || playerAt(stopped).y !== playerAt(later).y)
    fail(`the player kept moving after ${what}: ${JSON.stringify(playerAt(stopped))} -> ${JSON.stringify(playerAt(later))}`);
}

// A finger sliding over the pad changes the direction with no frame in
// which the player stands still: to the next sector (one arrow more), on to
// the next (one arrow less), and past a sector in one move (an arrow
// pressed and another let go).
async function checkSlide(page, finger) {
  const pad = await padOf(page);
  const path = [0, 1, 2, 4]; // right, up-right, up, left
  await onCentredGames(page, finger, pad, 'every slide over the pad ended in a game over', async () => {
    await finger.press(1, sectorPoint(pad, path[0]));
    if (!(await framesPass(page, 3))) { await finger.lift(1); return false; }
    const start = await page.evaluate(() => { window.swerveProbe.trail = []; return window.swerveProbe.frames; });
    for (const sector of path.slice(1)) {
      await finger.move(1, sectorPoint(pad, sector));
      if (!(await framesPass(page, 4))) break;
    }
    const end = await page.evaluate(() => window.swerveProbe.frames);
    await finger.lift(1);
    const trail = [];
    for (let frame = start; frame <= end && frame < start + 100; ++frame) trail.push(await look(page, {trail: frame}));
    await page.evaluate(() => { window.swerveProbe.trail = null; });
    if (trail.length < 13 || trail.some((frame) => !frame || isGameOver(frame) || !frame.player)) return false;
    for (let i = 1; i < trail.length; ++i) {
      const a = playerAt(trail[i - 1]), b = playerAt(trail[i]);
      if (a.x === b.x && a.y === b.y)
        fail(`while the finger slid over the pad the player stood still in frame ${start + i} (at ${JSON.stringify(a)})`);
    }
    const last = playerAt(trail[trail.length - 1]), before = playerAt(trail[trail.length - 2]);
    if (!(last.x < before.x && last.y === before.y)) fail('after the slide to the left sector the player does not move left');
    await checkStops(page, 'the finger lifted after a slide');
    return true;
  });
}

// Steering stops when the touch is cancelled, and when the page loses the
// focus (the finger is then forgotten: the game, paused by the loss,
// resumes with nothing held).
async function checkLettingGo(page, finger) {
  const pad = await padOf(page);
  const ways = [
    ['the touch was cancelled', () => finger.cancel()],
    ['the page lost the focus', async () => {
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
      await finger.tap(2, await centreOf(page, 'Pause')); // resume
    }],
  ];
  for (const [what, letGo] of ways) {
    for (let attempt = 1; ; ++attempt) {
      if (attempt > 5) fail(`every attempt to check steering after ${what} ended in a game over`);
      await nextGameByTouch(page, finger);
      const start = playerAt(await waitForPlay(page));
      await finger.press(1, sectorPoint(pad, start.x < 150 ? 0 : 4));
      const moving = await waitFor('the player to move', async () => {
        const seen = await look(page);
        return (isGameOver(seen) || (seen.player && playerAt(seen).x !== start.x)) && seen;
      });
      if (isGameOver(moving)) { await finger.cancel(); continue; }
      await letGo();
      await checkStops(page, what);
      await finger.cancel();
      break;
    }
  }
}

// How a finger comes to steer, or goes on steering, with the pad's sector
// the player should then move toward: a thumb that came down elsewhere and
// slid onto the pad; one that slid past the pad's rim (it steers toward
// where it is, as from the rim); a second finger on the pad when the first
// lifts.
const WaysToSteer = [
  ['a thumb that came down on the game and slid onto the pad', async (finger, pad, game) => {
    await finger.press(1, game);
    await finger.move(1, sectorPoint(pad, 0));
  }, 0],
  ['a thumb that slid past the rim', async (finger, pad) => {
    await finger.press(1, sectorPoint(pad, 4));
    await finger.move(1, sectorPoint(pad, 2, 1.6));
  }, 2],
  ['a second finger on the pad when the first lifted', async (finger, pad) => {
    await finger.press(1, sectorPoint(pad, 0));
    await finger.press(2, sectorPoint(pad, 4));
    await finger.lift(1);
  }, 4],
];
async function checkWaysToSteer(page, finger) {
  const pad = await padOf(page);
  const game = await page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  });
  for (const [what, act, sector] of WaysToSteer) {
    const {name, dx, dy} = Sectors[sector];
    await onCentredGames(page, finger, pad, `every attempt at ${what} ended in a game over`, async () => {
      await act(finger, pad, game);
      // The game takes one key a frame: the change of arrows settles first.
      const ran = await framesPass(page, 3);
      const start = await look(page);
      if (!ran || isGameOver(start) || !start.player) { await finger.cancel(); return false; }
      const from = playerAt(start);
      const moved = await waitFor(`${what} to move the player`, async () => {
        const seen = await look(page);
        if (isGameOver(seen)) return seen;
        const to = playerAt(seen);
        return to && Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y)) >= 12 && seen;
      });
      await finger.cancel();
      if (isGameOver(moved)) return false;
      const to = playerAt(moved);
      if (sign(to.x - from.x) !== dx || sign(to.y - from.y) !== dy)
        fail(`${what} moved the player from ${JSON.stringify(from)} to ${JSON.stringify(to)}, not ${name}`);
      await checkStops(page, `${what} was lifted`);
      return true;
    });
  }
}

// One thumb steers while the other presses Pause: the frames stop while
// the first finger stays down; Pause again resumes, still steering; the
// first finger lifted stops the player.
async function checkTwoFingers(page, finger) {
  const pad = await padOf(page);
  const pause = await centreOf(page, 'Pause');
  for (let attempt = 1; attempt <= 5; ++attempt) {
    await nextGameByTouch(page, finger);
    const start = playerAt(await waitForPlay(page));
    await finger.press(1, sectorPoint(pad, start.y < 110 ? 6 : 2));
    if (!(await framesPass(page, 3))) { await finger.lift(1); continue; }
    const before = await look(page);
    const touches = await page.evaluate(() => window.swerveProbe.pointerFrames.length);
    await finger.press(2, pause);
    const touchedAt = await page.evaluate((n) => window.swerveProbe.pointerFrames[n], touches);
    await finger.lift(2);
    const ranOn = await framesPass(page, 3);
    if (isGameOver(await look(page))) { await finger.lift(1); continue; }
    if (ranOn) fail('frames ran on after a second finger pressed Pause while the first steered');
    const pausedAt = await page.evaluate(() => window.swerveProbe.frames);
    if (pausedAt > touchedAt.frame + 2) fail(`Pause by touch paused ${pausedAt - touchedAt.frame} frames after the touch`);
    if (isGameOver(before) || !before.player) continue;
    const still = playerAt(before); // the pause sign may hide the player now
    await finger.tap(2, pause);
    if (!(await framesPass(page, 10))) fail('Pause by touch did not resume the game');
    const resumed = await look(page);
    await finger.lift(1);
    if (isGameOver(resumed)) continue;
    if (!resumed.player || Math.abs(playerAt(resumed).y - still.y) < 6) fail('after the pause the first finger no longer steered');
    await checkStops(page, 'the steering finger was lifted after the pause');
    return;
  }
  fail('every attempt at two fingers ended in a game over');
}

// Double taps and swipes over the game, the pad, a button and the space
// between them: the page neither zooms nor scrolls.
async function checkNoZoomOrScroll(page, finger, cdp) {
  const layout = await readLayout(page);
  const pad = await padOf(page);
  const game = [(layout.canvas.left + layout.canvas.right) / 2, (layout.canvas.top + layout.canvas.bottom) / 2];
  const between = [(pad.x + (await centreOf(page, 'Full screen'))[0]) / 2, layout.height - 4];
  const viewport = () => page.evaluate(() => ({
    scale: window.visualViewport.scale, x: window.scrollX, y: window.scrollY,
    offsetX: window.visualViewport.offsetLeft, offsetY: window.visualViewport.offsetTop,
  }));
  const check = async (what) => {
    await new Promise((resolve) => setTimeout(resolve, 300)); // a zoom or scroll would run its course
    const seen = await viewport();
    if (seen.scale !== 1) fail(`${what} zoomed the page to ${seen.scale}`);
    if (seen.x || seen.y || seen.offsetX || seen.offsetY) fail(`${what} scrolled the page: ${JSON.stringify(seen)}`);
  };
  // Pause twice over is pause and resume.
  const doubleTaps = [['the game', game], ['the pad', [pad.x, pad.y]], ['Pause', await centreOf(page, 'Pause')],
                      ['the space between the controls', between]];
  for (const [where, at] of doubleTaps) {
    await finger.tap(3, at);
    await finger.tap(3, at);
    await check(`a double tap over ${where}`);
  }
  // Swipes, with the browser's own gesture for each.
  for (const [where, [x, y]] of [['the game', game], ['the pad', [pad.x, pad.y]], ['the space between the controls', between]]) {
    for (const [dx, dy] of [[0, -200], [0, 200], [-150, 0], [150, 0]])
      await cdp.send('Input.synthesizeScrollGesture', {x, y, xDistance: dx, yDistance: dy, gestureSourceType: 'touch', speed: 2000});
    await check(`swipes over ${where}`);
  }
  const meta = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  if (/user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\.0*)?(\D|$)/.test(meta)) fail(`the page refuses pinch zoom: ${meta}`);
  // A long press would select words or open a menu: nothing can be selected.
  const selectable = await page.evaluate(() => getComputedStyle(document.querySelector('main')).userSelect);
  if (selectable !== 'none') fail(`the page's words can be selected on a touch screen (user-select: ${selectable})`);
  // Safari's pinch starts with a gesturestart event (Chromium has none: one
  // is sent here), refused over the game and the controls, left elsewhere.
  const pinches = await page.evaluate(() => ['#screen', '#steer', '#pause', 'h1'].map((selector) => {
    const gesture = new Event('gesturestart', {bubbles: true, cancelable: true});
    document.querySelector(selector).dispatchEvent(gesture);
    return gesture.defaultPrevented;
  }));
  if (pinches.join() !== 'true,true,true,false') fail(`Safari's pinch refused over #screen, #steer, #pause, h1: ${pinches}`);
}

// Steers by touch toward the nearest enemy until the game-over picture
// shows; Next game by touch then starts the next game in the same run.
async function checkGameOverByTouch(page, finger) {
  const pad = await padOf(page);
  await waitForPlay(page);
  let held = null;
  await waitFor('a collision with an enemy', async () => {
    const seen = await look(page);
    if (isGameOver(seen)) return true;
    if (!seen || !seen.player || !seen.enemy) return false;
    const cx = (seen.player.left + seen.player.right) / 2, cy = (seen.player.top + seen.player.bottom) / 2;
    const angle = Math.atan2(cy - seen.enemy.y, seen.enemy.x - cx);
    const sector = Math.round(angle / (Math.PI / 4)) & 7;
    if (sector !== held) {
      await (held === null ? finger.press(1, sectorPoint(pad, sector)) : finger.move(1, sectorPoint(pad, sector)));
      held = sector;
    }
    return false;
  }, 60000);
  await finger.lift(1);
  if (await framesPass(page, 1)) fail('frames ran on while the game-over picture was shown');
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  await finger.tap(2, await centreOf(page, 'Next game'));
  await waitForPlay(page);
  if (await page.evaluate(() => window.swerveProbe.firstFrames.length) !== runs)
    fail('Next game by touch started a new run of the page, not the next game');
}

// Pause and resume, then End and Play again, all by touch.
async function checkButtonsByTouch(page, finger) {
  for (let attempt = 1; ; ++attempt) {
    if (attempt > 5) fail('every attempt to pause by touch ended in a game over');
    await nextGameByTouch(page, finger);
    await waitForPlay(page);
    await finger.tap(2, await centreOf(page, 'Pause'));
    const ranOn = await framesPass(page, 3);
    if (isGameOver(await look(page))) continue;
    if (ranOn) fail('frames ran on after Pause was tapped');
    await finger.tap(2, await centreOf(page, 'Pause'));
    if (!(await framesPass(page, 5))) fail('a second tap on Pause did not resume the game');
    break;
  }
  await endAndPlayAgain(page, finger);
}

// The end of a run keeps the game's size: the words and Play again show
// over it, Play again in the screen and large enough to tap.
async function endAndPlayAgain(page, finger) {
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  const before = (await readLayout(page)).canvas;
  await finger.tap(2, await centreOf(page, 'End'));
  await waitInPage(page, 'the page to say the run has ended after End was tapped', () =>
    !document.getElementById('restart').hidden && /ended/.test(document.getElementById('message').textContent));
  if (await framesPass(page, 1)) fail('frames ran on after End was tapped');
  const {canvas, width, height, again} = await page.evaluate(() => {
    const r = document.getElementById('restart').getBoundingClientRect();
    return {again: {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height},
            canvas: document.querySelector('#screen canvas').getBoundingClientRect().toJSON(),
            width: innerWidth, height: innerHeight};
  });
  if (canvas.width !== before.width || canvas.height !== before.height || canvas.top !== before.top)
    fail(`the end of a run moved or resized the game: ${JSON.stringify(before)} -> ${JSON.stringify(canvas)}`);
  if (again.left < 0 || again.top < 0 || again.right > width || again.bottom > height ||
      again.width < SmallestTarget || again.height < SmallestTarget)
    fail(`Play again is off the screen or too small: ${JSON.stringify(again)} in ${width}x${height}`);
  await finger.tap(2, [again.left + again.width / 2, again.top + again.height / 2]);
  await waitInPage(page, 'a new run after Play again was tapped', (n) => window.swerveProbe.firstFrames.length > n, runs);
  await waitForPlay(page);
}

// What the page may show at the end of a run, each case the parts it
// shows besides the words and Play again: the three buttons; and the link
// to copy with its line, where the page cannot write the clipboard.
const RunEndShows = [
  ['the words and the three buttons', ['share', 'watch-best']],
  ['the link to copy', ['share', 'watch-best', 'share-said', 'share-link']],
];
const RunEndParts = ['notice', 'message', 'restart', 'share', 'watch-best', 'share-said', 'share-link'];

// Where the parts of the page's notice are, those shown, with the game's
// panel (its left 85 of 320 pixels) and the touch controls.
const readRunEnd = (page) => page.evaluate((parts, names) => {
  const box = (element) => element.getBoundingClientRect().toJSON();
  const shown = {};
  for (const id of parts) {
    const element = document.getElementById(id);
    if (element.getClientRects().length && box(element).width) shown[id] = box(element);
  }
  const canvas = box(document.querySelector('#screen canvas'));
  const controls = names.map((name) => box(document.querySelector(`[aria-label="${name}"]`)));
  return {shown, canvas, panelRight: canvas.left + canvas.width * 85 / 320, controls,
          width: innerWidth, height: innerHeight, message: document.getElementById('message').textContent};
}, RunEndParts, ControlNames);

// The end of a run by touch: the words say how to play again by touch (no
// Enter to press). Then on every screen of the table, upright and turned,
// at each ratio, with all that the page may show then: no part of it
// covers the game's score panel, which shows what the run reached (each
// lies right of the panel or below the game), nor a touch control; all of
// it is on the screen, and each button is a target large enough.
async function checkRunEndLayouts(page, finger, cdp) {
  await finger.tap(2, await centreOf(page, 'End'));
  await waitInPage(page, 'the page to say the run has ended after End was tapped', () =>
    !document.getElementById('restart').hidden && /ended/.test(document.getElementById('message').textContent));
  const {message} = await readRunEnd(page);
  if (/Enter/.test(message) || !/Tap Play again/.test(message))
    fail(`on a touch screen the page says "${message}" at the end of a run, not to tap Play again`);
  const checked = [];
  for (const [what, parts] of RunEndShows) {
    await page.evaluate((ids, line) => {
      for (const id of ids) document.getElementById(id).hidden = false;
      document.getElementById('share-said').textContent = line;
      document.getElementById('share-link').value = `${location.href}#${'x'.repeat(300)}`;
    }, parts, await page.evaluate(() => window.swerveMessages.linkToCopy));
    for (const ratio of Ratios) {
      for (const screen of Screens) {
        for (const turned of [false, true]) {
          const [width, height] = screen.size;
          const device = {deviceScaleFactor: ratio, isMobile: true, hasTouch: true,
                          width: turned ? height : width, height: turned ? width : height, isLandscape: turned};
          const name = `${device.width}x${device.height} at ${ratio}x${screen.notch ? ' with a notch' : ''}, ${what}`;
          await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: screen.notch ? (turned ? NotchTurned : NotchUpright) : {}});
          await page.setViewport(device);
          await fittedLayout(page, device, screen[turned ? 'turned' : 'upright'][Ratios.indexOf(ratio)]);
          const seen = await readRunEnd(page);
          for (const id of ['restart', ...parts]) if (!seen.shown[id]) fail(`${name}: #${id} is not shown`);
          // The link to copy may take the words' place.
          if (!seen.shown.message && !seen.shown['share-link']) fail(`${name}: the words are not shown`);
          for (const [id, part] of Object.entries(seen.shown)) {
            const at = `#${id} ${JSON.stringify(part)}`;
            if (part.left < seen.panelRight - 0.01 && part.top < seen.canvas.bottom - 0.01)
              fail(`${name}: ${at} covers the score panel (the game's left ${seen.panelRight - seen.canvas.left} px from ${seen.canvas.left})`);
            if (part.left < -0.01 || part.top < -0.01 || part.right > seen.width + 0.01 || part.bottom > seen.height + 0.01)
              fail(`${name}: ${at} is not all on the ${seen.width}x${seen.height} screen`);
            const control = seen.controls.findIndex((box) => overlaps(box, part));
            if (control >= 0) fail(`${name}: ${at} covers the touch control "${ControlNames[control]}"`);
            if (['restart', 'share', 'watch-best'].includes(id) && (part.width < SmallestTarget || part.height < SmallestTarget))
              fail(`${name}: ${at} is smaller than ${SmallestTarget} CSS px`);
          }
          checked.push(name);
        }
      }
    }
  }
  await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {}});
  await page.setViewport(phone);
  const phoneScreen = Screens.find((screen) => !screen.notch && screen.size.join() === `${phone.width},${phone.height}`);
  await fittedLayout(page, phone, phoneScreen.upright[Ratios.indexOf(phone.deviceScaleFactor)]);
  const runs = await page.evaluate(() => window.swerveProbe.firstFrames.length);
  const again = (await readRunEnd(page)).shown.restart;
  await finger.tap(2, [again.left + again.width / 2, again.top + again.height / 2]);
  await waitInPage(page, 'a new run after Play again was tapped', (n) => window.swerveProbe.firstFrames.length > n, runs);
  await waitForPlay(page);
  return checked.length;
}

// Twenty runs, each ended by End and started again by Play again, leave
// the page with the listeners and nodes it had, and its renderer with
// about the memory it had: a run that left its pictures or canvases behind
// would add about 1 MB each; the browser's own caches settling add a few.
// (bench/browser/runs_memory.js is the longer benchmark.)
const MaxRunsGrowthMb = 8;
async function checkRunsLeaveNothing(page, finger, cdp, renderer) {
  const counters = async () => {
    await page.evaluate(() => window.swerveProbe.firstFrames.forEach((frame) => { frame.pixels = null; }));
    await cdp.send('HeapProfiler.collectGarbage');
    return {...await cdp.send('Memory.getDOMCounters'), ownMb: rendererMemory(renderer).own};
  };
  const before = await counters();
  for (let run = 0; run < 20; ++run) await endAndPlayAgain(page, finger);
  const after = await counters();
  if (after.jsEventListeners > before.jsEventListeners)
    fail(`20 runs added ${after.jsEventListeners - before.jsEventListeners} event listeners (${before.jsEventListeners} -> ${after.jsEventListeners})`);
  if (after.nodes > before.nodes + 10) fail(`20 runs added ${after.nodes - before.nodes} DOM nodes (${before.nodes} -> ${after.nodes})`);
  if (after.ownMb - before.ownMb > MaxRunsGrowthMb)
    fail(`20 runs added ${(after.ownMb - before.ownMb).toFixed(1)} MB to the renderer's own memory ` +
         `(${before.ownMb.toFixed(1)} -> ${after.ownMb.toFixed(1)} MB)`);
  return {before, after};
}

// A touch on the pad, a button that holds a key or the game must be
// claimed as it starts: an unclaimed one makes Chromium hold back the
// game's frames for about 100 ms. Full screen and Play again act on the
// click, which a claimed touch would not give.
// After the page has been in full screen (by its button, and back),
// Chromium sends touches as ones that cannot be cancelled, which hold no
// frames back: a touch on the pad still shows in the first or second frame
// after it, and a touch that could be cancelled is still claimed.
async function checkTouchAfterFullScreen(page, finger) {
  const full = (wanted) => waitInPage(page, `the page ${wanted ? 'in' : 'out of'} full screen`,
                                      (w) => !!document.fullscreenElement === w, wanted);
  await finger.tap(3, await centreOf(page, 'Full screen'));
  await full(true);
  await finger.tap(3, await centreOf(page, 'Full screen'));
  await full(false);
  const pad = await padOf(page);
  const before = await page.evaluate(() => window.swerveProbe.touchStarts.length);
  await onCentredGames(page, finger, pad, 'every attempt at steering after full screen ended in a game over', async () => {
    const traced = await traceTouch(page, () => finger.press(1, sectorPoint(pad, 0)));
    await finger.lift(1);
    if (!traced.played) return false;
    const [first, ...next] = traced.seen.map(playerAt);
    if (!next.some((at) => at.x > first.x))
      fail('after full screen, a touch on the pad did not move the player in the first two frames after it');
    return true;
  });
  const touches = (await page.evaluate(() => window.swerveProbe.touchStarts)).slice(before);
  const unclaimed = touches.filter((touch) => touch.on === 'steer' && touch.cancelable && !touch.claimed);
  if (unclaimed.length) fail(`after full screen, ${unclaimed.length} touches on the pad could be cancelled but were not claimed`);
  return touches.filter((touch) => !touch.cancelable).length;
}

function checkTouchesClaimed(touchStarts) {
  const claimedPlaces = ['steer', 'next-game', 'pause', 'end', 'screen'];
  const onKeys = touchStarts.filter((touch) => claimedPlaces.includes(touch.on));
  const named = new Set(onKeys.map((touch) => touch.on));
  if (named.size < claimedPlaces.length) fail(`the test touched only ${[...named].join(', ')} of ${claimedPlaces.join(', ')}`);
  const unclaimed = onKeys.filter((touch) => !touch.claimed);
  if (unclaimed.length) fail(`${unclaimed.length} of ${onKeys.length} touches on ${[...new Set(unclaimed.map((t) => t.on))]} were not claimed`);
  const clicked = touchStarts.filter((touch) => ['restart', 'full-screen'].includes(touch.on) && touch.claimed);
  if (clicked.length) fail(`touches on ${clicked.map((t) => t.on)} were claimed, so they give no click`);
}

function summarise(shownIn) {
  const ms = shownIn.map((entry) => entry.ms).filter((value) => value !== null).sort((a, b) => a - b);
  const first = shownIn.filter((entry) => entry.frame === 1).length;
  const median = ms.length ? ms[Math.floor(ms.length / 2)].toFixed(1) : '?';
  const worst = ms.length ? ms[ms.length - 1].toFixed(1) : '?';
  return `${first} of ${shownIn.length} in the first frame after the touch, ${shownIn.length - first} in the second; ` +
         `presented ${median} ms after the touch (median), ${worst} ms at worst`;
}

runSuite('touch test', {site}, async ({browser, url}) => {
  await checkLayouts(browser, url);
  console.log(`layout: ${Screens.length} screens from 320x568 to 1024x1366, upright and turned, at ${Ratios.join(' and ')} device px per CSS px: ` +
              'the page within the screen, the game at the largest whole scale, nothing cut off or covered, the controls clear of the sides; no controls on a desktop');

  const page = await openDevice(browser, url, phone);
  const cdp = await page.createCDPSession();
  const finger = fingers(cdp);
  const shownIn = await checkEightDirections(page, finger);
  console.log(`steering: all eight directions by touch; ${summarise(shownIn)}`);
  await checkSlide(page, finger);
  console.log('steering: a slide over the pad changes direction with no frame standing still');
  await checkLettingGo(page, finger);
  console.log('steering: a cancelled touch and a lost focus let go');
  await checkWaysToSteer(page, finger);
  console.log('steering: a thumb sliding onto the pad from the game, one past the rim, a second finger after the first lifts');
  await checkTwoFingers(page, finger);
  console.log('two fingers: Pause pressed while steering pauses, and steering goes on after');
  await checkNoZoomOrScroll(page, finger, cdp);
  console.log('no zoom or scroll from double taps and swipes over the game and the controls');
  await checkGameOverByTouch(page, finger);
  console.log('game over by touch; Next game starts the next game');
  await checkButtonsByTouch(page, finger);
  console.log('Pause and resume, End and Play again, by touch');
  const runEnds = await checkRunEndLayouts(page, finger, cdp);
  console.log(`end of a run: the words say to tap Play again; in ${runEnds} layouts (every screen upright and turned, ` +
              'at each ratio, with the buttons and with the link to copy) nothing covers the score panel or a ' +
              'control, all of it on the screen, each button a large enough target');
  checkTouchesClaimed(await page.evaluate(() => window.swerveProbe.touchStarts));
  console.log('every touch on the pad, the key buttons and the game was claimed as it started');
  const uncancellable = await checkTouchAfterFullScreen(page, finger);
  console.log(`after full screen and back, a touch on the pad steers in the first two frames ` +
              `(${uncancellable} touches came as ones that cannot be cancelled)`);
  const {before, after} = await checkRunsLeaveNothing(page, finger, cdp, gameRenderer(browser));
  console.log(`runs: 20 more left ${after.jsEventListeners} listeners (${before.jsEventListeners} before), ` +
              `${after.nodes} nodes (${before.nodes} before) and the renderer's own memory at ` +
              `${after.ownMb.toFixed(1)} MB (${before.ownMb.toFixed(1)} MB before)`);
  await page.close();
});
