#!/usr/bin/env bash
# Draws the desktop menu's icon, data/icons/NxN/swerve.png, and the
# web page's favicon and home-screen icons, web/icons/swerve-N.png, from
# tools/draw_pictures.py: the player's ball drawn at 16x16, and each larger
# size that drawing enlarged pixel for pixel, so the ball stays crisp pixel
# art at every size. Needs python3 and ImageMagick 6.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v convert >/dev/null || { echo "ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tools/draw_pictures.py icon "$work"

# -sample copies pixels without filtering; -strip and the excluded chunks
# keep dates out, so redrawing gives the same bytes.
for size in 16 32 48 64 128 256; do
    out=data/icons/${size}x${size}/swerve.png
    mkdir -p "$(dirname "$out")"
    convert "$work/icon.pam" -sample "${size}x${size}" -strip -define png:exclude-chunks=date,time PNG32:"$out"
done
# The web page's favicon, and the sizes a web app manifest needs (a phone's
# home screen, its splash).
for size in 32 192 512; do
    out=web/icons/swerve-$size.png
    mkdir -p "$(dirname "$out")"
    convert "$work/icon.pam" -sample "${size}x${size}" -strip -define png:exclude-chunks=date,time PNG32:"$out"
done
echo "Icons written to data/icons/ and web/icons/"
