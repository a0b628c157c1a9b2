// Records the games kept in replays.json, which the browser and engine
// tests play back (replay_checks.js, checkKeptReplays): scripted games in
// Chromium, each shared as a link, with the score its replay reaches (the
// game's own), its frame count and a hash of its frames as the replay
// shows them (a replay's best row reads 000, whatever the player's was). Made again only when a change to the
// rules or the drawing is meant to change every game:
//   node tests/browser/record_replays.js SITE-FOLDER
'use strict';
const fs = require('fs');
const {fail, runSuite, openGame, waitForPlay} = require('./harness.js');
const {
  FixturesFile, hashOfFrames, playScriptedGame, shareLink, endRunAndReadWords, scoreInWords, stubSharing, watchReplay,
} = require('./replay_checks.js');

const [site] = process.argv.slice(2);
if (!site) fail('usage: node record_replays.js SITE');

// Which games: the first of a run with every extra, one without, and the
// second game of a run (so that draws come before it).
const Games = [
  {name: 'first game with a pause, full screen and a focus loss', script: {}, gamesBefore: 0},
  {name: 'first game, steered only', script: {fullScreen: false, focusLoss: false}, gamesBefore: 0},
  {name: 'second game of a run', script: {fullScreen: false, focusLoss: false}, gamesBefore: 1},
];

runSuite('recording the kept replays', {site}, async ({browser, url, log}) => {
  const games = [];
  for (const game of Games) {
    const page = await openGame(await browser.createBrowserContext(), url);
    await page.evaluateOnNewDocument(stubSharing);
    await page.goto(url);
    for (let i = 0; i < game.gamesBefore; ++i) {
      await playScriptedGame(page, game.script);
      await page.keyboard.press('Enter');
      await waitForPlay(page);
      await page.evaluate(() => { window.swerveProbe.hashes = []; });
    }
    await playScriptedGame(page, game.script);
    const {fragment} = await shareLink(page);
    const score = scoreInWords(await endRunAndReadWords(page), game.name);
    const viewer = await openGame(await browser.createBrowserContext(), url);
    await viewer.evaluateOnNewDocument(stubSharing);
    const replayed = await watchReplay(viewer, url, fragment);
    if (replayed.score !== score) fail(`${game.name}: the game reached ${score} points, its replay ${replayed.score}`);
    games.push({name: game.name, link: fragment, score, frames: replayed.hashes.length,
                framesHash: hashOfFrames(replayed.hashes)});
    log(`${game.name}: ${score} points, ${replayed.hashes.length} frames, a link of ${fragment.length} characters`);
  }
  fs.writeFileSync(FixturesFile, JSON.stringify({
    about: 'Games recorded by tests/browser/record_replays.js in Chromium; the tests play them back.',
    games,
  }, null, 2) + '\n');
});
