// The replay link's decoder (web/replay_link.js) against outside input, in
// node alone: random and extreme games come back exactly; a link with one
// character changed, cut short, foreign, absurd or random is refused without
// a throw; bytes damaged behind a good CRC reach the structure checks, and
// whatever they let through is a game the recorder could have made; every
// decode is quick. The cases come from a seeded generator, so a run repeats;
// the work runs in a worker so that a decode that never returns fails the
// test instead of hanging it.
//   node tests/browser/replay_link_test.js [--seconds N] [--seed S]
// --seconds N: after the fixed cases, N more seconds of random ones (a fuzz
// session); --seed S: another stream of cases.
'use strict';
const path = require('path');
const {Worker, isMainThread, workerData, parentPort} = require('worker_threads');

// The recorder's bounds, which any decoded game must keep.
const MaxChanges = 65536, MaxFrames = 2 ** 28, MaxDraws = 2 ** 24, MaxSeed = 2 ** 32 - 1;
const DecodeBoundMs = 200;
const Alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
const Foreign = ['.', '=', '+', '/', ' ', '%', '#', '\0', '\u00e9', '\uff21'];
const THREW = Symbol('threw');

function prng(seed) { // mulberry32
  let state = seed >>> 0;
  const next32 = () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (t ^ (t >>> 14)) >>> 0;
  };
  const rand = () => next32() / 2 ** 32;
  const int = (n) => Math.floor(rand() * n); // 0 .. n-1
  const pick = (list) => list[int(list.length)];
  const logInt = (max) => Math.min(max, Math.floor(Math.exp(rand() * Math.log(max + 1)))); // 1 .. max, small ones often
  return {next32, rand, int, pick, logInt};
}

// Only to build damaged links whose check still passes.
function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xEDB88320 : crc >>> 1;
  }
  return (crc ^ 0xFFFFFFFF) >>> 0;
}
const payloadOf = (text) => Buffer.from(text.slice(text.indexOf('.') + 1), 'base64url').subarray(0, -4);
function linkOf(payload, {version = 1, crc = crc32(payload)} = {}) {
  const bytes = Buffer.concat([Buffer.from(payload), Buffer.from([crc >>> 24, crc >>> 16 & 255, crc >>> 8 & 255, crc & 255])]);
  return `replay=${version}.` + bytes.toString('base64url');
}

function game(seed, drawsBefore, frames, pairs) {
  return {seed, drawsBefore, frames, changes: Uint32Array.from(pairs, ([frame, direction]) => frame * 8 + direction)};
}
const range = (n, f) => Array.from({length: n}, (_, i) => f(i));

// Changes as a recording makes them: frames in order, below the game's
// length, each direction at most once in a frame, in any order within it.
function randomChanges(r, frames, most) {
  const count = r.rand() < 0.1 ? 0 : r.logInt(most);
  const spread = r.pick([1, 2, 5, 30, 1000, Math.max(1, Math.floor(frames / (count + 1)))]);
  const pairs = [];
  for (let frame = r.int(Math.min(frames, spread)); pairs.length < count && frame < frames; frame += 1 + r.int(spread)) {
    const directions = range(8, (i) => i);
    for (let i = 7; i > 0; --i) { const j = r.int(i + 1); [directions[i], directions[j]] = [directions[j], directions[i]]; }
    const inFrame = 1 + Math.floor(r.rand() ** 3 * 8);
    for (const direction of directions.slice(0, Math.min(inFrame, count - pairs.length))) pairs.push([frame, direction]);
  }
  return pairs;
}
function randomGame(r, most = 3000) {
  const frames = r.rand() < 0.1 ? r.pick([1, 2, MaxFrames]) : r.logInt(MaxFrames);
  return game(r.rand() < 0.2 ? r.pick([0, MaxSeed]) : r.next32(),
              r.rand() < 0.2 ? r.pick([0, MaxDraws]) : r.logInt(MaxDraws) - (r.rand() < 0.5 ? 1 : 0),
              frames, randomChanges(r, frames, most));
}

const EdgeGames = [
  ['no changes, one frame', game(0, 0, 1, [])],
  ['no changes, every number at its largest', game(MaxSeed, MaxDraws, MaxFrames, [])],
  ['one change at frame 0 of one', game(1, 2, 1, [[0, 4]])],
  ['one change at the last frame', game(7, 0, 1000, [[999, 6]])],
  ['one change at the last of 2^28 frames', game(MaxSeed, MaxDraws, MaxFrames, [[MaxFrames - 1, 7]])],
  ['changes at the first and last of 2^28 frames', game(5, 5, MaxFrames, [[0, 0], [MaxFrames - 1, 0]])],
  ['8 changes in one frame', game(3, 9, 50, [5, 3, 0, 7, 1, 6, 2, 4].map((d) => [20, d]))],
  ['8 changes in each of two frames in a row', game(3, 9, 50, [[0, 0], [0, 1], [0, 2], [0, 3], [0, 4], [0, 5], [0, 6], [0, 7],
                                                               [1, 7], [1, 6], [1, 5], [1, 4], [1, 3], [1, 2], [1, 1], [1, 0]])],
  ['65536 changes, 8 a frame', game(11, 12, 8192, range(MaxChanges, (i) => [i >> 3, 7 - (i & 7)]))],
  ['65536 changes, one a frame, to the last frame', game(11, 12, MaxChanges, range(MaxChanges, (i) => [i, i % 8]))],
  ['65536 changes 4096 frames apart (the longest link)', game(MaxSeed, MaxDraws, MaxFrames, range(MaxChanges, (i) => [i * 4096, i % 8]))],
];

// Games past the recorder's bounds, as the encoder writes them: none is a game.
const PastBounds = [
  ['no frames', game(0, 0, 0, [])],
  ['2^28 + 1 frames', game(0, 0, MaxFrames + 1, [])],
  ['2^24 + 1 draws before', game(0, MaxDraws + 1, 10, [])],
  ['a change at frame == frames', game(0, 0, 10, [[10, 0]])],
  ['a change at frame 2^28', game(0, 0, MaxFrames, [[MaxFrames, 0]])],
  ['a change at frame 2^29 - 1', game(0, 0, MaxFrames, [[2 ** 29 - 1, 0]])],
  ['one direction twice in a frame', game(0, 0, 10, [[3, 2], [3, 5], [3, 2]])],
  ['9 changes in a frame', game(0, 0, 10, [0, 1, 2, 3, 4, 5, 6, 7, 0].map((d) => [4, d]))],
  ['65537 changes', game(0, 0, MaxChanges + 1, range(MaxChanges + 1, (i) => [i, 0]))],
];

function describe(value) {
  try { return describeOrThrow(value); } catch (error) { return typeof value; }
}
function describeOrThrow(value) {
  if (typeof value === 'string') {
    const shown = value.length > 90 ? JSON.stringify(value.slice(0, 60)) + '…' + JSON.stringify(value.slice(-20)) : JSON.stringify(value);
    return value.length > 90 ? `${shown} (${value.length} characters)` : shown;
  }
  if (value && typeof value === 'object' && value.changes instanceof Uint32Array) {
    const shown = Array.from(value.changes.subarray(0, 6), (c) => `${c >>> 3}:${c & 7}`).join(' ');
    return `{seed ${value.seed}, drawsBefore ${value.drawsBefore}, frames ${value.frames}, ` +
           `${value.changes.length} changes ${shown}${value.changes.length > 6 ? ' …' : ''}}`;
  }
  return String(value);
}

// What makes a decoded value something other than a game the recorder
// could have made, or '' for a game.
function problem(g) {
  if (g === null || typeof g !== 'object') return `not a game: ${describe(g)}`;
  const keys = Object.keys(g).sort().join();
  if (keys !== 'changes,drawsBefore,frames,seed') return `its keys are ${keys}`;
  if (!Number.isInteger(g.seed) || g.seed < 0 || g.seed > MaxSeed) return `seed ${g.seed}`;
  if (!Number.isInteger(g.drawsBefore) || g.drawsBefore < 0 || g.drawsBefore > MaxDraws) return `drawsBefore ${g.drawsBefore}`;
  if (!Number.isInteger(g.frames) || g.frames < 1 || g.frames > MaxFrames) return `frames ${g.frames}`;
  if (!(g.changes instanceof Uint32Array)) return 'changes are not a Uint32Array';
  if (g.changes.length > MaxChanges) return `${g.changes.length} changes`;
  let frame = 0, turned = 0;
  for (let i = 0; i < g.changes.length; ++i) {
    const at = g.changes[i] >>> 3, bit = 1 << (g.changes[i] & 7);
    if (at < frame) return `change ${i} at frame ${at} after frame ${frame}`;
    if (at >= g.frames) return `change ${i} at frame ${at} of ${g.frames}`;
    if (at !== frame) turned = 0;
    if (turned & bit) return `change ${i} turns direction ${g.changes[i] & 7} twice in frame ${at}`;
    turned |= bit;
    frame = at;
  }
  return '';
}
function difference(got, want) {
  const wrong = problem(got);
  if (wrong) return wrong;
  for (const key of ['seed', 'drawsBefore', 'frames'])
    if (got[key] !== want[key]) return `${key} ${got[key]} for ${want[key]}`;
  if (got.changes.length !== want.changes.length) return `${got.changes.length} changes for ${want.changes.length}`;
  for (let i = 0; i < want.changes.length; ++i)
    if (got.changes[i] !== want.changes[i]) return `change ${i} is ${got.changes[i]} for ${want.changes[i]}`;
  return '';
}

function run({seconds, seed}) {
  const link = require(path.join(__dirname, '..', '..', 'web', 'replay_link.js'));
  const r = prng(seed);
  const failures = [];
  let failureCount = 0, decodes = 0, slowest = {ms: 0, what: ''};
  const fail = (message) => { if (++failureCount <= 40) failures.push(message); };
  const phase = (name) => parentPort.postMessage({phase: name});

  function decode(input, what) {
    decodes += 1;
    const start = process.hrtime.bigint();
    let result;
    try {
      result = link.decode(input);
    } catch (error) {
      result = THREW;
      fail(`${what}: decode threw ${error && error.stack || error} for ${describe(input)}`);
    }
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (ms > slowest.ms) slowest = {ms, what};
    if (ms > DecodeBoundMs) fail(`${what}: decode took ${ms.toFixed(1)} ms (bound ${DecodeBoundMs})`);
    return result;
  }
  function refused(input, what) {
    const result = decode(input, what);
    if (result !== null && result !== THREW) fail(`${what}: ${describe(input)} decoded to ${describe(result)}, not null`);
  }
  function roundTrip(g, what) {
    const text = link.encode(g);
    if (!/^replay=1\.[A-Za-z0-9_-]+$/.test(text) || text.length > link.MaxTextLength)
      fail(`${what}: encoded as ${describe(text)}, not a link the decoder takes (at most ${link.MaxTextLength} characters)`);
    for (const input of [text, '#' + text]) {
      const got = decode(input, what);
      const wrong = got !== THREW && difference(got, g);
      if (wrong) fail(`${what}: ${describe(g)} came back wrong: ${wrong}`);
    }
    return text;
  }
  // Whatever outside bytes decode to must be a game the recorder could
  // make, and one that survives its own round trip.
  function anyGame(input, what) {
    const got = decode(input, what);
    if (got === null || got === THREW) return false;
    const wrong = problem(got);
    if (wrong) fail(`${what}: ${describe(input)} decoded to ${describe(got)}: ${wrong}`);
    else roundTrip(got, `${what}, decoded and encoded again`);
    return true;
  }

  // Round trips, of the edge games and of random ones.
  phase('round trips');
  let roundTrips = 0;
  for (const [what, g] of EdgeGames) {
    const wrong = problem(g);
    if (wrong) throw new Error(`edge game "${what}" is no game: ${wrong}`);
    roundTrip(g, what);
    roundTrips += 1;
  }
  const randomRoundTrip = () => {
    const g = randomGame(r);
    const wrong = problem(g);
    if (wrong) throw new Error(`the test made no game: ${wrong}`);
    roundTrip(g, `random game ${roundTrips++}`);
  };
  for (let i = 0; i < 4000; ++i) randomRoundTrip();
  for (const [what, g] of PastBounds) refused(link.encode(g), what);

  // Bytes written by hand behind a good CRC, one structure check each.
  phase('crafted bytes');
  const oneChange = payloadOf(link.encode(game(0, 0, 1, [[0, 5]]))); // 5 header bytes, then 4 bits and 4 of padding
  const leb = (n) => { const out = []; do { out.push(n % 128 + (n >= 128 ? 128 : 0)); n = Math.floor(n / 128); } while (n > 0); return out; };
  {
    const got = decode(linkOf([1, 0, 0, 1, 0]), 'the shortest game');
    const wrong = got !== THREW && difference(got, game(0, 0, 1, []));
    if (wrong) fail(`the shortest game, written by hand, came back wrong: ${wrong}`);
  }
  const Crafted = [
    ['version 0', [0, 0, 0, 1, 0]],
    ['version 2', [2, 0, 0, 1, 0]],
    ['version 255', [255, 0, 0, 1, 0]],
    ['no changes count', [1, 0, 0, 1]],
    ['a padding bit set', [...oneChange.subarray(0, -1), oneChange[oneChange.length - 1] | 1]],
    ['a byte after the changes', [...oneChange, 0]],
    ['a count one past the changes', [1, 0, 0, 1, 2, ...oneChange.subarray(5)]],
    ['a count of 65537 and no changes', [1, 0, 0, 1, ...leb(MaxChanges + 1)]],
    ['a seed of 2^32', [1, ...leb(2 ** 32), 0, 1, 0]],
    ['a seed of six bytes', [1, 128, 128, 128, 128, 128, 0, 0, 1, 0]],
    ['a number cut in its middle', [1, 0, 0, 128]],
    ['a gamma code of 29 zeros', [1, 0, 0, ...leb(MaxFrames), 1, 0, 0, 0, 0b00000111, 255, 255, 255, 255]],
    ['a gamma code of zeros to the end', [1, 0, 0, ...leb(MaxFrames), 1, 0, 0, 0, 0, 0, 0, 0]],
    ['no frames', [1, 0, 0, 0, 0]],
    ['nothing', []],
  ];
  for (const [what, bytes] of Crafted) refused(linkOf(bytes), what);
  refused(linkOf([1, 0, 0, 1, 0], {crc: crc32([1, 0, 0, 1, 0]) ^ 1}), 'a wrong CRC');
  refused(linkOf([1, 0, 0, 1, 0], {version: 2}), 'a version 2 prefix before version 1 bytes');

  // Every one-character change and every cut of a few links; their
  // bodies end on each kind of last base64 group (0, 4 and 2 spare bits).
  phase('changed and cut links');
  const damaged = [];
  for (const spare of [0, 2, 3]) {
    for (let g = randomGame(r, 40); ; g = randomGame(r, 40)) {
      const text = link.encode(g);
      if ((text.length - 'replay=1.'.length) % 4 === spare && text.length < 120) { damaged.push(text); break; }
    }
  }
  damaged.push(link.encode(EdgeGames.find(([what]) => what === '8 changes in one frame')[1]), link.encode(randomGame(r, 200)));
  let edits = 0;
  for (const text of damaged) {
    if (!decode(text, 'an undamaged link')) fail(`an undamaged link ${describe(text)} did not decode`);
    for (let i = 0; i < text.length; ++i) {
      for (const c of Alphabet + Foreign.join('')) {
        if (c === text[i]) continue;
        refused(text.slice(0, i) + c + text.slice(i + 1), `character ${i} changed to ${JSON.stringify(c)}`);
        edits += 1;
      }
      refused(text.slice(0, i) + text.slice(i + 1), `character ${i} left out`);
      for (const c of ['A', '_', '='])
        refused(text.slice(0, i) + c + text.slice(i), `${JSON.stringify(c)} put in at ${i}`);
      refused(text.slice(0, i), `cut to ${i} characters`);
      refused('#' + text.slice(0, i), `cut to ${i} characters, after a '#'`);
      edits += 6;
    }
  }

  // Foreign and absurd input.
  phase('foreign input');
  let base = damaged[0];
  while (!/-/.test(base.slice(9)) || !/_/.test(base.slice(9))) base = link.encode(randomGame(r, 60));
  const body = base.slice('replay=1.'.length);
  const megabyte = 2 ** 20;
  const randomText = (n) => range(n, () => Alphabet[r.int(64)]).join('');
  let longest = link.MaxTextLength - 'replay=1.'.length;
  if (longest % 4 === 1) longest -= 1;
  const ForeignInputs = [
    '', '#', '##', '#top', 'top', 'replay', 'replay=', 'replay=1', 'replay=1.', '#replay=1.', 'replay=2.', 'replay=2.' + body,
    'replay=0.' + body, 'replay=11.' + body, 'replay=1' + body, 'replay1.' + body, 'replay=1,' + body, ' replay=1.' + body,
    '##' + base, base + ' ', base + '\n', base + '&x=1', 'x=1&' + base, base + '#',
    '#/settings?x=1', '/settings?x=1', '#!/replay=1.' + body, 'access_token=abc&state=xyz',
    'replay=1.=', 'replay=1.==', 'replay=1.====', base + '=', base + '==', base + '===',
    base.replace(/-/g, '+').replace(/_/g, '/'),
    'REPLAY=1.' + body, 'Replay=1.' + body, 'replay=1.' + body.toUpperCase(), 'replay=1.' + body.toLowerCase(),
    'replay=1.' + body + '\u00e9', 'replay=1.' + body.slice(0, 4) + '\uff21' + body.slice(5), 'replay=1.' + body.slice(0, -1) + '\ud800',
    'replay%3D1.' + body, encodeURIComponent('#' + base),
    'A'.repeat(megabyte), 'replay=1.' + 'A'.repeat(megabyte), '#replay=1.' + 'A'.repeat(megabyte),
    'replay=1.' + randomText(megabyte), 'replay=1.' + body + randomText(megabyte),
    'replay=1.' + randomText(longest), 'replay=1.' + 'A'.repeat(longest), 'replay=1.' + '_'.repeat(longest),
    'replay=1.' + body.repeat(Math.ceil(megabyte / body.length)),
    undefined, null, 0, 42, NaN, true, {}, [], [base], Symbol('replay'), 10n, () => base,
    {toString: () => base}, {toString() { throw new Error('read'); }}, new Proxy({}, {get() { throw new Error('read'); }}),
  ];
  for (const input of ForeignInputs) refused(input, `foreign input ${describe(input)}`);

  // Random bytes and damaged bytes behind a good CRC: the structure
  // checks alone stand between them and the game.
  phase('random and damaged bytes');
  const tally = {mutants: 0, games: 0, flipped: 0};
  const randomBytes = (n) => Uint8Array.from(range(n, () => r.int(256)));
  function mutate(bytes) {
    const out = Array.from(bytes);
    for (let step = 1 + r.int(3); step > 0; --step) {
      const at = r.int(out.length + 1);
      switch (r.int(8)) {
        case 0: case 1: if (out.length) { const i = r.int(out.length); out[i] ^= 1 << r.int(8); } break;
        case 2: if (out.length) out[r.int(out.length)] = r.pick([0, 1, 127, 128, 255, r.int(256)]); break;
        case 3: out.splice(at, 0, ...randomBytes(1 + r.int(4))); break;
        case 4: out.splice(at, 1 + r.int(4)); break;
        case 5: out.length = r.int(out.length + 1); break;
        case 6: out.push(...randomBytes(1 + r.int(8))); break;
        case 7: if (out.length > 5) out.splice(1 + r.int(4), 0, r.pick([128, 255, 0x80 | r.int(128)])); break; // a longer number
      }
    }
    return out;
  }
  const fuzzOnce = () => {
    const text = link.encode(randomGame(r, 300)), payload = payloadOf(text);
    tally.mutants += 1;
    if (anyGame(linkOf(mutate(payload)), 'damaged bytes behind a good CRC')) tally.games += 1;
    // One to three bits flipped in a link this short: CRC-32 finds them all.
    const flipped = Buffer.from(text.slice(9), 'base64url');
    for (let n = 1 + r.int(3), done = new Set(); done.size < n;) {
      const bit = r.int(flipped.length * 8);
      if (!done.has(bit)) { done.add(bit); flipped[bit >> 3] ^= 128 >> (bit & 7); }
    }
    refused('replay=1.' + flipped.toString('base64url'), 'bits flipped behind the old CRC');
    tally.flipped += 1;
    anyGame(linkOf(randomBytes(r.int(40))), 'random bytes behind a good CRC');
    anyGame(linkOf([1, ...randomBytes(r.int(40))]), 'version 1 and random bytes behind a good CRC');
    anyGame('replay=1.' + randomText(r.int(80)), 'random base64url');
  };
  for (let i = 0; i < 20000; ++i) fuzzOnce();
  // The longest bytes the decoder reads, with a header that asks for every
  // change it allows.
  for (const header of [[1, 0, 0, ...leb(MaxFrames), ...leb(MaxChanges)], [1, 0, 0, ...leb(MaxFrames), ...leb(MaxChanges), 255, 255, 255]]) {
    const length = Math.floor(longest * 3 / 4) - 4;
    const bytes = Uint8Array.from(range(length, (i) => i < header.length ? header[i] : r.pick([0x88, 0x44, 0x92, r.int(256)])));
    const text = linkOf(bytes);
    if (text.length > link.MaxTextLength) throw new Error('the test made a link past the bound');
    anyGame(text, 'the longest bytes, damaged, behind a good CRC');
  }
  if (tally.games === 0 || tally.games === tally.mutants)
    fail(`of ${tally.mutants} damaged payloads ${tally.games} decoded: the damage never reached the structure checks, or none was refused`);

  // A fuzz session: more of the random cases, until the time is up.
  phase('fuzz session');
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) { randomRoundTrip(); fuzzOnce(); }

  return {decodes, roundTrips, edits, foreign: ForeignInputs.length, ...tally, slowest, failureCount, failures};
}

if (isMainThread) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    if (i < 0) return fallback;
    const value = Number(args[i + 1]);
    if (!Number.isFinite(value) || value < 0) { console.error(`${name} needs a number`); process.exit(2); }
    return value;
  };
  const seconds = option('--seconds', 0), seed = option('--seed', 20270105) >>> 0;
  const limitSeconds = 60 + seconds * 2;
  let phase = 'starting', finished = false;
  const worker = new Worker(__filename, {workerData: {seconds, seed}});
  const watchdog = setTimeout(() => {
    console.error(`replay link test: FAILED: still working on "${phase}" after ${limitSeconds} s: a decode that never returns?`);
    worker.terminate();
    process.exit(1);
  }, limitSeconds * 1000);
  worker.on('message', (message) => {
    if (message.phase) { phase = message.phase; return; }
    finished = true;
    const s = message;
    for (const failure of s.failures) console.error('FAIL: ' + failure);
    if (s.failureCount > s.failures.length) console.error(`… and ${s.failureCount - s.failures.length} more failures`);
    console.log(`replay link test (seed ${seed}${seconds ? `, ${seconds} s more` : ''}): ${s.decodes} decodes ` +
                `(${s.roundTrips} round trips, ${s.edits} edits and cuts, ${s.foreign} foreign inputs, ` +
                `${s.mutants} damaged payloads of which ${s.games} decoded, ${s.flipped} bit flips); ` +
                `slowest decode ${s.slowest.ms.toFixed(2)} ms (${s.slowest.what}); ` +
                (s.failureCount ? `${s.failureCount} FAILURES` : 'all passed'));
    process.exitCode = s.failureCount ? 1 : 0;
  });
  worker.on('error', (error) => { console.error('replay link test: FAILED: ' + (error.stack || error)); process.exitCode = 1; });
  worker.on('exit', () => {
    clearTimeout(watchdog);
    if (!finished) { console.error(`replay link test: FAILED: the worker stopped in "${phase}"`); process.exitCode = 1; }
  });
} else {
  parentPort.postMessage(run(workerData));
}
