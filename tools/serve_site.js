#!/usr/bin/env node
// Serves a folder over HTTP on 127.0.0.1 only, as any static host would:
//   node tools/serve_site.js FOLDER [PORT [BASE]]
// PORT 0 picks a free one; BASE is the URL path the site answers under
// ("/" by default). The browser test and benchmark use it as a module.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// Resolves with the server and the site's address, ending in '/'.
function serveSite(folder, port = 0, base = '/') {
  if (!base.endsWith('/')) base += '/';
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let name = decodeURIComponent(url.pathname);
    if (name + '/' === base) { // a folder's address without its slash
      response.writeHead(301, {Location: base});
      return response.end();
    }
    if (!name.startsWith(base)) return notFound(response);
    name = name.slice(base.length) || 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep)) return notFound(response);
    fs.readFile(file, (error, body) => {
      if (error) return notFound(response);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
      });
      response.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () =>
      resolve({server, url: `http://127.0.0.1:${server.address().port}${base}`}));
  });
}

function notFound(response) {
  response.writeHead(404, {'Content-Type': 'text/plain'});
  response.end('not found\n');
}

module.exports = {serveSite};

if (require.main === module) {
  const [folder, port = '8080', base = '/'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: serve_site.js FOLDER [PORT [BASE]]');
    process.exit(2);
  }
  serveSite(folder, Number(port), base).then(({url}) => {
    console.log(`swerve is served at ${url} (Ctrl+C stops it)`);
  }, (error) => {
    console.error(`cannot serve ${folder}: ${error.message}`);
    process.exit(1);
  });
}
