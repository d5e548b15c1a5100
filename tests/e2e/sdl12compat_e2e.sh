#!/bin/bash
# The game against both SDL 1.2 libraries Debian ships: the classic one the
# program was linked with, and sdl12-compat (SDL 1.2 over SDL2), unpacked
# from Debian's libsdl1.2-compat into LIBDIR and reached through
# LD_LIBRARY_PATH only.
#
#   sdl12compat_e2e.sh CASE PROGRAM DATADIR LIBDIR
#
# Cases, each under Xvfb in a fresh folder with copies of the built data:
#   classic, compat  the library reports its own version, the game opens its
#                    640x480 window (a new set-up plays in a window), the
#                    window shows the frame in the frame's own colours, keys
#                    arrive (F12 writes a screenshot, holding Up walks), and
#                    the quit keys end the game with status 0
#   fullscreen       sdl12-compat with -fullscreen on a 1280x720 screen: the
#                    640x480 frame fills the screen's height, letterboxed
#                    between black bars, and quitting gives status 0
# Ends with 77 (skipped) when LIBDIR holds no sdl12-compat (`make test`
# unpacks it there).
set -u
case_=$1 prog=$2 data=$3 libdir=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

# The keys that end the game: F10, then Y.
. "$(dirname "$0")/quitgame.sh"

if [ "$case_" != classic ] && [ ! -e "$libdir/libSDL-1.2.so.0" ]; then
    echo "SKIP: no sdl12-compat in $libdir (make test unpacks it)"
    exit 77
fi
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v compare >/dev/null &&
    command -v import >/dev/null || fail "Xvfb, xdotool and ImageMagick are needed"

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-sdl12.XXXXXX")
export XDG_DATA_HOME="$work/xdg"
cleanup() {
    [ -n "${gamepid:-}" ] && kill -KILL "$gamepid" 2>/dev/null
    [ -n "${wmpid:-}" ] && kill "$wmpid" 2>/dev/null
    [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || fail "no work folder"
cp "$data/stuff.dat" "$data/setup.dat" "$data/room.map" . || fail "data files missing in $data"

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }
waitfor() {  # file, text, tenths of a second
    local n=0
    until grep -q "$2" "$1" 2>/dev/null; do
        [ "$n" -ge "$3" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
}
waitexit() {  # pid, tenths of a second; the status in $status
    local n=0
    while kill -0 "$1" 2>/dev/null; do
        [ "$n" -ge "$2" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
    wait "$1"
    status=$?
    gamepid=
}
# F12, then the new screenshot once complete, kept as shot$1.pcx.
shot() {
    local before n=0 f
    before=$(ls capt*.pcx 2>/dev/null | wc -l)
    press F12
    until [ "$(ls capt*.pcx 2>/dev/null | wc -l)" -gt "$before" ] &&
        f=$(ls -t capt*.pcx | head -n1) && [ "$(stat -c %s "$f")" -gt 769 ]; do
        [ "$n" -ge 50 ] && fail "F12 wrote no screenshot $1"
        sleep 0.1
        n=$((n + 1))
    done
    sleep 0.3
    cp "$f" "shot$1.pcx"
}
# The peak signal-to-noise ratio of two pictures of one size, in whole dB
# (a large number for equal pictures).
psnr() {
    local p
    p=$(compare -metric PSNR "$1" "$2" null: 2>&1)
    case $p in inf* | 0) echo 99 ;; *) echo "${p%%.*}" ;; esac
}

# startgame WxH WM ARGS...: Xvfb of that size, with a window manager when
# WM is "wm" (a full-screen window is the window manager's to lay out),
# then the game on it.
startgame() {
    local size=$1 wm=$2
    shift 2
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp >xvfb.txt 2>&1 &
    xpid=$!
    waitfor "$work/display" '[0-9]' 100 || fail "Xvfb did not start: $(cat xvfb.txt)"
    export DISPLAY=:$(head -n1 "$work/display")
    local n=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        [ "$n" -ge 100 ] && fail "Xvfb on $DISPLAY does not answer"
        sleep 0.1
        n=$((n + 1))
    done
    if [ "$wm" = wm ]; then
        command -v openbox >/dev/null || fail "openbox is needed"
        openbox --sm-disable >wm.txt 2>&1 &
        wmpid=$!
        sleep 1
    fi
    unset TORVA_WINDOWED
    TORVA_SDLDEBUG=sdl.log TORVA_NOMOUSEGRAB=1 "$prog" "$@" room >out.txt 2>err.txt &
    gamepid=$!
    win=$(timeout 15 xdotool search --sync --name '^Quelbrin' | head -n1)
    [ -n "$win" ] || fail "no window: $(cat err.txt)"
    xdotool mousemove --window "$win" 20 20
    # Past the title picture, so that only the player changes the view.
    sleep 3
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# The library the program runs on, as it reports itself.
linked() { sed -n 's/.*Linked SDL version is \([0-9.]*[0-9]\).*/\1/p' sdl.log | head -n1; }
compatversion() { basename "$(readlink -f "$libdir/libSDL-1.2.so.0")" | sed 's/^libSDL-1\.2\.so\.//'; }

case $case_ in
classic | compat)
    if [ "$case_" = compat ]; then export LD_LIBRARY_PATH=$libdir; else unset LD_LIBRARY_PATH; fi
    startgame 1024x768 nowm
    v=$(linked)
    if [ "$case_" = compat ]; then
        [ "$v" = "$(compatversion)" ] || fail "runs on SDL $v, not on sdl12-compat $(compatversion)"
    elif [ -e "$libdir/libSDL-1.2.so.0" ]; then
        [ -n "$v" ] && [ "$v" != "$(compatversion)" ] || fail "runs on SDL $v, want the classic library"
    fi
    ! grep -q 'New vidmode flags:.*SDL_FULLSCREEN' sdl.log || fail "full screen: a new set-up plays in a window"
    [ "$WIDTH x $HEIGHT" = "640 x 480" ] || fail "window is $WIDTH x $HEIGHT, the set-up asks for 640 x 480 in a window"

    # What the window shows against the frame the game drew: the screenshot
    # holds the frame and its palette, the window the display's picture.
    shot 0
    import -window "$win" shown.png 2>import.txt || fail "cannot read the window: $(cat import.txt)"
    [ "$(identify -format '%w %h' shown.png)" = "640 480" ] || fail "window picture is $(identify -format '%w %h' shown.png)"
    p=$(psnr shot0.pcx shown.png)
    [ "$p" -ge 30 ] || fail "the window's colours are not the frame's: PSNR $p dB"

    xdotool keydown Up; sleep 1.5; xdotool keyup Up
    sleep 0.5
    shot 1
    moved=$(compare -metric AE shot0.pcx shot1.pcx null: 2>&1)
    [ "${moved%% *}" -gt $((640 * 480 / 20)) ] || fail "holding Up changed $moved pixels"

    quitgame
    waitexit "$gamepid" 30 || fail "still running 3 s after the quit keys"
    [ "$status" -eq 0 ] || fail "status $status after the quit keys, want 0: $(cat err.txt)"
    ;;
fullscreen)
    export LD_LIBRARY_PATH=$libdir
    startgame 1280x720 wm -fullscreen
    [ "$(linked)" = "$(compatversion)" ] || fail "runs on SDL $(linked), not on sdl12-compat"
    grep -q 'New vidmode flags:.*SDL_FULLSCREEN' sdl.log || fail "-fullscreen set no full-screen mode"
    shot 0
    import -window root screen.png 2>import.txt || fail "cannot read the screen: $(cat import.txt)"
    # 640x480 scaled to the screen's height is 960x720, 160 columns of
    # black on either side.
    for bar in 150x720+0+0 150x720+1130+0; do
        lit=$(convert screen.png -crop "$bar" -threshold 1% -format '%[fx:mean]' info:)
        [ "$lit" = 0 ] || fail "the bar $bar is not black (mean $lit)"
    done
    convert screen.png -crop 960x720+160+0 +repage middle.png &&
        convert shot0.pcx -filter point -resize 960x720! scaled.png || fail "cannot cut the picture"
    p=$(psnr scaled.png middle.png)
    [ "$p" -ge 20 ] || fail "the screen's middle is not the frame scaled to 960x720: PSNR $p dB"
    quitgame
    waitexit "$gamepid" 30 || fail "still running 3 s after the quit keys"
    [ "$status" -eq 0 ] || fail "status $status after the quit keys, want 0: $(cat err.txt)"
    ;;
*)
    fail "unknown case $case_"
    ;;
esac
exit 0
