#!/bin/sh
# Fails when a C++ source of the tree differs from what clang-format makes
# of it under the tree's .clang-format, naming each such file.
#
# Usage: checkformat.sh [source folder]   (default: the folder above this
# script). CLANG_FORMAT names the program (default: clang-format).
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
cf=${CLANG_FORMAT:-clang-format}
command -v "$cf" >/dev/null 2>&1 || { echo "checkformat: $cf not found (Debian package clang-format)" >&2; exit 2; }
[ -f .clang-format ] || { echo "checkformat: no .clang-format in $root" >&2; exit 2; }

status=0
for f in $(find bench engine files fuzz game net platform tests tools \( -name '*.cpp' -o -name '*.h' \) -type f | sort); do
    if ! "$cf" --style=file "$f" | cmp -s - "$f"; then
        echo "$f: not in the tree's format (clang-format -i $f)"
        status=1
    fi
done
[ $status -eq 0 ] && echo "checkformat: every source is in the tree's format"
exit $status
