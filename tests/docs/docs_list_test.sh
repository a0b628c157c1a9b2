#!/usr/bin/env bash
# docs/testing.md names every test there is, and none that is gone: each
# GoogleTest executable tests/CMakeLists.txt builds (add_executable of a
# NAME_test), each *_test.cpp and *_test.sh in tests/ or a folder of it,
# and tests/browser/*_test.js by its name; and every NAME_test the page names
# is one of those. Reads files only.
#   bash docs_list_test.sh [SOURCE-DIR]   (the checkout above tests/ unless given)
set -euo pipefail

root=${1:-"$(dirname "$0")/../.."}
doc=$root/docs/testing.md
lists=$root/tests/CMakeLists.txt
for file in "$doc" "$lists"; do
    [ -f "$file" ] || { echo "docs_list_test: no $file" >&2; exit 1; }
done

# What there is: the targets, then the files' names without their endings.
targets=$(tr '\n' ' ' <"$lists" | grep -oE 'add_executable\([[:space:]]*[A-Za-z0-9_]+_test[[:space:])]' |
          sed -E 's/^add_executable\([[:space:]]*//; s/[[:space:])]$//' | sort -u)
shopt -s nullglob
files=$(cd "$root" && for file in tests/*_test.cpp tests/*/*_test.cpp tests/*_test.sh tests/*/*_test.sh \
                                    tests/browser/*_test.js; do
            basename "$file" | sed -E 's/\.(cpp|sh|js)$//'
        done | sort -u)
[ -n "$targets" ] || { echo "docs_list_test: no *_test target found in $lists" >&2; exit 1; }
[ -n "$files" ] || { echo "docs_list_test: no test file found under $root/tests" >&2; exit 1; }
existing=$(printf '%s\n%s\n' "$targets" "$files" | sort -u)
# What the page names.
named=$(grep -oE '\b[A-Za-z0-9_]+_test\b' "$doc" | sort -u || true)

status=0
while read -r name; do
    grep -qxF "$name" <<<"$named" && continue
    if grep -qxF "$name" <<<"$targets"; then where="a test target in tests/CMakeLists.txt"
    else where="a test file under tests/"; fi
    echo "docs/testing.md does not name $name, $where" >&2
    status=1
done <<<"$existing"
while read -r name; do
    [ -n "$name" ] || continue
    grep -qxF "$name" <<<"$existing" && continue
    echo "docs/testing.md names $name, which is neither a test target nor a test file" >&2
    status=1
done <<<"$named"
[ $status = 0 ] && echo "docs/testing.md names all $(wc -l <<<"$existing") test targets and files, and no other"
exit $status
