#!/usr/bin/env bash
# The Debian package, end to end. Builds it twice with tools/package.sh, from
# two clones of the last commit in different folders, and checks the two are
# byte for byte the same; checks it with lintian, its AppStream metadata with
# appstreamcli, its menu entry with desktop-file-validate and its manual page
# with man; builds it again with a higher version; then installs, plays,
# upgrades and purges it on a fresh minimal Debian 12, not on this machine
# (tools/test-package-fresh-root.sh): what apt chooses there is what a
# player's machine gets, whatever this one has installed. Run by
# tools/test.sh; the fresh root needs root, or sudo. This machine's packages
# are left alone. Uncommitted changes are not in the packages it tests.
set -euo pipefail
cd "$(dirname "$0")/.."

source tests/support/window_helpers.sh

for tool in git cmp lintian appstreamcli man groff desktop-file-validate debootstrap; do
    command -v $tool >/dev/null || fail "needs $tool; run tools/test.sh, which installs it"
done
run_as_root=()
[ "$(id -u)" -ne 0 ] && run_as_root=(sudo)

work=$(mktemp -d /tmp/swerve-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

# Two clones of the last commit, in folders of different names (one with a
# space), give the same package byte for byte.
git diff --quiet HEAD 2>/dev/null || echo "note: uncommitted changes are not in the packages tested"
commit=$(git rev-parse HEAD)
clones=("$work/one/swerve" "$work/two with space/checkout")
for clone in "${clones[@]}"; do
    git clone -q --no-checkout "$PWD" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "== building the package in $clone"
    bash "$clone/tools/package.sh" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "tools/package.sh failed"; }
done
debs=("${clones[0]}"/build-package/swerve_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
twin=("${clones[1]}"/build-package/swerve_*.deb)
if ! cmp "$deb" "${twin[0]}"; then
    kept=$PWD/build-package/differing
    mkdir -p "$kept"
    cp "$deb" "$kept/one.deb" && cp "${twin[0]}" "$kept/two.deb"
    fail "two builds of $commit differ; diffoscope (Debian package diffoscope) explains how: diffoscope $kept/one.deb $kept/two.deb"
fi

# lintian: no error and no warning. (--fail-on none: a non-zero status then
# means lintian itself failed.)
report=$(lintian --fail-on none --pedantic --info "$deb" 2>/dev/null) || fail "lintian did not run on $deb"
unexpected=$(grep '^[EW]:' <<<"$report" || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"
[ -z "$report" ] || echo "lintian says: $report"

# The package's files as they will be installed: AppStream metadata that a
# software centre accepts, naming the menu entry beside it, a menu entry
# that validates, and a manual page that formats without a warning.
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
appstream=$(appstreamcli validate-tree --no-net --pedantic "$unpacked" 2>&1) ||
    fail "appstreamcli validate-tree: $appstream"
! grep -q '^ *[EWIP]:' <<<"$appstream" || fail "appstreamcli validate-tree: $appstream"
page=$unpacked/usr/share/man/man6/swerve.6.gz
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
[ -z "$warnings" ] || fail "groff -ww: $warnings"
desktop-file-validate "$unpacked/usr/share/applications/swerve.desktop" || fail "the menu entry does not validate"

# For the upgrade: the same game with project()'s version one higher.
version=$(dpkg-deb -f "$deb" Version)
newer=${version%.*}.$((${version##*.} + 1))
sed -i "s/^project(swerve VERSION $version /project(swerve VERSION $newer /" "${clones[1]}/CMakeLists.txt"
grep -q "^project(swerve VERSION $newer " "${clones[1]}/CMakeLists.txt" || fail "could not raise the version in project()"
echo "== building version $newer"
bash "${clones[1]}/tools/package.sh" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "tools/package.sh failed for $newer"; }
upgrade=$(ls "${clones[1]}"/build-package/swerve_"$newer"_*.deb) || fail "no package of version $newer"
"${run_as_root[@]}" bash tools/test-package-fresh-root.sh "$deb" "$upgrade"
echo "package test passed"
