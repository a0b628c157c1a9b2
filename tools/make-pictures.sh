#!/usr/bin/env bash
# Redraws every picture under img/ from tools/draw_pictures.py.
# Needs python3 and ImageMagick 6 (Debian's imagemagick package).
#
#   balls   boles.png (enemy, 8x8), bola.png (player, 10x10): RGBA PNG
#   digits  0.png .. 9.png, 15x30: RGB PNG, no alpha channel
#   screens fons.jpg (background), gameover.jpg: 320x240 baseline JPEG whose
#           first segment is JFIF, the only kind older console libraries read
set -euo pipefail
cd "$(dirname "$0")/.."

command -v convert >/dev/null || { echo "ImageMagick's convert is missing (apt-get install imagemagick)" >&2; exit 1; }
convert -version | grep -q '^Version: ImageMagick 6' || { echo "convert is not ImageMagick 6" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tools/draw_pictures.py draw "$work"
mkdir -p img

# -strip and the excluded chunks keep dates and comments out, so redrawing
# unchanged pictures gives the same bytes.
png=(-strip -define png:exclude-chunks=date,time)
convert "$work/boles.pam" "${png[@]}" PNG32:img/boles.png
convert "$work/bola.pam" "${png[@]}" PNG32:img/bola.png
for d in 0 1 2 3 4 5 6 7 8 9; do
    convert "$work/$d.ppm" "${png[@]}" PNG24:img/$d.png
done

# Baseline, no Exif, full-resolution colour (no chroma subsampling) so the
# pixel text stays sharp and the panel behind the digits stays one colour.
jpeg=(-strip -interlace none -sampling-factor 1x1 -quality 95)
convert "$work/fons.ppm" "${jpeg[@]}" JPEG:img/fons.jpg
convert "$work/gameover.ppm" "${jpeg[@]}" JPEG:img/gameover.jpg

# The background as a decoder sees it, to check the panel colour under the digits.
convert img/fons.jpg -depth 8 PPM:"$work/fons-decoded.ppm"
python3 tools/draw_pictures.py check img "$work/fons-decoded.ppm"
echo "Pictures written to img/"
