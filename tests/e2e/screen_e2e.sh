#!/bin/bash
# End-to-end runs of the game at chosen frame sizes, under Xvfb.
#
#   screen_e2e.sh CASE PROGRAM DATADIR BOARDS
#
# Cases:
#   sizes    started with -screen 1920x1080 and 3840x2160, the game opens a
#            window of that size and F12 writes a screenshot of that size;
#            the window shows what the screenshot holds, also scaled 2x
#   square   a square wall seen head-on (the board squarewall, beside the
#            same hall without it, squarebare, both in BOARDS) measures the
#            same on 4:3, 16:9 and 21:9 frames of one height, and about as
#            tall as wide
set -u
case_=$1 prog=$2 data=$3 boards=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-screen.XXXXXX")
cleanup() {
    [ -n "${gamepid:-}" ] && kill "$gamepid" 2>/dev/null
    [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

waitfor() {
    local n=0
    until grep -q "$2" "$1" 2>/dev/null; do
        [ "$n" -ge "$3" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
}

# Waits up to $2 tenths of a second for process $1 to end; its status in $status.
waitexit() {
    local pid=$1 n=0
    while kill -0 "$pid" 2>/dev/null; do
        [ "$n" -ge "$2" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
    wait "$pid"
    status=$?
    gamepid=
    return 0
}

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }

# A screen large enough for a 3840x2160 window. The pointer rests in the
# middle, where the game's window opens: the keyboard follows the pointer
# without a window manager, and moving it into the window would turn and
# move the player.
startx() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v compare >/dev/null &&
        command -v identify >/dev/null ||
        fail "Xvfb, xdotool and ImageMagick are needed"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 4096x2304x24 -nolisten tcp >xvfb.txt 2>&1 &
    xpid=$!
    waitfor "$work/display" '[0-9]' 100 || fail "Xvfb did not start: $(cat xvfb.txt)"
    export DISPLAY=:$(head -n1 "$work/display")
    local n=0
    until xdotool mousemove 2048 1152 >/dev/null 2>&1; do
        [ "$n" -ge 100 ] && fail "Xvfb on $DISPLAY does not answer: $(cat xvfb.txt)"
        sleep 0.1
        n=$((n + 1))
    done
}

# shot BOARD SIZE NAME [OPTION...]: the game on BOARD at SIZE in a window,
# past its title picture; F12; the screenshot kept as NAME.pcx, the window's
# picture as NAME.png, and the window's size in WIDTH and HEIGHT.
shot() {
    local board=$1 size=$2 name=$3
    shift 3
    rm -f capt*.pcx
    TORVA_NOMOUSEGRAB=1 "$prog" "$board" -screen "$size" -windowed "$@" >out.txt 2>err.txt &
    gamepid=$!
    local win n=0
    win=$(timeout 15 xdotool search --sync --name '^Quelbrin' | head -n1)
    [ -n "$win" ] || fail "[$size] no window: $(cat err.txt)"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    sleep 3  # the title picture
    press F12
    until [ -s capt0000.pcx ] && [ "$(stat -c %s capt0000.pcx)" -gt 769 ]; do
        [ "$n" -ge 50 ] && fail "[$size] F12 wrote no screenshot"
        sleep 0.1
        n=$((n + 1))
    done
    sleep 0.3
    mv capt0000.pcx "$name.pcx"
    import -window "$win" "$name.png" 2>import.txt || fail "[$size] cannot read the window: $(cat import.txt)"
    kill -TERM "$gamepid"
    waitexit "$gamepid" 30 || fail "[$size] still running 3 s after the quit request"
    [ "$status" -eq 0 ] || fail "[$size] status $status: $(cat err.txt)"
}

cd "$work" || fail "no work folder"
cp "$data/stuff.dat" "$data/setup.dat" "$data/room.map" . || fail "data files missing in $data"
case $case_ in
sizes)
    startx
    for s in 1920x1080 3840x2160; do
        shot room "$s" "room$s"
        [ "${WIDTH}x${HEIGHT}" = "$s" ] || fail "[$s] the window is ${WIDTH}x${HEIGHT}"
        size=$(identify -format '%wx%h' "room$s.pcx" 2>identify.txt) || fail "[$s] unreadable screenshot: $(cat identify.txt)"
        [ "$size" = "$s" ] || fail "[$s] the screenshot is $size"
    done
    # The window holds the frame's pixels in the palette's colours (the
    # screenshot's palette and the display's differ in the lowest bits).
    shot room 1920x1080 plain
    off=$(compare -metric AE -fuzz 3% plain.pcx plain.png null: 2>&1)
    [ "${off%% *}" -eq 0 ] || fail "the window differs from the screenshot in $off pixels"
    shot room 480x300 double -scale 2
    [ "${WIDTH}x${HEIGHT}" = 960x600 ] || fail "scaled 2x, the window is ${WIDTH}x${HEIGHT}"
    convert double.pcx -sample 200% double2.png || fail "cannot scale the screenshot"
    off=$(compare -metric AE -fuzz 3% double2.png double.png null: 2>&1)
    [ "${off%% *}" -eq 0 ] || fail "scaled 2x, the window differs from the screenshot in $off pixels"
    ;;
square)
    cp "$boards/squarewall.map" "$boards/squarebare.map" . || fail "test boards missing in $boards"
    startx
    # The same height, three shapes: the wall's size on the screen depends
    # on the height alone.
    first=
    for s in 720x540 960x540 1260x540; do
        shot squarewall "$s" "wall$s"
        shot squarebare "$s" "bare$s"
        # The pixels the pillar changes, without the scattered ones of the
        # floor and ceiling spans that start elsewhere beside it.
        compare wall$s.pcx bare$s.pcx -compose src -highlight-color white -lowlight-color black diff.png 2>/dev/null
        box=$(convert diff.png -morphology Open Square:3 -format '%@' info:) || fail "[$s] cannot measure"
        w=${box%%x*} rest=${box#*x} h=${rest%%+*}
        echo "$s: the wall is ${w}x${h}"
        [ "$w" -gt 100 ] && [ "$h" -gt 100 ] || fail "[$s] the wall measures $box"
        # Square within the 5 % the renderer's own 4:3 view gives it.
        [ $((20 * (w > h ? w - h : h - w))) -le "$w" ] || fail "[$s] the wall is ${w}x${h}, not square"
        if [ -z "$first" ]; then
            first="$w $h"
        else
            read -r w0 h0 <<<"$first"
            [ $((w - w0)) -le 1 ] && [ $((w0 - w)) -le 1 ] && [ $((h - h0)) -le 1 ] && [ $((h0 - h)) -le 1 ] ||
                fail "[$s] the wall is ${w}x${h}, ${w0}x${h0} on the 4:3 frame"
        fi
    done
    ;;
*)
    fail "unknown case $case_"
    ;;
esac
exit 0
