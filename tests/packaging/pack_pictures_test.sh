#!/usr/bin/env bash
# tools/pack_pictures.py: the pictures packed in name order under the header
# the page reads; a picture's name with letters outside ASCII (or a space)
# is refused in words that name it, never with a traceback.
#   bash pack_pictures_test.sh
set -u
pack="$(dirname "$0")/../../tools/pack_pictures.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'BB' > "$work/b.png"
printf 'A' > "$work/a.jpg"
python3 "$pack" "$work/packed" "$work/b.png" "$work/a.jpg" || fail "two plain pictures were not packed"
[ "$(cat "$work/packed")" = $'swerve pictures 1\n1 img/a.jpg\n2 img/b.png\n\nABB' ] ||
    fail "the pack is $(od -c "$work/packed" | head -5)"

for name in 'é.png' 'fons٣.jpg' 'ﬁsh.png' 'two words.png'; do
    printf 'x' > "$work/$name"
    said=$(python3 "$pack" "$work/refused" "$work/$name" 2>&1) && fail "$name was packed"
    case "$said" in
        *Traceback*) fail "$name ended in a traceback: $said" ;;
        *"$name"*ASCII*) ;;
        *) fail "$name was refused in words that do not name it as not ASCII: $said" ;;
    esac
    [ -e "$work/refused" ] && fail "$name left a pack behind"
done
echo "pack_pictures: packed in name order; names outside ASCII refused by name"
