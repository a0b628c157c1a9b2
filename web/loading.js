// Loads the game's files once for all of its runs: its code (compiled
// here, once), its script (which makes createSwerve) and its pictures
// (unpacked from swerve.data and decoded while the code still loads). A
// file that does not arrive whole is a FileProblem, saying which file and
// how, for the page to put into words (web/messages.js).
//   swerveLoading.loadGame(sharedByRuns) -> Promise of {code, pictures}
var swerveLoading = (function () {
  'use strict';

  function describe(error) {
    return error && error.message ? error.message : String(error);
  }

  // A file of the site that did not arrive whole, or may not run. kind:
  // missing (the server has no such file), replaced (a web page came in its
  // place: a host's error page, a single-page host's fallback), damaged
  // (what came is not the file, or not all of it), refused (the server
  // answered with an error), forbidden (the page's security policy refused
  // it; directive names the rule it broke) or unreachable (no answer, or
  // not all of it).
  function FileProblem(file, kind, detail, directive) {
    this.file = file;
    this.kind = kind;
    this.detail = detail;
    this.directive = directive;
    this.message = file + ' ' + kind + ': ' + detail;
  }

  // The first bytes of a file, for the detail of a damaged one: a web page
  // served in the file's place shows itself as "<!doctype html>".
  function beginningOf(bytes) {
    var text = String.fromCharCode.apply(null, new Uint8Array(bytes, 0, Math.min(16, bytes.byteLength)));
    return bytes.byteLength + ' bytes, beginning ' + JSON.stringify(text);
  }

  // What the server's error answer says of the file.
  function problemOfAnswer(file, response) {
    var kind = response.status === 404 || response.status === 410 ? 'missing' : 'refused';
    return new FileProblem(file, kind, 'HTTP ' + response.status + ' for ' + response.url);
  }

  // A web page where a file of the site should be. None of the game's
  // files begins with "<", and a page served as one may not say it is HTML.
  function isWebPage(response, bytes) {
    var type = response.headers.get('Content-Type') || '';
    var start = String.fromCharCode.apply(null, new Uint8Array(bytes, 0, Math.min(64, bytes.byteLength)));
    return /^\s*text\/html/i.test(type) || /^\s*</.test(start);
  }

  function load(file) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw problemOfAnswer(file, response);
      return response.arrayBuffer().then(function (bytes) {
        if (isWebPage(response, bytes)) {
          throw new FileProblem(file, 'replaced', 'a web page (' + response.headers.get('Content-Type') + '), ' +
                                beginningOf(bytes) + ', for ' + response.url);
        }
        return bytes;
      }, function (error) {
        throw new FileProblem(file, 'unreachable', 'cut off: ' + describe(error));
      });
    }, function (error) {
      throw new FileProblem(file, 'unreachable', describe(error));
    });
  }

  // What the page's security policy refused, by address, with the
  // directive it broke (a refused script says no more than that it failed).
  var refusedByPolicy = {};
  document.addEventListener('securitypolicyviolation', function (event) {
    refusedByPolicy[event.blockedURI] = event.effectiveDirective || event.violatedDirective;
  });

  // A policy without 'wasm-unsafe-eval' (or 'unsafe-eval') in script-src
  // forbids compiling any WebAssembly, the smallest module too: what it
  // says then, or null where WebAssembly may run.
  function policyForbidsWebAssembly() {
    try {
      new WebAssembly.Module(new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
      return null;
    } catch (error) {
      return describe(error);
    }
  }

  // What is wrong with a script of the site that did not run, asked of the
  // server again: the script's own error, if it ran and failed (error), is
  // the detail of a damaged one. A script that would not load but comes
  // whole now was cut off on the way.
  function diagnose(file, error, ran) {
    return load(file).then(function (bytes) {
      var directive = refusedByPolicy[new URL(file, location.href).href];
      if (directive) return new FileProblem(file, 'forbidden', 'refused by the directive ' + directive, directive);
      return new FileProblem(file, ran ? 'damaged' : 'unreachable', error || beginningOf(bytes));
    }, function (problem) {
      return problem instanceof FileProblem ? problem : new FileProblem(file, 'unreachable', describe(problem));
    });
  }

  // The game's code is checked and compiled once here, not at each run's
  // start: every run is an instance of the one compiled module, so runs
  // share its machine code instead of each keeping a compiled copy.
  // A file that is not the game's code fails to compile: the compiling
  // checks it away from the page's main thread, where WebAssembly.validate
  // would.
  function loadWasm(file) {
    return load(file).then(function (bytes) {
      return WebAssembly.compile(bytes).catch(function (error) {
        var forbidden = policyForbidsWebAssembly();
        if (forbidden) throw new FileProblem(file, 'forbidden', forbidden, 'script-src');
        throw new FileProblem(file, 'damaged', 'not WebAssembly: ' + beginningOf(bytes) + ' (' + describe(error) + ')');
      });
    });
  }

  // The game's script makes createSwerve. A script that is cut short, empty
  // or a web page in its place still "loads": it fails as it runs, or
  // makes nothing.
  var loadingScripts = {}; // by absolute address: the error it raised, if any
  function loadScript(file) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = file;
      loadingScripts[script.src] = null;
      script.onload = function () {
        var error = loadingScripts[script.src];
        delete loadingScripts[script.src];
        if (error || typeof window.createSwerve !== 'function') {
          diagnose(file, error || 'it does not define createSwerve', true).then(reject);
        } else {
          resolve();
        }
      };
      script.onerror = function () {
        delete loadingScripts[script.src];
        // The element's error says no more: ask the server what it says.
        diagnose(file, null, false).then(reject);
      };
      document.body.appendChild(script);
    });
  }

  // An error from a script that is still loading is that script's damage,
  // said by loadScript: claimed here, so that the page does not take it
  // for the game's.
  function claimScriptError(event) {
    if (!event.filename || !(event.filename in loadingScripts)) return false;
    loadingScripts[event.filename] = event.message;
    return true;
  }

  // Where the page cannot run the game at all, why (web/messages.js).
  function whyItCannotRun() {
    if (location.protocol === 'file:') return swerveMessages.fromFile;
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.validate !== 'function')
      return swerveMessages.noWebAssembly;
    return null;
  }

  // ---- Pictures ----

  // swerve.data holds the game's pictures, packed by tools/pack_pictures.py:
  // a line "swerve pictures 1", a line "<size> <name>" for each picture, an
  // empty line, then the pictures' bytes in that order. Each picture as
  // {name, bytes}, named as the game loads it.
  var PicturesHeader = 'swerve pictures 1';
  function unpackPictures(data) {
    var bytes = new Uint8Array(data), end = -1;
    for (var i = 1; i < Math.min(bytes.length, 4096) && end < 0; ++i)
      if (bytes[i] === 10 && bytes[i - 1] === 10) end = i + 1;
    var lines = end < 0 ? [] : String.fromCharCode.apply(null, bytes.subarray(0, end - 2)).split('\n');
    if (lines[0] !== PicturesHeader)
      throw new FileProblem('swerve.data', 'damaged', 'not the pictures: ' + beginningOf(data));
    var pictures = [], at = end;
    lines.slice(1).forEach(function (line) {
      var entry = /^(\d+) (img\/[\w.-]+)$/.exec(line);
      if (!entry) throw new FileProblem('swerve.data', 'damaged', 'a picture listed as ' + JSON.stringify(line));
      var size = Number(entry[1]);
      pictures.push({name: entry[2], bytes: bytes.subarray(at, at + size)});
      at += size;
    });
    if (at !== bytes.length)
      throw new FileProblem('swerve.data', 'damaged', at + ' bytes expected, ' + beginningOf(data));
    return pictures;
  }

  // The game's pictures, decoded, by the path the game loads each from (its
  // file system's root is where it runs: web/picture_loading.js). They are
  // decoded while the game's code still loads and compiles, by a worker
  // where there is one (startPictureDecoder).
  function loadPictures(sharedByRuns) {
    var decoder = startPictureDecoder(sharedByRuns.pixels);
    return load('swerve.data').then(function (data) {
      var pictures = unpackPictures(data).map(function (picture) {
        return {path: '/' + picture.name, name: picture.name, bytes: picture.bytes, type: typeOfPicture(picture.name)};
      });
      return Promise.all(decoder.decode(pictures).map(function (decoding, index) {
        return decoding.then(function (decoded) {
          return [pictures[index].path, decoded];
        }, function () {
          throw new FileProblem('swerve.data', 'damaged', pictures[index].name + ' in it does not decode');
        });
      }));
    }).then(function (decoded) {
      decoder.stop();
      var byPath = {};
      decoded.forEach(function (entry) { byPath[entry[0]] = entry[1]; });
      return byPath;
    }, function (error) {
      decoder.stop();
      throw error;
    });
  }

  function typeOfPicture(name) {
    return /\.png$/i.test(name) ? 'image/png' : 'image/jpeg';
  }

  // Decodes a picture on the page's main thread: by createImageBitmap
  // (away from it, in fact), or as an image element where there is none.
  function decodeHere(bytes, type) {
    var blob = new Blob([bytes], {type: type});
    if (typeof createImageBitmap === 'function') return createImageBitmap(blob);
    return new Promise(function (resolve, reject) {
      var address = URL.createObjectURL(blob), image = new Image();
      image.onload = function () { URL.revokeObjectURL(address); resolve(image); };
      image.onerror = function () { URL.revokeObjectURL(address); reject(new Error('does not decode')); };
      image.src = address;
    });
  }

  // A worker (picture_decoder.js) decodes the pictures and reads their
  // pixels, so that the page's main thread only passes them on, all in one
  // message each way; the pixels are kept for every run (pixelsByPath:
  // sharedByRuns.pixels, web/picture_loading.js).
  // Wherever the worker cannot decode a picture (no worker, its file did
  // not load, no decoder there), it is decoded here as it would be without
  // one.
  function startPictureDecoder(pixelsByPath) {
    var worker = null;
    try {
      if (typeof Worker === 'function') worker = new Worker('picture_decoder.js');
    } catch (error) {
      worker = null;
    }
    // The worker's one answer, or null without a worker or once it failed
    // (its file did not load, say), which can come before the pictures are
    // asked for.
    var answered = !worker ? Promise.resolve(null) : new Promise(function (resolve) {
      worker.onmessage = function (event) { resolve(event.data); };
      worker.onerror = function (event) {
        event.preventDefault(); // not the game's error: the pictures still decode
        resolve(null);
      };
    });
    return {
      // A promise of each picture ({path, bytes, type}), decoded.
      decode: function (pictures) {
        if (worker) {
          // Copies: each picture's bytes are a view on all of swerve.data.
          var requests = pictures.map(function (picture) {
            return {bytes: picture.bytes.slice().buffer, type: picture.type};
          });
          worker.postMessage(requests, requests.map(function (request) { return request.bytes; }));
        }
        return pictures.map(function (picture, index) {
          return answered.then(function (answers) {
            var answer = answers && answers[index];
            if (!answer || !answer.picture) return decodeHere(picture.bytes, picture.type);
            if (answer.pixels) pixelsByPath[picture.path] = new Uint8Array(answer.pixels);
            return answer.picture;
          });
        });
      },
      // Once every picture is decoded.
      stop: function () {
        if (worker) worker.terminate();
        worker = null;
      },
    };
  }

  // The three files load side by side; the game is ready when all are.
  function loadGame(sharedByRuns) {
    return Promise.all([loadWasm('swerve.wasm'), loadPictures(sharedByRuns), loadScript('swerve.js')])
      .then(function (files) { return {code: files[0], pictures: files[1]}; });
  }

  return {
    FileProblem: FileProblem,
    loadGame: loadGame,
    diagnose: diagnose,
    claimScriptError: claimScriptError,
    whyItCannotRun: whyItCannotRun,
    describe: describe,
  };
})();
