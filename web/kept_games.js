// What the page keeps of the player's games in the site's own storage: the
// best score and the replay of the game that reached it. The key is named
// for the game and its folder, since a game host serves many games from one
// origin and none may read or overwrite another's. Storage may be missing
// or refused (a private window, site data blocked, a full quota): then
// nothing is kept and the game plays from 000 as it always did, saying
// nothing. What storage holds is the player's data but outside input all
// the same: a value that is not a best the game could reach is no best.
//   swerveKeptGames.best() -> 0 to 995
//   swerveKeptGames.bestReplay() -> the best game's link fragment, or null
//   swerveKeptGames.gameEnded(score, link) -> whether a new best was kept
var swerveKeptGames = (function () {
  'use strict';

  var Key = 'swerve ' + new URL('.', location.href).pathname;
  var HighestScore = 995; // 99 pick-ups fill the table of enemies; the panel shows three digits

  function storage() {
    try {
      return window.localStorage || null; // reading it throws where site data is blocked
    } catch (error) {
      return null;
    }
  }

  function read() {
    var store = storage(), kept = null;
    try {
      kept = store && JSON.parse(store.getItem(Key));
    } catch (error) {
      kept = null;
    }
    if (!kept || typeof kept !== 'object') return {best: 0, replay: null};
    var best = kept.best;
    if (typeof best !== 'number' || best !== Math.floor(best) || best < 0 || best > HighestScore || best % 5)
      return {best: 0, replay: null};
    var replay = typeof kept.replay === 'string' && swerveReplayLink.decode(kept.replay) ? kept.replay : null;
    return {best: best, replay: replay};
  }

  // Kept the moment a game ends with a new best, never while one plays. The
  // storage is read again first: another tab of the game may have kept a
  // higher one meanwhile.
  function gameEnded(score, link) {
    if (score <= read().best) return false;
    var store = storage();
    if (!store) return false;
    // A full quota may still take the best without its replay.
    var values = link ? [{best: score, replay: link}, {best: score, replay: null}] : [{best: score, replay: null}];
    for (var i = 0; i < values.length; ++i) {
      try {
        store.setItem(Key, JSON.stringify(values[i]));
        return true;
      } catch (error) {
        // refused, or the quota is full
      }
    }
    return false;
  }

  return {
    best: function () { return read().best; },
    bestReplay: function () { return read().replay; },
    gameEnded: gameEnded,
  };
})();
