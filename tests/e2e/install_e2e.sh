#!/bin/bash
# The installed game: the build tree installed below a scratch DESTDIR with
# the prefix /usr, as the Debian package installs it.
#
#   install_e2e.sh BUILDDIR SOURCEDIR
#
# Checks that the files land in Debian's layout for games and nowhere else,
# that the menu entry, the metainfo and the manual pages pass their
# validators, that the version is the same everywhere it is written, and
# that the installed program, started from an empty folder, finds its data
# in the installed folder and plays in the player's folder.
set -u
build=$1 src=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

for t in desktop-file-validate appstreamcli man; do
    command -v $t >/dev/null || fail "$t is needed (make test installs it)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-install.XXXXXX")
cleanup() {
    [ -n "${gamepid:-}" ] && kill -KILL "$gamepid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
stage=$work/stage

# The component's own manifest, so that a real `make install`'s list of
# files, which `make uninstall` reads, is left alone.
DESTDIR=$stage cmake -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_COMPONENT=Unspecified \
    -P "$build/cmake_install.cmake" >"$work/install.txt" 2>&1 || fail "install failed: $(cat "$work/install.txt")"

want=$work/want.txt
{
    echo usr/games/quelbrin
    for t in arttool grouptool levelc mksetup render; do
        echo "usr/bin/quelbrin-$t"
        echo "usr/share/man/man1/quelbrin-$t.1"
    done
    echo usr/share/man/man6/quelbrin.6
    echo usr/share/games/quelbrin/stuff.dat
    echo usr/share/games/quelbrin/setup.dat
    for l in "$src"/data/levels/*.txt; do echo "usr/share/games/quelbrin/$(basename "${l%.txt}").map"; done
    echo usr/share/applications/quelbrin.desktop
    echo usr/share/metainfo/io.quelbrin.Quelbrin.metainfo.xml
    for s in 16 32 48 64 128 256; do echo "usr/share/icons/hicolor/${s}x$s/apps/quelbrin.png"; done
} | sort >"$want"
(cd "$stage" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/got.txt"
diff -u "$want" "$work/got.txt" >"$work/layout.diff" || fail "installed files differ from the layout: $(cat "$work/layout.diff")"
for p in usr/games/quelbrin usr/bin/quelbrin-render; do [ -x "$stage/$p" ] || fail "$p is not executable"; done
for s in 16 32 48 64 128 256; do
    f=$stage/usr/share/icons/hicolor/${s}x$s/apps/quelbrin.png
    [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "${s}x$s icon is no PNG"
    # The PNG header's width and height, big endian.
    [ "$(od --endian=big -An -tu4 -j16 -N8 "$f" | tr -s ' ')" = " $s $s" ] || fail "${s}x$s icon has another size"
done

desktop-file-validate "$stage/usr/share/applications/quelbrin.desktop" >"$work/v.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/v.txt")"
appstreamcli validate --no-net "$stage/usr/share/metainfo/io.quelbrin.Quelbrin.metainfo.xml" >"$work/v.txt" 2>&1 ||
    fail "appstreamcli: $(cat "$work/v.txt")"
for m in "$stage"/usr/share/man/man*/*; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$m" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "$(basename "$m"): $out"
    LC_ALL=C.UTF-8 man -l "$m" 2>/dev/null | grep -q '^NAME' || fail "$(basename "$m") renders no NAME section"
done

# One version: the program's, the package's, the metainfo's newest release.
v=$("$stage/usr/games/quelbrin" --version) || fail "--version failed"
v=${v#quelbrin }
deb=$(sed -n '1s/^quelbrin (\([^)-]*\).*/\1/p' "$src/debian/changelog")
meta=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$src/dist/io.quelbrin.Quelbrin.metainfo.xml" | head -n1)
[ "$v" = "$deb" ] && [ "$v" = "$meta" ] || fail "versions differ: program $v, debian/changelog $deb, metainfo $meta"

# A refused command line ends before anything starts, with status 64.
"$stage/usr/games/quelbrin" -bogus >out.txt 2>err.txt
status=$?
[ "$status" -eq 64 ] || fail "-bogus: status $status, want 64"
grep -qxF 'quelbrin: unknown option "-bogus" (see quelbrin --help)' err.txt || fail "-bogus: $(cat err.txt)"
[ ! -s out.txt ] || fail "-bogus printed: $(cat out.txt)"
"$stage/usr/games/quelbrin" --help >out.txt 2>err.txt || fail "--help: status $?"
grep -q '^Usage: quelbrin ' out.txt || fail "--help: $(head -n1 out.txt)"

# Started from an empty folder: the installed data, the player's folder.
mkdir "$work/empty" "$work/home" && cd "$work/empty" || fail "no folders"
player=$work/home/.local/share/quelbrin
data=$(cd "$stage/usr/share/games/quelbrin" && pwd -P)
# exec: the process started in the background is the game itself.
run() { exec env -u XDG_DATA_HOME -u TORVA_WINDOWED HOME="$work/home" SDL_VIDEODRIVER=dummy "$stage/usr/games/quelbrin" "$@"; }
(run nothere) >out.txt 2>err.txt
status=$?
[ "$status" -eq 3 ] && grep -qx 'Board not found' out.txt || fail "a missing board: status $status, $(cat out.txt)"
grep -qxF "Playing in $player, with the data in $data" out.txt || fail "start-up says: $(head -n1 out.txt)"
(run) >out.txt 2>err.txt &
gamepid=$!
n=0
until [ -d "$player" ]; do
    [ "$n" -ge 100 ] && fail "the player's folder was not made: $(cat err.txt)"
    kill -0 "$gamepid" 2>/dev/null || fail "the default board did not start: $(cat out.txt err.txt)"
    sleep 0.1
    n=$((n + 1))
done
# Into the main loop, then asked to quit as a closed window asks.
sleep 1
kill -0 "$gamepid" 2>/dev/null || fail "the game ended by itself: $(cat err.txt)"
kill -TERM "$gamepid"
wait "$gamepid"
status=$?
gamepid=
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat err.txt)"
[ "$(stat -c %a "$player")" = 700 ] || fail "the player's folder is open to others: $(stat -c %a "$player")"
[ -z "$(ls -A "$work/empty" | grep -v '^out.txt$\|^err.txt$')" ] || fail "files left in the working folder: $(ls -A)"
exit 0
