// Every sentence the page says to the player, in one place: what it is
// doing, why the game cannot start or stopped, and what to do about it.
// Each failure says what a player (or whoever runs the site) can act on;
// the technical detail goes beside it, smaller. (One sentence is not here:
// index.html's own, for when neither page.js nor this file could run.)
var swerveMessages = (function () {
  'use strict';

  var SiteAdvice = 'If you put swerve on this site, copy all of its files ' +
      '(the folder build-web/site) there again; otherwise, please tell whoever runs the site.';
  var PolicyAdvice = 'If you run this site, allow it in the policy; otherwise, please tell whoever runs the site.';
  var ReloadToTryAgain = ' Reload the page to try again.';

  // What is wrong with a file of the site, and what to do about it.
  function fileTrouble(file, kind, directive) {
    switch (kind) {
    case 'missing':
      return 'its file ' + file + ' is missing from this site. ' + SiteAdvice;
    case 'replaced':
      return 'what this site gives as its file ' + file + " is not the game's file but a web page: " +
          'the site on this host is incomplete or replaced. ' + SiteAdvice;
    case 'damaged':
      return 'its file ' + file + ' is damaged or incomplete on this site. ' + SiteAdvice;
    case 'refused':
      return 'the site would not give out its file ' + file +
          '. Reload the page in a while; if it goes on, please tell whoever runs the site.';
    case 'forbidden':
      return "this page's security policy (Content-Security-Policy" + (directive ? ', ' + directive : '') +
          ') forbids ' + (file === 'swerve.wasm' ? 'WebAssembly, which the game is made of' : 'its file ' + file) +
          '. ' + PolicyAdvice;
    default:
      return 'it could not download its file ' + file +
          '. Check the connection to the internet, then reload the page.';
    }
  }

  // What starts the next run with the controls the player has,
  // {touch, pad, keyboard}, each true or false: the page's button (named
  // as it reads) by touch, Start on a pad, Enter on a keyboard. A touch
  // screen has no Enter to press.
  function howToStart(controls, button, what) {
    controls = controls || {};
    var ways = [], keys = [];
    if (controls.touch) ways.push('tap ' + button);
    if (controls.keyboard) keys.push('Enter');
    if (controls.pad) keys.push('Start');
    if (keys.length) ways.push('press ' + keys.join(' or '));
    if (!ways.length) ways.push('choose ' + button);
    var sentence = ways.join(' or ') + ' ' + what + '.';
    return sentence.charAt(0).toUpperCase() + sentence.slice(1);
  }
  // After a replay the button reads Play, and the next run is the player's.
  function afterReplay(controls) {
    return howToStart(controls, 'Play', 'for a game of your own');
  }
  function points(score) {
    return score + (score === 1 ? ' point' : ' points');
  }

  return {
    loading: 'Loading…',
    detailPrefix: 'Details: ',
    // Replays and sharing (web/replay_link.js, web/page.js).
    replayStopped: 'The replay was stopped before its game ended.',
    linkCannotBePlayed: 'The game in this link cannot be played (the link is damaged, cut short or ' +
        'from another version of swerve), so a new game is offered instead.',
    linkCopied: 'The link is copied: paste it to share this game.',
    linkToCopy: 'Copy this link to share the game:',
    // Pictures and clips (web/clips.js, web/page.js).
    makingPicture: 'Making the picture…',
    makingClip: function (percent) { return 'Making the clip: ' + percent + ' %'; },
    pictureSaved: 'The picture is saved.',
    clipSaved: 'The clip is saved.',
    couldNotMake: function (what) { return 'The ' + what + ' could not be made.'; },
    // The names of the files saved: what they are, and the game's score.
    pictureFileName: function (score) { return 'swerve-' + points(score).replace(' ', '-') + '.png'; },
    clipFileName: function (score) { return 'swerve-' + points(score).replace(' ', '-') + '.gif'; },

    // The end of a run: what the last game reached, if one ended in a hit
    // (score null when none did), then how to play again.
    runEnded: function (score, best, controls) {
      var reached = score === null || score === undefined ? '' :
          ' Last game: ' + points(score) + '. Your best: ' + best + '.';
      return 'The game has ended.' + reached + ' ' + howToStart(controls, 'Play again', 'for a new run');
    },
    // The end of a replay that played its game to the hit.
    replayReached: function (score, controls) {
      return 'This replay reached ' + points(score) + '. ' + afterReplay(controls);
    },
    afterReplay: afterReplay,
    couldNotStart: 'swerve could not start.' + ReloadToTryAgain,
    couldNotLoad: 'swerve could not load.' + ReloadToTryAgain,
    stoppedByError: 'swerve stopped because of an error.' + ReloadToTryAgain,

    // Where the page cannot run the game at all, what would run it.
    fromFile: 'swerve cannot run from a file opened in the browser: browsers load its game ' +
        'files only from a web server. Serve its folder, for instance with "bash tools/web.sh" ' +
        "in swerve's source folder, or with any web server, and open the address it gives.",
    noWebAssembly: 'swerve needs WebAssembly, which this browser does not offer, or has turned off. ' +
        'Current versions of Firefox, Chrome, Edge and Safari all have it.',

    // A file of the site that did not arrive whole or may not run
    // (web/loading.js, FileProblem): kind is missing, replaced (a web page
    // in its place), damaged, refused, forbidden (by the page's security
    // policy, its directive given) or unreachable.
    fileProblem: function (file, kind, directive) {
      return 'swerve cannot start: ' + fileTrouble(file, kind, directive);
    },
    // A part of the page that did not load, while the game plays without
    // it: the touch controls (touch.js) or the keeping for offline
    // (offline.js).
    partProblem: function (file, kind, directive) {
      var without = file === 'touch.js' ? 'plays without its touch controls (the keys and pads work)' :
          'plays, but is not kept for playing offline';
      return 'swerve ' + without + ': ' + fileTrouble(file, kind, directive);
    },
  };
})();
