#!/usr/bin/env bash
# Installs what is missing, then builds the desktop game's Debian package,
# build-package/swerve_<version>_<architecture>.deb, with CPack. The version
# is the one in CMakeLists.txt's project().
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh package

dir=build-package
# CPack makes the package's folders with the umask's permissions: readable
# by all, whatever the caller's umask.
umask 022
# The same commit gives the same package, from any folder: dates from the
# last commit, and the checkout's path mapped to "." in what the compiler
# records (quoted, since the path may hold a space).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        { echo "package.sh: not a git checkout; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
# Debian's own compiler and linker flags, with every hardening option on.
flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
flags="$flags $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
link=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
flags=${flags//"-ffile-prefix-map=$PWD=."/"'-ffile-prefix-map=$PWD=.'"}
[[ $flags == *"'-ffile-prefix-map=$PWD=.'"* ]] || flags="$flags '-ffile-prefix-map=$PWD=.'"
# A game goes in /usr/games (Debian policy 11.11); its pictures stay in
# /usr/share/swerve/img, found from there as ../share/swerve/img.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link"
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/swerve_*.deb
(cd "$dir" && cpack -G DEB)
echo "Package: $(ls "$dir"/swerve_*.deb)"
