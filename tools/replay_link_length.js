// How long a replay link (web/replay_link.js) grows with play: the changes a
// scripted keyboard player makes in games of 1, 5 and 15 minutes at 100
// frames a second, turning 2, 4 and 6 times a second, and the link each
// game makes. The aim is at most 1,000 characters a minute of play.
//   node tools/replay_link_length.js [--seed S]
//
// The player as the game records a keyboard: each key event is read in a
// frame of its own; a heading is one arrow (up, left, down, right:
// directions 0, 2, 4, 6) or, for a diagonal, the two arrows beside it held
// together (up-left, 1, is up and left); a turn lets go of the arrows the new
// heading lacks, then presses those it adds, one event a frame. The turns
// come at jittered intervals, a third of them to diagonals.
'use strict';
const path = require('path');
const link = require(path.join(__dirname, '..', 'web', 'replay_link.js'));

const FramesPerSecond = 100, DiagonalShare = 1 / 3, Jitter = 0.5;
const Minutes = [1, 5, 15], TurnsPerSecond = [2, 4, 6], AimPerMinute = 1000;

function prng(seed) { // mulberry32
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

// The arrows of a heading, one bit each by direction.
const arrowsOf = (heading) => heading % 2 === 0 ? 1 << heading : (1 << (heading - 1)) | (1 << ((heading + 1) % 8));

function playerGame(rand, minutes, turnsPerSecond) {
  const frames = minutes * 60 * FramesPerSecond, meanGap = FramesPerSecond / turnsPerSecond;
  const changes = [];
  let held = 0, heading = -1, frame = Math.floor(rand() * meanGap);
  for (;;) {
    let next;
    do {
      const diagonal = rand() < DiagonalShare;
      next = 2 * Math.floor(rand() * 4) + (diagonal ? 1 : 0);
    } while (next === heading);
    const target = arrowsOf(next), events = [];
    for (let d = 0; d < 8; ++d) if (held & ~target & (1 << d)) events.push(d); // let go first
    for (let d = 0; d < 8; ++d) if (target & ~held & (1 << d)) events.push(d);
    if (frame + events.length > frames) break;
    events.forEach((direction, i) => changes.push((frame + i) * 8 + direction));
    held = target;
    heading = next;
    // A turn's events take at most four frames; the next turn waits for them.
    frame += Math.max(events.length, Math.round(meanGap * (1 - Jitter + 2 * Jitter * rand())));
  }
  return {seed: Math.floor(rand() * 2 ** 32), drawsBefore: 7 + Math.floor(rand() * 200), frames,
          changes: Uint32Array.from(changes)};
}

const args = process.argv.slice(2);
const seedAt = args.indexOf('--seed');
const rand = prng(seedAt >= 0 ? Number(args[seedAt + 1]) : 20270105);
const rows = [['minutes', 'turns/s', 'changes', 'link chars', 'chars/min']];
let missed = [];
for (const turns of TurnsPerSecond) {
  for (const minutes of Minutes) {
    const game = playerGame(rand, minutes, turns), text = link.encode(game);
    const back = link.decode(text);
    if (!back || back.changes.length !== game.changes.length) throw new Error(`the ${minutes}-minute game did not decode`);
    const perMinute = Math.round(text.length / minutes);
    if (perMinute > AimPerMinute) missed.push(`${turns} turns/s over ${minutes} min`);
    rows.push([minutes, turns, game.changes.length, text.length, perMinute]);
  }
}
for (const row of rows) console.log(row.map((cell, i) => String(cell).padStart(i ? 11 : 7)).join(''));
console.log(missed.length ? `over the aim of ${AimPerMinute} characters a minute: ${missed.join('; ')}`
                          : `every game within the aim of ${AimPerMinute} characters a minute`);
