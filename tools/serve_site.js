#!/usr/bin/env node
// Serves a folder over HTTP on 127.0.0.1 only, as any static host would:
//   node tools/serve_site.js FOLDER [PORT [BASE]]
// PORT 0 picks a free one; BASE is the URL path the site answers under
// ("/" by default; "games/swerve" is "/games/swerve/"). The browser test and benchmark use it as a module.
// Every request gets an answer and none ends the server: a path that does
// not decode is 400, anything outside the folder (by name or through a
// symbolic link) or missing is 404.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.zip': 'application/zip',
};

// The request's path, decoded, or null when it is not a valid one.
function requestedPath(request) {
  try {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    return name.includes('\0') ? null : name;
  } catch (error) {
    return null; // a stray '%', a host that is no host ('//[')
  }
}

// Resolves with the server and the site's address, ending in '/'. Rejects
// when the folder is not one, or the port cannot be had (error.code).
function serveSite(folder, port = 0, base = '/') {
  if (!base.startsWith('/')) base = '/' + base;
  if (!base.endsWith('/')) base += '/';
  let root;
  try {
    root = fs.realpathSync(folder);
    if (!fs.statSync(root).isDirectory()) throw new Error(`${folder} is not a folder`);
  } catch (error) {
    return Promise.reject(Object.assign(new Error(`no site folder at ${folder}`), {code: 'NOFOLDER'}));
  }
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD')
      return answer(response, 405, 'only GET and HEAD\n', {Allow: 'GET, HEAD'});
    let name = requestedPath(request);
    if (name === null) return answer(response, 400, 'bad request\n');
    if (name + '/' === base) // a folder's address without its slash
      return answer(response, 301, '', {Location: base});
    if (!name.startsWith(base)) return answer(response, 404, 'not found\n');
    name = name.slice(base.length) || 'index.html';
    // Real paths: a symbolic link may point anywhere.
    fs.realpath(path.join(root, name), (error, file) => {
      if (error || !file.startsWith(root + path.sep)) return answer(response, 404, 'not found\n');
      fs.readFile(file, (readError, body) => {
        if (readError) return answer(response, 404, 'not found\n'); // a folder, or gone
        response.writeHead(200, {
          'Content-Type': types[path.extname(file)] || 'application/octet-stream',
          'Content-Length': body.length,
        });
        response.end(request.method === 'HEAD' ? undefined : body);
      });
    });
  });
  // Once it listens, an error (a connection it cannot accept: EMFILE when
  // out of file descriptors) is said and the server serves on.
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      server.on('error', (error) => console.error(`serve_site.js: ${error.message}`));
      resolve({server, url: `http://127.0.0.1:${server.address().port}${base}`});
    });
  });
}

function answer(response, status, text, headers = {}) {
  response.writeHead(status, {'Content-Type': 'text/plain', ...headers});
  response.end(text);
}

module.exports = {serveSite};

if (require.main === module) {
  const [folder, port = '8080', base = '/'] = process.argv.slice(2);
  if (!folder || !/^\d+$/.test(port)) {
    console.error('usage: serve_site.js FOLDER [PORT [BASE]]');
    process.exit(2);
  }
  serveSite(folder, Number(port), base).then(({url}) => {
    console.log(`swerve is served at ${url} (Ctrl+C stops it)`);
  }, (error) => {
    if (error.code === 'NOFOLDER')
      console.error(`cannot serve ${folder}: there is no such folder (build the site with \`bash tools/web.sh build\`)`);
    else if (error.code === 'EADDRINUSE')
      console.error(`cannot serve ${folder}: port ${port} is in use; choose another, e.g. PORT=8081 bash tools/web.sh`);
    else
      console.error(`cannot serve ${folder}: ${error.message}`);
    process.exit(1);
  });
}
