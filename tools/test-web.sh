#!/usr/bin/env bash
# The browser build and its tests: installs what is missing, builds the
# site, installs the tests' npm tooling (puppeteer-core, which never
# downloads a browser) and plays the site in Debian's Chromium, as a desktop
# window and as phones and tablets. Arguments go to the desktop test, for
# instance --screenshot docs/screenshots/browser.png; the phone screenshots
# come from node tests/browser/touch_test.js build-web/site --screenshots
# docs/screenshots. Then the offline site's test, alone too: run beside the
# engine test on a busy machine, it once found the old build's cache left
# behind, empty. Then the core of play in Firefox ESR and WebKitGTK
# (tests/browser/engines_test.js), side by side with the tests of the
# development server and the zip, which wait on states and time nothing;
# Chromium's two first tests run alone, as some of their checks time the
# page.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web browser
# The tests' tooling is fetched while the site builds.
export PUPPETEER_SKIP_DOWNLOAD=1
npm_log=$(mktemp)
engines_log=$(mktemp)
trap 'rm -f "$npm_log" "$engines_log"' EXIT
npm ci --prefix tests/browser --no-audit --no-fund >"$npm_log" 2>&1 &
npm=$!
bash tools/web.sh build
wait "$npm" || { cat "$npm_log"; exit 1; }
cat "$npm_log"
echo "== replay link test"; node tests/browser/replay_link_test.js
echo "== browser test"
node tests/browser/browser_test.js build-web/site "$@"
echo "== browser test on phones and tablets"
node tests/browser/touch_test.js build-web/site

echo "== offline test"
node tests/browser/offline_test.js build-web/site

# Firefox and WebKit, beside the server and zip tests; their words come
# after those tests'. Every test runs to its end, whatever the others do.
node tests/browser/engines_test.js build-web/site firefox webkit >"$engines_log" 2>&1 &
engines=$!
status=0
echo "== development server test"
node tests/browser/server_test.js || status=1
echo "== zip test"
{ bash tools/web.sh zip && node tests/browser/zip_test.js build-web/swerve-web.zip; } || status=1
wait "$engines" || status=1
echo "== Firefox and WebKit (run beside the two tests above)"
cat "$engines_log"
exit $status
