// Replays and the kept best, checked in every engine: a game played by a
// scripted player, shared as a link and opened in a fresh profile plays the
// same frames to the same score; the recorded games kept beside this file
// (replays.json) still play as they did; damaged links are refused in one
// sentence with the game playable; the best is kept across a reload and a
// run's end, and refused storage leaves the game playing. `page` is a
// puppeteer page or WebKit's (webkit.js); a fresh profile comes from
// `newProfile()`, which gives such a page with the probe in it.
'use strict';
const fs = require('fs');
const path = require('path');
const {fail, look, isGameOver, waitInPage, waitForPlay, framesPass, loadReferences} = require('./harness.js');

const FixturesFile = path.join(__dirname, 'replays.json');

const frameHashes = (page) => page.evaluate(() => (window.swerveProbe.hashes || []).slice());
// One hash of a whole game's frames, for the fixtures.
function hashOfFrames(hashes) {
  let hash = 2166136261;
  for (const value of hashes) hash = Math.imul(hash ^ value, 16777619) >>> 0;
  return hash.toString(16).padStart(8, '0');
}

// In the page: the player's box and the target's centre, by their colours.
function playerAndTarget() {
  const canvas = document.querySelector('#screen canvas');
  if (!canvas) return null;
  const pixels = canvas.getContext('2d').getImageData(85, 5, 230, 230).data;
  let player = null, target = null, gameOver = 0;
  for (let y = 0; y < 230; ++y) {
    for (let x = 0; x < 230; ++x) {
      const i = (y * 230 + x) * 4, r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      if (r === 140 && g === 140 && b === 140) target = target || {x: x + 5, y: y + 5};
      else if (b > r + 40 && b > g + 20) player = player || {x: x + 5, y: y + 5};
      else if (r !== 255 || g !== 255 || b !== 255) gameOver += 1;
    }
  }
  return {player, target, whiteField: gameOver < 230 * 230 / 2};
}

// The arrows that lead from the player toward the target: one, or two for
// a diagonal.
function arrowsToward(seen) {
  const arrows = [];
  if (!seen.player || !seen.target) return arrows;
  const dx = seen.target.x - seen.player.x, dy = seen.target.y - seen.player.y;
  if (dx > 2) arrows.push('ArrowRight');
  if (dx < -2) arrows.push('ArrowLeft');
  if (dy > 2) arrows.push('ArrowDown');
  if (dy < -2) arrows.push('ArrowUp');
  return arrows;
}

// A scripted player: steers toward each target, diagonals included, pauses
// once, goes full screen and back once where the engine lets it, loses the
// focus once (which pauses) and resumes, until an enemy hits it. `script`
// names what the engine cannot do. Returns the game's frame hashes.
async function playScriptedGame(page, {fullScreen = true, focusLoss = true} = {}) {
  await loadReferences(page);
  await waitForPlay(page);
  const held = new Set();
  let step = 0;
  const extras = [
    [40, 'a pause', async () => { await page.keyboard.press('p'); await page.keyboard.press('p'); }],
    [80, 'full screen', fullScreen && (async () => { await page.keyboard.press('F11'); await page.keyboard.press('F11'); })],
    // The game lets go of every key when the page loses the keyboard: the
    // player lifts them and presses again.
    [120, 'a focus loss', focusLoss && (async () => {
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      for (const key of held) await page.keyboard.up(key);
      held.clear();
      await page.keyboard.press('p');
    })],
  ];
  for (;;) {
    const seen = await page.evaluate(playerAndTarget);
    if (!seen || isGameOver(await look(page))) break;
    const wanted = new Set(arrowsToward(seen));
    for (const key of [...held]) if (!wanted.has(key)) { await page.keyboard.up(key); held.delete(key); }
    for (const key of wanted) if (!held.has(key)) { await page.keyboard.down(key); held.add(key); }
    ++step;
    for (const [at, , act] of extras) if (step === at && act) await act();
    if (step > 3000) fail('the scripted game did not end in 3,000 steps');
  }
  for (const key of held) await page.keyboard.up(key);
  return frameHashes(page);
}

// The page's words, once the run has ended (Escape on the game-over screen).
async function endRunAndReadWords(page) {
  await page.keyboard.press('Escape');
  await waitInPage(page, 'the run to end', () => !document.getElementById('restart').hidden &&
      document.getElementById('message').textContent !== '');
  return page.evaluate(() => document.getElementById('message').textContent);
}

function scoreInWords(words, what) {
  const found = /(\d+) points?/.exec(words);
  if (!found) fail(`${what}: the page's words "${words}" give no score`);
  return Number(found[1]);
}

// Opens the link in the page and waits for the replay to end; its frames,
// and the score it reached in the page's words. meanwhile(), if given, runs
// once the replay plays.
async function watchReplay(page, url, fragment, meanwhile) {
  await page.goto(url + '#' + fragment);
  await waitInPage(page, 'the page to mark the replay', () => !document.getElementById('replay-mark').hidden);
  if (meanwhile) await meanwhile();
  await waitInPage(page, 'the replay to end', () => document.getElementById('replay-mark').hidden &&
      /replay/i.test(document.getElementById('message').textContent));
  const words = await page.evaluate(() => document.getElementById('message').textContent);
  return {hashes: await frameHashes(page), score: scoreInWords(words, 'the replay'), words};
}

// The link the page shares, taken from the clipboard's stand-in. `page`
// was opened with stubSharing.
async function shareLink(page) {
  await waitInPage(page, 'the Share button on the game-over screen', () => !document.getElementById('share').hidden);
  await page.keyboard.press('s');
  await waitInPage(page, 'the link on the clipboard', () => window.sharedLinks.length > 0);
  const link = await page.evaluate(() => window.sharedLinks[0]);
  const fragment = link.split('#')[1];
  if (!/^replay=1\.[A-Za-z0-9_-]+$/.test(fragment || '')) fail(`the shared link ${link} holds no game`);
  return {link, fragment};
}

// Before the page's scripts: frame hashes from the first frame on, and the
// clipboard (Web Share is absent on a desktop) caught.
function stubSharing() {
  window.swerveProbe.hashes = [];
  window.sharedLinks = [];
  delete Navigator.prototype.share;
  Object.defineProperty(navigator, 'clipboard', {
    value: {writeText: (text) => { window.sharedLinks.push(text); return Promise.resolve(); }},
  });
}

// A scripted game, shared, then opened in a fresh profile: every frame the
// same, and the same score.
async function checkSharedGameReplays({newProfile, url, script}) {
  const player = await newProfile(stubSharing);
  await player.goto(url);
  const played = await playScriptedGame(player, script);
  const {fragment} = await shareLink(player);
  const score = scoreInWords(await endRunAndReadWords(player), 'the played game');
  const viewer = await newProfile(stubSharing);
  // The viewer's keys only pause it: arrows held and let go change nothing.
  const replayed = await watchReplay(viewer, url, fragment, async () => {
    await loadReferences(viewer);
    await waitForPlay(viewer);
    for (const key of ['ArrowLeft', 'ArrowUp']) {
      await viewer.keyboard.down(key);
      await framesPass(viewer, 20);
      await viewer.keyboard.up(key);
    }
    await viewer.keyboard.press('p');
    if (await framesPass(viewer, 3)) fail('P did not pause the replay');
    await viewer.keyboard.press('p');
  });
  if (replayed.score !== score) fail(`the game reached ${score} points, its replay ${replayed.score}`);
  if (replayed.hashes.length !== played.length)
    fail(`the game showed ${played.length} frames, its replay ${replayed.hashes.length}`);
  const first = played.findIndex((hash, i) => hash !== replayed.hashes[i]);
  if (first >= 0) fail(`the replay's frame ${first} differs from the game's (of ${played.length})`);

  // Escape ends a replay, which the page says; Play then starts a game of
  // the viewer's own, and the address no longer holds the link.
  await stopReplayAndPlay(viewer, url, fragment);
  return {fragment, score, frames: played.length};
}

async function stopReplayAndPlay(page, url, fragment) {
  await page.goto('about:blank');
  await page.goto(url + '#' + fragment);
  await waitInPage(page, 'the page to mark the replay', () => !document.getElementById('replay-mark').hidden);
  await loadReferences(page);
  await waitForPlay(page);
  await page.keyboard.press('Escape');
  await waitInPage(page, 'the words for a stopped replay', () =>
    document.getElementById('message').textContent.startsWith(window.swerveMessages.replayStopped));
  await page.click('#restart');
  await waitInPage(page, "the viewer's own game", () => document.getElementById('replay-mark').hidden && !location.hash &&
      document.getElementById('message').textContent === '');
  await waitForPlay(page);
}

// The recorded games kept beside this file play to their scores, with the
// same frames where `sameFrames` (the engine the fixtures were recorded in:
// each engine decodes the pictures its own way).
async function checkKeptReplays({page, url, sameFrames = false}) {
  const fixtures = JSON.parse(fs.readFileSync(FixturesFile, 'utf8'));
  for (const fixture of fixtures.games) {
    await page.goto('about:blank'); // a new document, whose probe hashes from its first frame
    const replayed = await watchReplay(page, url, fixture.link);
    if (replayed.score !== fixture.score) fail(`${fixture.name}: reached ${replayed.score} points, not ${fixture.score}`);
    if (replayed.hashes.length !== fixture.frames) fail(`${fixture.name}: ${replayed.hashes.length} frames, not ${fixture.frames}`);
    if (sameFrames && hashOfFrames(replayed.hashes) !== fixture.framesHash)
      fail(`${fixture.name}: its frames are not those recorded (hash ${hashOfFrames(replayed.hashes)}, not ${fixture.framesHash})`);
  }
  return `${fixtures.games.length} games, ${sameFrames ? 'frames and scores' : 'frame counts and scores'}`;
}

// Links that hold no game this page can play, made from a good one: each
// says the one sentence, plays no replay, raises no page error, and
// leaves the game to play as usual.
function damagedLinks(good) {
  const body = good.slice('replay=1.'.length);
  const changed = (at) => good.slice(0, at) + (good[at] === 'A' ? 'B' : 'A') + good.slice(at + 1);
  return [
    ['cut to its prefix', 'replay=1.'],
    ['cut after a quarter', good.slice(0, Math.floor(good.length / 4))],
    ['cut in half', good.slice(0, Math.floor(good.length / 2))],
    ['its last character cut', good.slice(0, -1)],
    ['a character changed at its start', changed('replay=1.'.length)],
    ['a character changed in its middle', changed(Math.floor(good.length / 2))],
    ['its last character changed', changed(good.length - 1)],
    ['an unknown version', 'replay=2.' + body],
    ["another site's fragment", '/settings?tab=2'],
    // A million characters: Firefox opens no address of 2^20 or more.
    ['a megabyte of text', 'replay=1.' + 'A'.repeat(1000000)],
  ];
}

async function checkDamagedLinks({page, url}) {
  const fixtures = JSON.parse(fs.readFileSync(FixturesFile, 'utf8'));
  // WebKit's driver reports no page errors: there the page's own failure
  // words, which an error of the game's scripts brings, tell.
  const errors = [], noteError = (error) => errors.push(error.message);
  if (page.on) page.on('pageerror', noteError);
  try {
    await refuseEach(page, url, damagedLinks(fixtures.games[0].link), errors);
  } finally {
    if (page.off) page.off('pageerror', noteError);
  }
  return `${damagedLinks('replay=1.AAAA').length} damaged links refused, each in one sentence, the game playable`;
}

async function refuseEach(page, url, links, errors) {
  for (const [name, fragment] of links) {
    await page.goto('about:blank');
    await page.goto(url + '#' + fragment);
    await waitInPage(page, `the page's words on a link ${name}`, () =>
      window.swerveMessages && document.getElementById('message').textContent === window.swerveMessages.linkCannotBePlayed);
    const shown = await page.evaluate(() => ({
      replay: !document.getElementById('replay-mark').hidden, address: location.hash,
      failure: document.getElementById('message').className === 'failure',
    }));
    if (shown.replay || shown.failure) fail(`a link ${name}: ${shown.replay ? 'a replay plays' : 'the page reports a failure'}`);
    if (shown.address) fail(`a link ${name}: the address still holds it (${shown.address.slice(0, 40)})`);
    await page.keyboard.press('Enter');
    await loadReferences(page);
    await waitForPlay(page);
    if (errors.length) fail(`a link ${name}: page errors: ${errors.join('; ')}`);
  }
}

// ---- The kept best ----

// The best row (the digits at 15..60 x 180..210) of the canvas now.
const bestRow = (page) => page.evaluate(() => {
  const canvas = document.querySelector('#screen canvas');
  return Array.from(canvas.getContext('2d').getImageData(15, 180, 45, 30).data).join(',');
});
const firstFrameBestRow = (page, run) => page.evaluate((n) => {
  const pixels = window.swerveProbe.firstFrames[n].pixels, row = [];
  for (let y = 180; y < 210; ++y) for (let x = 15; x < 60; ++x) for (let c = 0; c < 4; ++c) row.push(pixels[(y * 320 + x) * 4 + c]);
  return row.join(',');
}, run);

// A game that scores keeps its best: the next game's best row shows it, and
// so do the first frames of the next run and of the next visit; the site's
// storage holds it under the game's folder, and nothing else of the
// origin's storage.
async function checkKeptBest({newProfile, url}) {
  const page = await newProfile(stubSharing);
  await page.goto(url);
  await waitInPage(page, 'the first frame', () => window.swerveProbe.firstFrames.length > 0);
  const none = await firstFrameBestRow(page, 0);
  let score = 0;
  for (let tries = 0; score === 0; ++tries) {
    if (tries === 5) fail('five scripted games in a row scored nothing');
    await playScriptedGame(page, {fullScreen: false, focusLoss: false});
    await page.keyboard.press('Enter');
    await waitForPlay(page);
    score = await page.evaluate(() => {
      const kept = Object.keys(localStorage).map((key) => [key, JSON.parse(localStorage.getItem(key))]);
      return kept.length === 1 && kept[0][0] === 'swerve /games/swerve/' ? kept[0][1].best : -1;
    });
    if (score < 0) fail(`the site's storage holds ${await page.evaluate(() => JSON.stringify(Object.keys(localStorage)))}`);
  }
  const kept = await bestRow(page);
  if (kept === none) fail(`the next game's best row reads 000 after a game of ${score} points`);
  const words = await endRunAndReadWords(page);
  if (!words.includes(`best: ${score}`) && !words.includes(`best: ${score}.`)) fail(`after the run the page says "${words}", not the best ${score}`);
  await page.click('#restart');
  await waitInPage(page, "the next run's first frame", () => window.swerveProbe.firstFrames.length > 1);
  if (await firstFrameBestRow(page, 1) !== kept) fail(`the next run's first frame does not show the best of ${score}`);
  await page.reload();
  await waitInPage(page, "the next visit's first frame", () => window.swerveProbe.firstFrames.length > 0);
  if (await firstFrameBestRow(page, 0) !== kept) fail(`the next visit's first frame does not show the best of ${score}`);

  // The page after a run offers the best game's replay, which plays it.
  await loadReferences(page);
  await waitForPlay(page);
  await endRunAndReadWords(page);
  await waitInPage(page, 'Watch your best after the run', () => !document.getElementById('watch-best').hidden);
  await page.evaluate(() => { window.swerveProbe.hashes = []; });
  await page.click('#watch-best');
  await waitInPage(page, 'the best game to replay', () => !document.getElementById('replay-mark').hidden);
  await waitInPage(page, 'the best game\'s replay to end', () => document.getElementById('replay-mark').hidden &&
      /replay/i.test(document.getElementById('message').textContent));
  const watched = scoreInWords(await page.evaluate(() => document.getElementById('message').textContent), 'the best replay');
  if (watched !== score) fail(`the best was ${score}, its replay reached ${watched}`);
  return `a best of ${score} kept across the run's end and a reload, and its replay watched to ${watched}`;
}

// Storage the browser refuses (site data blocked: touching localStorage
// throws) or that is full (setItem throws): the game plays from 000, a game
// ends and the next starts, and the page says nothing alarming.
async function checkRefusedStorage({newProfile, url}) {
  const refusals = [
    ['site data blocked', () => {
      Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('blocked', 'SecurityError'); }});
    }],
    ['a full quota', () => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    }],
  ];
  for (const [name, refuse] of refusals) {
    const page = await newProfile(refuse);
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(url);
    await playScriptedGame(page, {fullScreen: false, focusLoss: false});
    await page.keyboard.press('Enter');
    await waitForPlay(page);
    const words = await endRunAndReadWords(page);
    if (errors.length || /error|could not|cannot/i.test(words)) fail(`${name}: the page says "${words}" (errors: ${errors.join('; ')})`);
  }
  return `${refusals.map(([name]) => name).join(', ')}: the game plays on`;
}

module.exports = {
  checkDamagedLinks, checkKeptBest, checkRefusedStorage,
  FixturesFile, hashOfFrames, playScriptedGame, shareLink, endRunAndReadWords, scoreInWords, watchReplay, stubSharing,
  checkSharedGameReplays, checkKeptReplays,
};
