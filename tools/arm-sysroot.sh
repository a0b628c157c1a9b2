#!/usr/bin/env bash
# Lays out a 32-bit ARM (Debian armel) sysroot with SDL 1.2, SDL_image and
# GoogleTest, for the cross build that tools/test-arm.sh runs under qemu-arm.
#   arm-sysroot.sh DIR
# Debian 12 will not install the armel SDL packages beside the host's, so the
# packages are downloaded with a private apt state (its own package lists, an
# empty list of installed packages, armel as the only architecture) and
# unpacked with dpkg -x. The machine's own dpkg and apt state are not touched;
# only its sources and its apt.conf.d (proxies) are read.
# A second run with the same package list does nothing.
set -euo pipefail

root=${1:?usage: arm-sysroot.sh DIR}
mkdir -p "$root"
root=$(cd "$root" && pwd)
sysroot=$root/sysroot
apt_dir=$root/apt
debs=$root/debs

# Linked against: the classic SDL 1.2.15 line, SDL_image 1.2, libpng (the
# desktop's pictures of the screen; its pkg-config file asks for zlib's), GoogleTest.
# Their -dev packages are unpacked without their own -dev dependencies:
# linking needs only the headers, the .so links and the runtime libraries.
dev_packages=(libsdl1.2-dev libsdl-image1.2-dev libpng-dev zlib1g-dev libgtest-dev)
# Run under qemu-arm: these and everything they depend on.
runtime_packages=(libsdl1.2debian libsdl-image1.2 libstdc++6 libc6)

stamp=$root/sysroot.stamp
wanted="${dev_packages[*]} | ${runtime_packages[*]} | pkg-config folders under the sysroot"
if [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$wanted" ] && [ -d "$sysroot" ]; then
    echo "ARM sysroot is ready: $sysroot"
    exit 0
fi

mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/preferences.d" "$debs"
: > "$apt_dir/status"
apt_options=(
    -o "Dir::State=$apt_dir"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::State::status=$apt_dir/status"
    -o "Dir::Cache=$apt_dir"
    -o "Dir::Cache::archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o "Dir::Etc::preferences=$apt_dir/preferences"
    -o "Dir::Etc::preferencesparts=$apt_dir/preferences.d"
    -o "APT::Architecture=armel"
    -o "APT::Architectures::=armel"
    -o "APT::Install-Recommends=false"
    -o "APT::Sandbox::User=root"
    -q
)

echo "== armel package lists (private apt state in $apt_dir)"
apt-get "${apt_options[@]}" update

# The runtime closure, as apt would install it on an empty armel system.
mapfile -t runtime_closure < <(
    apt-get "${apt_options[@]}" --simulate install "${runtime_packages[@]}" |
        awk '$1 == "Inst" { print $2 }')
[ ${#runtime_closure[@]} -gt 0 ] || { echo "apt found no armel packages" >&2; exit 1; }
packages=("${dev_packages[@]}" "${runtime_closure[@]}")
echo "== downloading ${#packages[@]} armel packages"
rm -f "$debs"/*.deb
(cd "$debs" && apt-get "${apt_options[@]}" download "${packages[@]}")

echo "== unpacking into $sysroot"
rm -rf "$sysroot"
mkdir -p "$sysroot"
for deb in "$debs"/*.deb; do
    dpkg-deb -x "$deb" "$sysroot"
done

# Absolute symbolic links would point into the host; make them relative.
while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case $target in
        /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link" ;;
    esac
done < <(find "$sysroot" -type l -print0)

# pkg-config files name absolute folders on the target (prefix=/usr). They
# get the sysroot in front, its spaces escaped as pkg-config writes them, so
# that a checkout path with a space in it works. (PKG_CONFIG_SYSROOT_DIR
# would do the same but leaves such spaces unescaped in what it prints.)
escaped=${sysroot//\\/\\\\}
escaped=${escaped// /\\ }
sed_escaped=$(printf '%s' "$escaped" | sed 's/[\\&#]/\\&/g')
for pc in "$sysroot"/usr/lib/arm-linux-gnueabi/pkgconfig/*.pc "$sysroot"/usr/share/pkgconfig/*.pc; do
    if [ -e "$pc" ]; then
        sed -i -E "s#^([A-Za-z_][A-Za-z0-9_.]*)=/#\\1=$sed_escaped/#" "$pc"
    fi
done

{
    echo "$wanted"
    (cd "$debs" && ls -1 -- *.deb)
} > "$stamp"
echo "ARM sysroot is ready: $sysroot ($(du -sh "$debs" | cut -f1) of packages)"
