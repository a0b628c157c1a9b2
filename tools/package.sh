#!/usr/bin/env bash
# Installs what is missing, then builds the desktop game's Debian package,
# build-package/swerve_<version>_<architecture>.deb, with CPack. The version
# is the one in CMakeLists.txt's project().
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh package

dir=build-package
# Debian's own compiler and linker flags, with every hardening option on.
flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
flags="$flags $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
link=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
# Except the map of this folder's path in debug information: the game ships
# stripped, and a path with a space would split the flag.
flags=${flags//"-ffile-prefix-map=$PWD=."/}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSWERVE_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link"
cmake --build "$dir" -j "$(nproc)"
rm -f "$dir"/swerve_*.deb
(cd "$dir" && cpack -G DEB)
echo "Package: $(ls "$dir"/swerve_*.deb)"
