#!/usr/bin/env bash
# The browser build and its test: installs what is missing, builds the site,
# installs the test's npm tooling (puppeteer-core, which never downloads a
# browser) and plays the site in Debian's Chromium, as a desktop window and
# as phones and tablets. Arguments go to the desktop test, for instance
# --screenshot docs/screenshots/browser.png; the phone screenshots come from
# node tests/browser/touch_test.js build-web/site --screenshots docs/screenshots.
# Then the tests of the offline site, the zip and the development server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web browser
bash tools/web.sh build

export PUPPETEER_SKIP_DOWNLOAD=1
npm ci --prefix tests/browser --no-audit --no-fund
echo "== browser test"
node tests/browser/browser_test.js build-web/site "$@"
echo "== browser test on phones and tablets"
node tests/browser/touch_test.js build-web/site
echo "== development server test"
node tests/browser/server_test.js
echo "== offline test"
node tests/browser/offline_test.js build-web/site
echo "== zip test"
bash tools/web.sh zip
node tests/browser/zip_test.js build-web/swerve-web.zip
