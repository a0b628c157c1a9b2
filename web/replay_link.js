// A game as a link: the run's seed, the draws before the game, its length in
// frames and its direction changes (each a frame and a direction turned
// over, as the game records them: src/platform/web/game_recording.h),
// packed into the address's fragment, which browsers never send to a
// server. A link is outside input: decoding checks everything, is bounded
// in size and work, and never throws; a link that fails any check is no
// game at all.
//
//   swerveReplayLink.encode(game) -> 'replay=1.<base64url>'
//   swerveReplayLink.decode(fragment) -> game, or null
//   game: {seed, drawsBefore, frames, changes: Uint32Array of frame << 3 | direction}
//
// The packed bytes: the version (1); the seed, the draws and the frames
// as unsigned LEB128 numbers; the number of changes, the same way; then for
// each change its distance in frames from the one before (from frame 0 for
// the first) in exponential Golomb code of order 1 and its direction in
// three bits, padded with zero bits to a whole byte; last, the CRC-32 of
// all of it, four bytes, most significant first. The text is "replay=", the
// version, "." and the bytes in base64url without padding. Each game has
// exactly one link: numbers in their fewest bytes, no bits set that nothing
// reads.
var swerveReplayLink = (function () {
  'use strict';

  var Version = 1, Prefix = 'replay=' + Version + '.';
  // Larger than any real game: the game keeps at most 65,536 changes (about
  // two hours of steady turning), frames in 28 bits, and the draws of a run
  // stay far below 2^24 (seven a game and three a pick-up); a replay makes
  // its draws again before it starts, so those bound its start too.
  var MaxChanges = 65536, MaxFrames = 1 << 28, MaxDraws = 1 << 24;
  var MaxTextLength = Prefix.length + Math.ceil((32 + MaxChanges * 70 / 8) * 4 / 3);

  var crcTable = null;
  function crc32(bytes, length) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xFFFFFFFF;
    for (var i = 0; i < length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  // ---- Writing ----

  function BitWriter() {
    this.bytes = [];
    this.current = 0;
    this.used = 0; // bits of current taken, from the top
  }
  BitWriter.prototype.bit = function (value) {
    this.current = (this.current << 1) | value;
    if (++this.used === 8) {
      this.bytes.push(this.current);
      this.current = 0;
      this.used = 0;
    }
  };
  BitWriter.prototype.bits = function (value, count) {
    for (var i = count - 1; i >= 0; --i) this.bit((value >>> i) & 1);
  };
  // Exponential Golomb of order 1: half the value plus one in Elias gamma
  // code (as many zeros as its bits less one, then its bits), then the
  // value's lowest bit. A turn's two changes a frame apart take 3 bits.
  BitWriter.prototype.distance = function (value) { // value >= 0
    var half = Math.floor(value / 2) + 1, length = 32 - Math.clz32(half);
    this.bits(0, length - 1);
    this.bits(half, length);
    this.bit(value & 1);
  };
  BitWriter.prototype.number = function (value) { // unsigned LEB128, whole bytes
    do {
      var low = value % 128;
      value = Math.floor(value / 128);
      this.bits(value > 0 ? low | 128 : low, 8);
    } while (value > 0);
  };
  BitWriter.prototype.finish = function () {
    while (this.used !== 0) this.bit(0);
    return this.bytes;
  };

  function toBase64Url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function encode(game) {
    var out = new BitWriter();
    out.bits(Version, 8);
    out.number(game.seed >>> 0);
    out.number(game.drawsBefore >>> 0);
    out.number(game.frames >>> 0);
    out.number(game.changes.length);
    var frame = 0;
    for (var i = 0; i < game.changes.length; ++i) {
      var change = game.changes[i] >>> 0, at = change >>> 3;
      out.distance(at - frame);
      out.bits(change & 7, 3);
      frame = at;
    }
    var bytes = out.finish(), crc = crc32(bytes, bytes.length);
    bytes.push(crc >>> 24, (crc >>> 16) & 0xFF, (crc >>> 8) & 0xFF, crc & 0xFF);
    return Prefix + toBase64Url(bytes);
  }

  // ---- Reading ----

  // Every read past the end throws Short, caught by decode.
  var Short = {};
  function BitReader(bytes, length) {
    this.bytes = bytes;
    this.length = length;
    this.position = 0; // in bits
  }
  BitReader.prototype.bit = function () {
    if (this.position >= this.length * 8) throw Short;
    var value = (this.bytes[this.position >>> 3] >>> (7 - (this.position & 7))) & 1;
    this.position += 1;
    return value;
  };
  BitReader.prototype.bits = function (count) {
    var value = 0;
    for (var i = 0; i < count; ++i) value = value * 2 + this.bit();
    return value;
  };
  BitReader.prototype.distance = function () {
    var zeros = 0;
    while (this.bit() === 0) if (++zeros > 28) throw Short; // past any frame
    var half = this.bits(zeros) + Math.pow(2, zeros);
    return (half - 1) * 2 + this.bit();
  };
  BitReader.prototype.number = function (most) { // LEB128, at most five bytes
    var value = 0, scale = 1;
    for (var i = 0; i < 5; ++i) {
      var byte = this.bits(8);
      value += (byte & 127) * scale;
      if (value > most) throw Short;
      if (!(byte & 128)) {
        if (byte === 0 && i > 0) throw Short; // a number longer than it needs
        return value;
      }
      scale *= 128;
    }
    throw Short;
  };

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    var binary;
    try {
      binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    } catch (error) {
      return null;
    }
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The game the fragment holds (with or without its '#'), or null when it
  // holds none that this version can play.
  function decode(fragment) {
    if (typeof fragment !== 'string') return null;
    if (fragment.charAt(0) === '#') fragment = fragment.slice(1);
    if (fragment.length > MaxTextLength || fragment.slice(0, Prefix.length) !== Prefix) return null;
    var text = fragment.slice(Prefix.length), bytes = fromBase64Url(text);
    // Bits that base64 leaves over in the last character must be zero: the
    // one text the bytes have.
    if (!bytes || bytes.length < 9 || toBase64Url(bytes) !== text) return null;
    var length = bytes.length - 4;
    var crc = ((bytes[length] << 24) | (bytes[length + 1] << 16) | (bytes[length + 2] << 8) | bytes[length + 3]) >>> 0;
    if (crc32(bytes, length) !== crc) return null;
    try {
      var input = new BitReader(bytes, length);
      if (input.bits(8) !== Version) return null;
      var game = {seed: input.number(0xFFFFFFFF), drawsBefore: input.number(MaxDraws),
                  frames: input.number(MaxFrames)};
      var count = input.number(MaxChanges);
      if (game.frames < 1) return null;
      var changes = new Uint32Array(count), frame = 0, turned = 0;
      for (var i = 0; i < count; ++i) {
        var at = frame + input.distance(), direction = input.bits(3);
        if (at >= game.frames) return null;
        // A frame turns each direction at most once: the game keeps no two
        // changes that cancel out.
        if (at !== frame) turned = 0;
        if (turned & (1 << direction)) return null;
        turned |= 1 << direction;
        changes[i] = (at * 8 + direction) >>> 0;
        frame = at;
      }
      // Nothing but the padding of the last byte may follow.
      if (length * 8 - input.position >= 8 || input.bits(length * 8 - input.position) !== 0) return null;
      game.changes = changes;
      return game;
    } catch (error) {
      return null; // cut short, or a number past its bound
    }
  }

  return {encode: encode, decode: decode, MaxTextLength: MaxTextLength};
})();
if (typeof module === 'object' && module.exports) module.exports = swerveReplayLink;
