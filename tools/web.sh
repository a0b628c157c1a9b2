#!/usr/bin/env bash
# The game in a web browser. Installs what is missing, builds the site into
# build-web/site/ with Debian's Emscripten, and serves it on 127.0.0.1:
#   bash tools/web.sh         build and serve (PORT=8080 by default)
#   bash tools/web.sh build   only build
#   bash tools/web.sh zip     build, then pack the site for web game hosts
#                             into build-web/swerve-web.zip
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web
# The site's one library (gifenc, for the clips), from web/npm's lock file;
# the build only copies it.
npm ci --prefix web/npm --no-audit --no-fund --silent

# Emscripten's tools need Debian's node modules, which a node from elsewhere
# does not look in.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j "$(nproc)"
echo "The site is in build-web/site/ ($(du -sb build-web/site | cut -f1) bytes)."

[ "${1:-}" = build ] && exit 0
if [ "${1:-}" = zip ]; then
    python3 tools/zip_site.py build-web/site build-web/swerve-web.zip
    echo "The zip for game hosts is build-web/swerve-web.zip ($(du -b build-web/swerve-web.zip | cut -f1) bytes)."
    exit 0
fi
exec node tools/serve_site.js build-web/site "${PORT:-8080}"
