#!/bin/bash
# End-to-end runs of the game program.
#
#   game_e2e.sh CASE PROGRAM DATADIR
#
# Every case runs the program in a fresh folder holding copies of the data
# files it needs, and exits non-zero with a message when the program does not
# behave. Cases:
#   renderer   TORVA_RENDERER=opengl ends at once with status 1 and its message
#   noboard    no board file: "Board not found", status 3, stub lines in order
#   baddata    a stuff.dat (or a file in it) missing or damaged: a message
#              that names the file and what is wrong with it, status 3
#   quit       headless (SDL dummy driver): starts on a board and ends with
#              status 0 when the window system asks it to quit
#   window     under Xvfb: the window opens, F12 writes capt0000.pcx at the
#              window's size, F10 then Y end it with status 0 within two
#              seconds
#   play       under Xvfb: the status bar is drawn, holding the forward key
#              for two seconds changes the view, the map key lays the line
#              map over it
#   menu       under Xvfb: Escape opens the menu over the view and the game
#              keeps running, Escape closes it and leaves the view as it
#              was, F10 then N goes on playing, the menu saves into slot 3
#              ("save0003.gam"), and F10 then Y quit with status 0
#   nodevice   sound on but no output opens (SDL_AUDIODRIVER names none):
#              one line says so, the game runs and quits with status 0
#   sound      under Xvfb, the mix written by SDL's disk audio driver: silent
#              in the half second before the fire key is pressed, then the
#              shot's tone (a file beside the game; the music at loudness 0)
set -u
case_=$1 prog=$2 data=$3
# Sound off but in the sound cases: the others follow the start-up and
# shut-down by the lines the sound entry points print then.
case $case_ in nodevice | sound) unset TORVA_NOSOUND ;; *) export TORVA_NOSOUND=1 ;; esac

fail() { echo "FAIL: $*" >&2; exit 1; }

# quitgame: F10, then Y.
. "$(dirname "$0")/quitgame.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-e2e.XXXXXX")
# The player's folder of its own: a board or a stuff.dat left there by
# `make play` must not stand in for a file the case leaves out.
export XDG_DATA_HOME="$work/xdg"
cleanup() {
    [ -n "${gamepid:-}" ] && kill "$gamepid" 2>/dev/null
    [ -n "${xpid:-}" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The data the program reads; the board is given on the command line as
# "room" (no dot: ".map" is appended).
setupdata() {
    cp "$data/stuff.dat" "$data/setup.dat" "$work/" || fail "data files missing in $data"
    [ "${1:-}" = noboard ] || cp "$data/room.map" "$work/" || fail "room.map missing in $data"
}

# pack OUT FILE...: a group file as the packer writes it: the magic, the
# count, a directory entry (the upper-case base name, then the size, little
# endian) for each file, then the files' contents.
le32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }
pack() {
    local out=$1 f name
    shift
    {
        printf Halvestromyn
        le32 $#
        for f in "$@"; do
            name=$(basename "$f" | tr a-z A-Z)
            printf '%s' "$name"
            head -c $((12 - ${#name})) /dev/zero
            le32 "$(stat -c %s "$f")"
        done
        cat "$@"
    } >"$out"
}

# The stub lines on stderr, in order, as names.
stubs() { sed -n 's/^game, line [0-9]*; \([a-z]*\)(): STUB\.$/\1/p' "$1" | tr '\n' ' '; }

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

# Waits up to $3 tenths of a second for file $1 to hold the text $2.
# Presses a key and holds it for a fifth of a second, as a hand does: the
# game looks at its key table once a frame, and a press and release sent in
# the same instant can both land between two looks.
press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; }

waitfor() {
    local n=0
    until grep -q "$2" "$1" 2>/dev/null; do
        [ "$n" -ge "$3" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
}

# Starts Xvfb and the game in a window on it; the window's size in WIDTH
# and HEIGHT.
startx() {
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v compare >/dev/null &&
        command -v identify >/dev/null ||
        fail "Xvfb, xdotool and ImageMagick are needed"
    exec 3>"$work/display"
    # No reset when the last client leaves: a server resetting just as the
    # game connects turns it away.
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >xvfb.txt 2>&1 &
    xpid=$!
    waitfor "$work/display" '[0-9]' 100 || fail "Xvfb did not start: $(cat xvfb.txt)"
    export DISPLAY=:$(head -n1 "$work/display")
    # The display is named once its socket exists; wait until it answers.
    local n=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        [ "$n" -ge 100 ] && fail "Xvfb on $DISPLAY does not answer: $(cat xvfb.txt)"
        sleep 0.1
        n=$((n + 1))
    done
    TORVA_WINDOWED=1 TORVA_NOMOUSEGRAB=1 "$prog" room >out.txt 2>err.txt &
    gamepid=$!
    win=$(timeout 15 xdotool search --sync --name '^Quelbrin' | head -n1)
    [ -n "$win" ] || fail "no window on $DISPLAY: $(cat err.txt) (Xvfb: $(cat xvfb.txt))"
    # Without a window manager the keyboard follows the pointer.
    xdotool mousemove --window "$win" 20 20
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# F12, then waits for the new screenshot to be complete and keeps it as
# shot$1.pcx (the game numbers its screenshots itself).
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

cd "$work" || fail "no work folder"
case $case_ in
renderer)
    setupdata
    TORVA_RENDERER=opengl SDL_VIDEODRIVER=dummy "$prog" room >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 1 ] || fail "status $status, want 1"
    grep -qx 'TORVASDL: "opengl" in the TORVA_RENDERER environment var is not available.' err.txt ||
        fail "message missing: $(cat err.txt)"
    [ -z "$(stubs err.txt)" ] || fail "start-up went on past the platform: $(stubs err.txt)"
    ;;
noboard)
    setupdata noboard
    for args in "" "nothere"; do
        SDL_VIDEODRIVER=dummy "$prog" $args >out.txt 2>err.txt
        status=$?
        [ "$status" -eq 3 ] || fail "[$args] status $status, want 3"
        grep -qx 'Board not found' out.txt || fail "[$args] no \"Board not found\": $(cat out.txt)"
        [ "$(stubs err.txt)" = "initsb loadsong musicon musicoff uninitsb " ] ||
            fail "[$args] stub lines: $(stubs err.txt)"
    done
    ;;
baddata)
    # Each case packs its own stuff.dat from the built files, with one of
    # them left out, cut short or changed, and wants the program to stop at
    # once with status 3 and the line given on its error stream.
    mkdir good bad || fail "no folders"
    files="palette.dat tables.dat tiles000.art voxel000.kvx voxel001.kvx"
    for f in $files; do cp "$data/$f" good/ || fail "$f missing in $data"; done
    # with FILE: the good files, the damaged one from bad/ in place of FILE
    # (left out when bad/ has none).
    with() { local f; for f in $files; do if [ "$f" != "$1" ]; then echo "good/$f"; elif [ -e "bad/$f" ]; then echo "bad/$f"; fi; done; }
    runcase() {  # what, the line wanted, the file to use as stuff.dat ("-": none)
        rm -rf case && mkdir case && cp "$data/room.map" "$data/setup.dat" case/ || fail "[$1] no case folder"
        [ "$3" = - ] || cp "$3" case/stuff.dat || fail "[$1] no stuff.dat"
        (cd case && SDL_VIDEODRIVER=dummy timeout 20 "$prog" room >out.txt 2>err.txt)
        status=$?
        [ "$status" -eq 3 ] || fail "[$1] status $status, want 3: $(grep -v STUB case/err.txt)"
        grep -qxF "$2" case/err.txt || fail "[$1] no \"$2\": $(grep -v STUB case/err.txt)"
    }
    runcase "no stuff.dat" "Unable to open stuff.dat" -
    head -c 4000 good/tiles000.art >noise.bin
    runcase "not a group file" "stuff.dat: not a group file" noise.bin
    printf Halvest >short.bin
    runcase "cut in its header" "stuff.dat: too short for a group file" short.bin
    pack whole.bin good/palette.dat good/tables.dat
    head -c 40 whole.bin >cut.bin
    runcase "directory cut short" "stuff.dat: its directory runs past the end of the file" cut.bin
    head -c 70000 whole.bin >cut.bin
    runcase "entries cut short" "stuff.dat: its entries run past the end of the file" cut.bin
    # One file of the group damaged or missing.
    damaged() {  # what, the line wanted, the file; bad/FILE as the case made it
        # shellcheck disable=SC2046
        pack stuff.bin $(with "$3") || fail "[$1] cannot pack"
        runcase "$1" "$2" stuff.bin
        rm -f "bad/$3"
    }
    head -c 1000 good/palette.dat >bad/palette.dat
    # The shade-row count, little endian after the 768 palette bytes.
    read -r lo hi <<<"$(od -An -tu1 -j768 -N2 good/palette.dat)"
    damaged "palette cut short" "palette.dat: too short for its $((lo + 256 * hi)) shade rows" palette.dat
    : >bad/palette.dat
    damaged "palette of size 0" "palette.dat: too short for a palette" palette.dat
    damaged "no palette" "palette.dat: not found" palette.dat
    head -c 5000 good/tables.dat >bad/tables.dat
    damaged "tables cut short" "tables.dat: too short: 8448 bytes wanted, 5000 there" tables.dat
    damaged "no tables" "tables.dat: not found" tables.dat
    cp good/tiles000.art bad/ && printf '\002' | dd of=bad/tiles000.art bs=1 conv=notrunc 2>/dev/null
    damaged "art of version 2" "tiles000.art: version 2, this game reads version 1" tiles000.art
    : >bad/tiles000.art
    damaged "art of size 0" "tiles000.art: too short for an art file" tiles000.art
    head -c 100000 good/tiles000.art >bad/tiles000.art
    damaged "art cut short" "tiles000.art: its tile pictures run past the end of the file" tiles000.art
    damaged "no art" "tiles000.art: not found" tiles000.art
    ;;
quit)
    setupdata
    SDL_VIDEODRIVER=dummy "$prog" room >out.txt 2>err.txt &
    gamepid=$!
    waitfor err.txt 'musicon(): STUB' 100 || fail "no start-up within 10 s: $(cat err.txt)"
    # Let it reach the main loop, then ask it to quit the way a closed window
    # does (SDL turns the signal into its quit event).
    sleep 1
    kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "ended by itself with status $?: $(cat err.txt)"; }
    kill -TERM "$gamepid"
    waitexit "$gamepid" 30 || fail "still running 3 s after the quit request"
    [ "$status" -eq 0 ] || fail "status $status, want 0: $(cat err.txt)"
    ;;
window)
    setupdata
    startx
    [ "$WIDTH x $HEIGHT" = "640 x 480" ] || fail "window is $WIDTH x $HEIGHT, setup.dat asks for 640 x 480"

    press F12
    n=0
    until [ -s capt0000.pcx ] && [ "$(stat -c %s capt0000.pcx)" -gt 769 ]; do
        [ "$n" -ge 50 ] && fail "F12 wrote no capt0000.pcx"
        sleep 0.1
        n=$((n + 1))
    done
    sleep 0.3  # the writer has finished by the time the frame after it is shown
    size=$(identify -format '%w %h' capt0000.pcx 2>identify.txt) || fail "ImageMagick cannot read the screenshot: $(cat identify.txt)"
    [ "$size" = "$WIDTH $HEIGHT" ] || fail "screenshot is $size, window is $WIDTH $HEIGHT"

    quitgame
    waitexit "$gamepid" 20 || fail "still running 2 s after F10 and Y"
    [ "$status" -eq 0 ] || fail "status $status after F10 and Y, want 0: $(cat err.txt)"
    [ "$(stubs err.txt)" = "initsb loadsong musicon musicoff uninitsb " ] || fail "stub lines: $(stubs err.txt)"
    ;;
play)
    setupdata
    startx
    # Past the title picture (384 lockclock, about 2.6 s), so that only the
    # player's own doings change the picture.
    sleep 3
    shot 0
    bar=$(convert shot0.pcx -crop "${WIDTH}x32+0+$((HEIGHT - 32))" -format %k info:)
    [ "${bar:-0}" -gt 4 ] || fail "the status bar area holds $bar colours"
    xdotool keydown Up; sleep 2; xdotool keyup Up
    sleep 0.5
    shot 1
    moved=$(compare -metric AE shot0.pcx shot1.pcx null: 2>&1)
    [ "${moved%% *}" -gt $((WIDTH * HEIGHT / 20)) ] || fail "walking forward changed $moved pixels"
    # The bar stays as it was while the view above it moves.
    crop="${WIDTH}x32+0+$((HEIGHT - 32))"
    convert shot0.pcx -crop "$crop" bar0.png && convert shot1.pcx -crop "$crop" bar1.png ||
        fail "cannot crop the status bar"
    barmoved=$(compare -metric AE bar0.png bar1.png null: 2>&1)
    [ "${barmoved%% *}" = 0 ] || fail "the status bar changed while walking: $barmoved pixels"
    press KP_Enter
    sleep 0.5
    shot 2
    lines=$(compare -metric AE shot1.pcx shot2.pcx null: 2>&1)
    lines=${lines%% *}
    [ "$lines" -gt 50 ] && [ "$lines" -lt $((WIDTH * HEIGHT / 20)) ] ||
        fail "the map key changed $lines pixels, want the few of the line map"
    quitgame
    waitexit "$gamepid" 20 || fail "still running 2 s after F10 and Y"
    [ "$status" -eq 0 ] || fail "status $status after F10 and Y, want 0: $(cat err.txt)"
    ;;
menu)
    setupdata
    startx
    sleep 3  # past the title picture
    shot 0
    press Escape
    sleep 0.5
    shot 1
    kill -0 "$gamepid" 2>/dev/null || fail "Escape ended the game"
    drawn=$(compare -metric AE shot0.pcx shot1.pcx null: 2>&1)
    [ "${drawn%% *}" -gt 1000 ] || fail "Escape changed $drawn pixels: no menu over the view"
    press Escape
    sleep 0.5
    shot 2
    left=$(compare -metric AE shot0.pcx shot2.pcx null: 2>&1)
    [ "${left%% *}" = 0 ] || fail "the view differs in $left pixels after the menu closed"
    press F10
    press n
    sleep 1
    kill -0 "$gamepid" 2>/dev/null || fail "F10 then N ended the game"
    # First page: New game, Load game, Save game; then the fourth slot.
    for k in Escape Down Down Return Down Down Down Return; do press "$k"; done
    n=0
    until [ -s save0003.gam ]; do
        [ "$n" -ge 30 ] && fail "the menu wrote no save0003.gam: $(ls)"
        sleep 0.1
        n=$((n + 1))
    done
    [ ! -e save0000.gam ] || fail "the save went to slot 0 too"
    quitgame
    waitexit "$gamepid" 20 || fail "still running 2 s after F10 and Y"
    [ "$status" -eq 0 ] || fail "status $status after F10 and Y, want 0: $(cat err.txt)"
    ;;
nodevice)
    setupdata
    SDL_AUDIODRIVER=nosuchdriver SDL_VIDEODRIVER=dummy "$prog" room >out.txt 2>err.txt &
    gamepid=$!
    waitfor out.txt 'Sound: no sound output' 100 || fail "no word of the missing output within 10 s: $(cat out.txt err.txt)"
    sleep 1
    kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "ended by itself with status $?: $(cat out.txt err.txt)"; }
    kill -TERM "$gamepid"
    waitexit "$gamepid" 30 || fail "still running 3 s after the quit request"
    [ "$status" -eq 0 ] || fail "status $status, want 0: $(cat err.txt)"
    [ "$(grep -c '^Sound: no sound output (.*); the game goes on without sound\.$' out.txt)" = 1 ] ||
        fail "want the line once: $(cat out.txt)"
    [ "$(grep -c '^Sound' out.txt)" = 1 ] || fail "more sound lines than one: $(cat out.txt)"
    [ -z "$(stubs err.txt)" ] || fail "stub lines with sound on: $(stubs err.txt)"
    ;;
sound)
    setupdata
    "${MKWAVS:?the tone writer}" shot_chaingun.wav || fail "cannot write the shot's tone"
    # Music at loudness 0: option byte 7 counts down from the loudest.
    printf '\377' | dd of=setup.dat bs=1 seek=7 conv=notrunc 2>/dev/null || fail "cannot patch setup.dat"
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" SDL_DISKAUDIODELAY=20
    startx
    sleep 3
    grep -q 'Sound: no sound output' out.txt && fail "no sound output: $(cat out.txt)"
    mark=$(stat -c %s mix.raw 2>/dev/null || echo 0)
    [ "$mark" -gt 131072 ] || fail "the mixer wrote $mark bytes in 3 s"
    press Control_L
    sleep 1.5
    quitgame
    waitexit "$gamepid" 20 || fail "still running 2 s after F10 and Y"
    [ "$status" -eq 0 ] || fail "status $status after F10 and Y, want 0: $(cat err.txt)"
    # The disk writer buffers: the mark may fall early, never late.
    loud() { tr -d '\000' | wc -c; }
    # The last 40000 bytes (about half a second) before the press.
    before=$(head -c $((mark - 16384)) mix.raw | tail -c 40000 | loud)
    [ "$before" -eq 0 ] || fail "$before bytes of sound before the shot"
    after=$(tail -c +$((mark + 1)) mix.raw | head -c 262144 | loud)
    [ "$after" -gt 10000 ] || fail "the shot is not in the mix ($after bytes not silent)"
    ;;
*)
    fail "unknown case $case_"
    ;;
esac
exit 0
