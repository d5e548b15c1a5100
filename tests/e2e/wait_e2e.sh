#!/bin/bash
# End-to-end runs of the program where it waits, and of the screenshot keys.
#
#   wait_e2e.sh CASE PROGRAM DATADIR
#
# Every case runs the program in a fresh folder holding copies of the data
# it needs and exits non-zero with a message when the program does not
# behave. Cases:
#   netwait  headless: a network game waiting for a peer that never answers
#            ends within three seconds of SIGTERM, and again of SIGINT, with
#            "Connection attempt aborted." and status 1
#   splash   under Xvfb: a splash picture far larger than the screen is shown
#            no larger than the screen, the game's window opens on the
#            screen with the mouse grabbed, and SIGTERM then ends it with
#            status 0
#   shot     under Xvfb: F12 and Shift+F12 write two screenshots whose
#            palettes are each other's negative
set -u
case_=$1 prog=$2 data=$3
bin=$(dirname "$prog")

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-wait.XXXXXX")
# The player's folder of its own: a board or a stuff.dat left there by
# `make play` must not stand in for a file the case leaves out.
export XDG_DATA_HOME="$work/xdg"
cleanup() {
    [ -n "${gamepid:-}" ] && kill -KILL "$gamepid" 2>/dev/null
    [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || fail "no work folder"

setupdata() { cp "$data/stuff.dat" "$data/setup.dat" "$data/room.map" . || fail "data files missing in $data"; }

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

# True once a UDP socket is bound to 127.0.0.1:$1.
bound() { grep -qi "0100007F:$(printf %04X "$1") " /proc/net/udp; }

# A free loopback UDP port with a free one after it.
freeports() {
    local p n=0
    while :; do
        p=$((20000 + (RANDOM % 20000)))
        bound "$p" || bound $((p + 1)) || { echo "$p"; return; }
        n=$((n + 1))
        [ "$n" -ge 50 ] && fail "no free UDP port"
    done
}

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# An 8-bit BMP of $1 x $2 pixels, all colour 1 of a grey ramp, to $3.
writebmp() {
    local w=$1 h=$2 row=$((($1 + 3) / 4 * 4)) off=$((14 + 40 + 1024)) i
    {
        printf 'BM'; le32 $((off + row * h)); le32 0; le32 "$off"
        le32 40; le32 "$w"; le32 "$h"; le16 1; le16 8; le32 0; le32 $((row * h)); le32 2835; le32 2835
        le32 256; le32 0
        for i in $(seq 0 255); do le16 $(((i << 8) | i)); le16 "$i"; done
        head -c $((row * h)) /dev/zero | tr '\0' '\1'
    } >"$3"
}

startx() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || fail "Xvfb and xdotool are needed"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp >xvfb.txt 2>&1 &
    xpid=$!
    local n=0
    until grep -q '[0-9]' display 2>/dev/null; do
        [ "$n" -ge 100 ] && fail "Xvfb did not start: $(cat xvfb.txt)"
        sleep 0.1
        n=$((n + 1))
    done
    export DISPLAY=:$(head -n1 display)
    n=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        [ "$n" -ge 100 ] && fail "Xvfb on $DISPLAY does not answer"
        sleep 0.1
        n=$((n + 1))
    done
}

# Starts the game (with the environment given) on room and waits for its
# window; its id in win, its place and size in X, Y, WIDTH, HEIGHT.
startgame() {
    env "$@" "$prog" room >out.txt 2>err.txt &
    gamepid=$!
    win=$(timeout 15 xdotool search --sync --name '^Quelbrin' | head -n1)
    [ -n "$win" ] || fail "no window within 15 s: $(tail -3 err.txt)"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

case $case_ in
netwait)
    setupdata
    "$bin/mksetup" --print setup.dat | sed 's/^network .*/network 1/' >net.txt &&
        "$bin/mksetup" net.txt setup.dat || fail "cannot make a network setup.dat"
    for sig in TERM INT; do
        p=$(freeports)
        printf 'interface 127.0.0.1:%d\nallow 127.0.0.1:%d\n' "$p" $((p + 1)) >net.cfg
        SDL_VIDEODRIVER=dummy "$prog" room -net net.cfg >out.txt 2>err.txt &
        gamepid=$!
        n=0
        until bound "$p"; do
            kill -0 "$gamepid" 2>/dev/null || fail "[$sig] ended before waiting: $(cat out.txt)"
            [ "$n" -ge 100 ] && fail "[$sig] no socket on port $p within 10 s"
            sleep 0.1
            n=$((n + 1))
        done
        sleep 0.5  # greeting the peer by now
        kill -"$sig" "$gamepid"
        waitexit "$gamepid" 30 || fail "[$sig] still waiting 3 s after SIG$sig"
        [ "$status" -eq 1 ] || fail "[$sig] status $status, want 1: $(tail -5 out.txt)"
        grep -q 'Connection attempt aborted.' out.txt || fail "[$sig] no abort message: $(tail -5 out.txt)"
        grep -q 'UDP net deinitialized successfully.' out.txt || fail "[$sig] the socket was not closed"
    done
    ;;
splash)
    setupdata
    writebmp 4000 3000 splash.bmp
    startx 640x480x24
    # Grabbing the mouse for a window that lies off the screen waits for ever.
    startgame TORVA_WINDOWED=1 TORVA_SDLDEBUG=sdl.log
    grep -q 'Splash picture 4000x3000 shown as 640x480' sdl.log || fail "splash not fitted: $(grep -i splash sdl.log)"
    [ "$X" -lt 640 ] && [ "$Y" -lt 480 ] && [ $((X + WIDTH)) -gt 0 ] && [ $((Y + HEIGHT)) -gt 0 ] ||
        fail "window at $X,$Y size ${WIDTH}x$HEIGHT is off the 640x480 screen"
    sleep 1
    kill -TERM "$gamepid"
    waitexit "$gamepid" 30 || fail "still running 3 s after SIGTERM"
    [ "$status" -eq 0 ] || fail "status $status after SIGTERM, want 0"
    ;;
shot)
    setupdata
    startx 1024x768x24
    startgame TORVA_WINDOWED=1 TORVA_NOMOUSEGRAB=1
    xdotool mousemove --window "$win" 20 20
    sleep 0.5
    xdotool keydown F12; sleep 0.2; xdotool keyup F12
    sleep 0.5
    xdotool keydown Shift_L; sleep 0.1; xdotool keydown F12; sleep 0.2; xdotool keyup F12; xdotool keyup Shift_L
    n=0
    until [ -s capt0001.pcx ] && [ "$(stat -c %s capt0001.pcx)" -gt 769 ]; do
        [ "$n" -ge 50 ] && fail "F12 and Shift+F12 wrote no two screenshots: $(ls)"
        sleep 0.1
        n=$((n + 1))
    done
    sleep 0.5
    [ "$(stat -c %s capt0000.pcx)" -gt 769 ] || fail "capt0000.pcx is short"
    sums=$(paste <(tail -c 768 capt0000.pcx | od -An -v -tu1 -w1) <(tail -c 768 capt0001.pcx | od -An -v -tu1 -w1) |
        awk '{ print $1 + $2 }' | sort -u | tr '\n' ' ')
    [ "$sums" = "252 " ] || fail "palette components of the two shots add up to $sums, want 252 each"
    kill -TERM "$gamepid"
    waitexit "$gamepid" 30 || fail "still running 3 s after SIGTERM"
    ;;
*)
    fail "unknown case $case_"
    ;;
esac
exit 0
