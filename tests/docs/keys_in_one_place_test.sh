#!/usr/bin/env bash
# The keys' one table (src/platform/shared/key_table.h) against everything
# else that names them, by tests/docs/keys_in_one_place.py: the checkout must
# agree; then copies of it with one thing changed each must not, and the
# check must name what disagrees. Reads the checkout only; the copies go
# in a folder of their own.
#   bash keys_in_one_place_test.sh [SOURCE-DIR]   (the checkout above tests/ unless given)
set -euo pipefail

root=${1:-"$(dirname "$0")/../.."}
check=$root/tests/docs/keys_in_one_place.py
files="src/platform/shared/key_table.h README.md data/swerve.6.in web/index.html web/input.js web/touch.js"

python3 "$check" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# mutant FILE PYTHON-REPLACEMENT EXPECTED-MESSAGE: one copy of the checked
# files with FILE changed (old -> new, which must be there), which the
# check must refuse with a message that has EXPECTED-MESSAGE in it.
mutant() {
    local file=$1 old=$2 new=$3 expected=$4 copy
    copy=$work/copy
    rm -rf "$copy"
    for each in $files; do
        mkdir -p "$copy/$(dirname "$each")"
        cp "$root/$each" "$copy/$each"
    done
    OLD=$old NEW=$new python3 - "$copy/$file" <<'EOF'
import os, sys
path = sys.argv[1]
text = open(path, encoding='utf-8').read()
if os.environ['OLD'] not in text:
    sys.exit('keys_in_one_place_test: "%s" is not in %s' % (os.environ['OLD'], path))
open(path, 'w', encoding='utf-8').write(text.replace(os.environ['OLD'], os.environ['NEW'], 1))
EOF
    if output=$(python3 "$check" "$copy" 2>&1); then
        echo "keys_in_one_place_test: the check passed with $file's \"$old\" made \"$new\"" >&2
        status=1
    elif ! grep -qF -- "$expected" <<<"$output"; then
        echo "keys_in_one_place_test: with $file's \"$old\" made \"$new\", the check did not say \"$expected\":" >&2
        echo "$output" >&2
        status=1
    fi
}

# The table changes and the rest stays: each help and the page's code say so.
mutant src/platform/shared/key_table.h 'ButtonQuit,       "X"' 'ButtonPause,      "X"' \
    'names X for "quit (in a browser: end the run)", but src/platform/shared/key_table.h line'
mutant src/platform/shared/key_table.h 'ButtonQuit,       "X"' 'ButtonPause,      "X"' \
    'names X for "Quit, as does closing the window'
mutant src/platform/shared/key_table.h 'ButtonPause,      "P"' 'ButtonQuit,       "P"' \
    'names P for "P: pause", but src/platform/shared/key_table.h line'
mutant src/platform/shared/key_table.h 'ButtonPause,      "P"' 'ButtonQuit,       "P"' \
    'the #pause button presses KeyP, but src/platform/shared/key_table.h line'
mutant src/platform/shared/key_table.h 'SWERVE_KEY(SDLK_KP9,        7,                "Keypad 9",     "Numpad9",     "readme manual")' '' \
    'names keypad 9, which src/platform/shared/key_table.h has no line for'
mutant src/platform/shared/key_table.h 'SWERVE_KEY(SDLK_KP9,        7,                "Keypad 9",     "Numpad9",     "readme manual")' '' \
    'DirectionCodes has Numpad9'
mutant src/platform/shared/key_table.h '"Space",       "readme manual"' '"Space",       "readme"' \
    'does not list for manual'
mutant src/platform/shared/key_table.h 'SWERVE_KEY(SDLK_RETURN,     ButtonNextGame,' 'SWERVE_KEY(SDLK_RETURN,     ButtonPause,' \
    'Enter plays again'
mutant src/platform/shared/key_table.h 'SWERVE_KEY(SDLK_ESCAPE,     ButtonQuit,' 'SWERVE_KEY(SDLK_ESCAPE,     ButtonPause,' \
    'endGameRun presses Escape'
mutant src/platform/shared/key_table.h 'SWERVE_KEY(SDLK_UP,         0,' 'SWERVE_KEY(SDLK_UP,         1,' \
    'sector 1 of SectorKeys'
# The others change and the table stays.
mutant README.md '| Enter, Space or B |' '| Enter or Space |' 'README.md names B nowhere'
mutant data/swerve.6.in '.B P
' '.B Q
' 'data/swerve.6.in names P nowhere: src/platform/shared/key_table.h line'
mutant data/swerve.6.in 'Keypad 1\(en4 and 6\(en9' 'Keypad 1\(en5 and 6\(en9' \
    'names keypad 5, which src/platform/shared/key_table.h has no line for'
mutant web/index.html 'P: pause' 'P: quit' 'names P for "P: quit"'
mutant web/input.js "'Numpad3', " '' 'DirectionCodes lacks Numpad3'
mutant web/input.js "KeyP: {key: 'p', keyCode: 80}" "KeyQ: {key: 'q', keyCode: 81}" 'TouchKeys has KeyQ'
mutant web/input.js "event.key === 'Enter'" "event.key === 'Escape'" 'Escape plays again'
mutant web/touch.js "'pause'), 'KeyP'" "'pause'), 'Escape'" 'the #pause button presses Escape'
mutant web/touch.js "['ArrowUp', 'ArrowLeft']" "['ArrowDown', 'ArrowLeft']" 'sector 3 of SectorKeys'

[ $status = 0 ] && echo "keys_in_one_place_test: the checkout agrees, and each copy changed in one place does not"
exit $status
