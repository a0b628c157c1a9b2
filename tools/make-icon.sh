#!/usr/bin/env bash
# Draws the console menu's icon, data/icons/gp2x/swerve.png, with ImageMagick.
# The menu shows the top-left 20x15 pixels, so the icon is exactly that big:
# the white playfield, a grey target, the player's ball and two enemies.
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/icons/gp2x/swerve.png

# A ball of size N (4 or 5) with its top-left corner at X,Y: a square
# without its corner pixels.
ball() {
    local x=$1 y=$2 n=$3
    echo "rectangle $((x + 1)),$y $((x + n - 2)),$((y + n - 1))"
    echo "rectangle $x,$((y + 1)) $((x + n - 1)),$((y + n - 2))"
}

convert -size 20x15 xc:'#18284a' +antialias \
    -fill white     -draw 'rectangle 3,1 16,13' \
    -fill '#8c8c8c' -draw 'rectangle 12,3 15,6' \
    -fill '#2f6fe0' -draw "$(ball 5 7 5)" \
    -fill '#d42a2a' -draw "$(ball 5 2 4)" -draw "$(ball 11 9 4)" \
    -strip -define png:exclude-chunks=date,time PNG24:"$out"
echo "wrote $out"
