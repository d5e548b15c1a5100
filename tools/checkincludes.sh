#!/bin/sh
# Fails when a file includes a header of a layer above its own, when a file
# outside the SDL backend includes SDL, or when a weak symbol is declared.
#
# The layers, bottom up:
#   compat    platform/compat/*
#   files     files/                          may include compat
#   platform  the rest of platform/           may include compat
#   engine    engine/                         compat, files, the platform interface
#   net       net/                            compat, files
#   game      game/                           all of the above
#   tools     tools/                          anything but game
# One game header is shared with the tools: game/setupnames.h, the layout of
# "setup.dat" as plain constants (it includes nothing of the game), which
# the setup tool writes and the game reads.
# The platform interface is platform/sdl_driver.h: the engine and the game
# reach the platform through it alone, never through the driver's insides.
# SDL itself is included only by the SDL backend (platform/sdl/*).
# Tests, benchmarks and fuzz targets may include anything.
#
# Usage: checkincludes.sh [source folder]   (default: the folder above this
# script). Prints one "file:line: what is wrong" per violation.
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

# Known exceptions, one "file include" a line, for files that are being
# reorganised elsewhere; each must still be present, so that a fixed one
# is taken off the list.
exceptions=''

layer() {
    case $1 in
    platform/compat/*) echo compat ;;
    platform/sdl_driver.h) echo interface ;;
    game/setupnames.h) echo setuplayout ;;
    platform/*) echo platform ;;
    files/*) echo files ;;
    engine/*) echo engine ;;
    net/*) echo net ;;
    game/*) echo game ;;
    tools/*) echo tools ;;
    *) echo other ;;
    esac
}

# allowed <layer of the includer> <layer of the header>
allowed() {
    case $1 in
    compat) case $2 in compat) return 0 ;; esac ;;
    files) case $2 in compat | files) return 0 ;; esac ;;
    platform | interface) case $2 in compat | interface | platform) return 0 ;; esac ;;
    engine) case $2 in compat | files | interface | engine) return 0 ;; esac ;;
    net) case $2 in compat | files | net) return 0 ;; esac ;;
    game) case $2 in compat | files | interface | engine | net | game | setuplayout) return 0 ;; esac ;;
    setuplayout) return 1 ;;
    tools) case $2 in game) return 1 ;; *) return 0 ;; esac ;;
    esac
    return 1
}

status=0

files=$(find platform files engine net game tools -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) | sort)
[ -n "$files" ] || { echo "checkincludes: no sources under $root" >&2; exit 2; }

out=$(for f in $files; do
    from=$(layer "$f")
    dir=$(dirname "$f")
    grep -n '^[[:space:]]*#[[:space:]]*include' "$f" | while IFS= read -r line; do
        no=${line%%:*}
        text=${line#*:}
        case $text in
        *'"'*'"'*)
            inc=${text#*\"}
            inc=${inc%%\"*}
            # A name without a folder is beside the includer.
            case $inc in */*) ;; *) inc=$dir/$inc ;; esac
            to=$(layer "$inc")
            [ "$to" = other ] && continue
            [ -n "$exceptions" ] && printf '%s\n' "$exceptions" | grep -qxF "$f $inc" && continue
            allowed "$from" "$to" || echo "$f:$no: a $from file includes $inc ($to)"
            ;;
        *'<SDL'*)
            case $f in platform/sdl/*) ;; *) echo "$f:$no: SDL outside the SDL backend" ;; esac
            ;;
        esac
    done
    grep -n '__attribute__((weak))\|__attribute__ ((weak))\|#pragma weak' "$f" | while IFS= read -r line; do
        echo "$f:${line%%:*}: a weak symbol (register a hook instead)"
    done
done)
if [ -n "$out" ]; then
    echo "$out"
    status=1
fi

# An exception that no longer occurs is stale.
stale=$(echo "$exceptions" | while read -r f inc; do
    [ -n "$f" ] || continue
    grep -q "#[[:space:]]*include[[:space:]]*\"$inc\"" "$f" 2>/dev/null ||
        echo "checkincludes: the exception '$f $inc' no longer occurs: take it off the list"
done)
if [ -n "$stale" ]; then
    echo "$stale"
    status=1
fi

[ $status -eq 0 ] && echo "checkincludes: every include goes downward"
exit $status
