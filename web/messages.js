// Every sentence the page says to the player, in one place: what it is
// doing, why the game cannot start or stopped, and what to do about it.
// Each failure says what a player (or whoever runs the site) can act on;
// the technical detail goes beside it, smaller.
var swerveMessages = (function () {
  'use strict';

  var SiteAdvice = 'If you put swerve on this site, copy all of its files ' +
      '(the folder build-web/site) there again; otherwise, please tell whoever runs the site.';
  var ReloadToTryAgain = ' Reload the page to try again.';

  return {
    loading: 'Loading…',
    detailPrefix: 'Details: ',
    ended: 'The game has ended. Press Enter or the button to play again.',
    endedWithPad: 'The game has ended. Press Enter, Start or the button to play again.',
    couldNotStart: 'swerve could not start.' + ReloadToTryAgain,
    couldNotLoad: 'swerve could not load.' + ReloadToTryAgain,
    stoppedByError: 'swerve stopped because of an error.' + ReloadToTryAgain,

    // Where the page cannot run the game at all, what would run it.
    fromFile: 'swerve cannot run from a file opened in the browser: browsers load its game ' +
        'files only from a web server. Serve its folder, for instance with "bash tools/web.sh" ' +
        "in swerve's source folder, or with any web server, and open the address it gives.",
    noWebAssembly: 'swerve needs WebAssembly, which this browser does not offer, or has turned off. ' +
        'Current versions of Firefox, Chrome, Edge and Safari all have it.',

    // A file of the site that did not arrive whole (web/loading.js,
    // FileProblem): kind is missing, damaged, refused or unreachable.
    fileProblem: function (file, kind) {
      switch (kind) {
      case 'missing':
        return 'swerve cannot start: its file ' + file + ' is missing from this site. ' + SiteAdvice;
      case 'damaged':
        return 'swerve cannot start: its file ' + file + ' is damaged or incomplete on this site. ' + SiteAdvice;
      case 'refused':
        return 'swerve cannot start: the site would not give out its file ' + file +
            '. Reload the page in a while; if it goes on, please tell whoever runs the site.';
      default:
        return 'swerve could not download its file ' + file +
            '. Check the connection to the internet, then reload the page.';
      }
    },
  };
})();
