#!/bin/bash
# The device folder's program starts on its own data and keeps running.
#
#   device_smoke.sh DEVICEDIR [EMULATOR...]
#
# Runs a copy of DEVICEDIR (program, stuff.dat, cinderholt.map, setup.dat)
# with no board on the command line, so the default board is played, under
# SDL's dummy video driver and, for a foreign processor, the emulator. It
# must reach its main loop, still be running 3 s later, print nothing but
# the lines of the sound entry points (sound off), and end with status 0 when
# asked to quit the way a closed window does; then, with sound on into SDL's
# disk audio driver, it must keep writing the mix and quit the same way.
set -u
# Sound off for the first run: it follows the start-up by the lines the
# sound entry points print then.
export TORVA_NOSOUND=1
dev=$1
shift

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-device.XXXXXX")
# The player's folder of its own: a board or a stuff.dat left there by
# `make play` must not stand in for a file the case leaves out.
export XDG_DATA_HOME="$work/xdg"
cleanup() {
    [ -n "${gamepid:-}" ] && kill -KILL "$gamepid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for f in quelbrin stuff.dat cinderholt.map setup.dat; do
    cp -p "$dev/$f" "$work/" || fail "$f missing in $dev"
done
cd "$work" || fail "no work folder"

SDL_VIDEODRIVER=dummy "$@" ./quelbrin >out.txt 2>err.txt &
gamepid=$!

# Start-up ends with the music stub, just before the main loop; under the
# emulator it takes a while.
n=0
until grep -q 'musicon(): STUB' err.txt 2>/dev/null; do
    kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "ended during start-up with status $?: $(cat out.txt err.txt)"; }
    [ "$n" -ge 300 ] && fail "no start-up within 30 s: $(cat err.txt)"
    sleep 0.1
    n=$((n + 1))
done
sleep 3
kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "ended by itself with status $?: $(cat out.txt err.txt)"; }

kill -TERM "$gamepid"
n=0
while kill -0 "$gamepid" 2>/dev/null; do
    [ "$n" -ge 100 ] && fail "still running 10 s after the quit request"
    sleep 0.1
    n=$((n + 1))
done
wait "$gamepid"
status=$?
gamepid=
[ "$status" -eq 0 ] || fail "status $status, want 0: $(cat out.txt err.txt)"

# Nothing but stub lines on the error stream, the start-up's in order (a
# quit event ends the program from inside SDL, without the game's
# shut-down).
others=$(grep -v '^game, line [0-9]*; [a-z]*(): STUB\.$' err.txt)
[ -z "$others" ] || fail "unexpected messages: $others"
stubs=$(sed -n 's/^game, line [0-9]*; \([a-z]*\)(): STUB\.$/\1/p' err.txt | tr '\n' ' ')
# The start-up's three first; the board's own sounds (a revolving door
# turning) may follow.
case $stubs in "initsb loadsong musicon "*) ;; *) fail "stub lines: $stubs" ;; esac
[ -e cinderholt.map ] || fail "the board went missing"

# Once more with sound, into SDL's disk audio driver: the mixer opens on the
# device's libraries and keeps writing the mix while the game runs.
rm -f mix.raw
env -u TORVA_NOSOUND SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" "$@" ./quelbrin \
    >out.txt 2>err.txt &
gamepid=$!
n=0
until [ "$(stat -c %s mix.raw 2>/dev/null || echo 0)" -gt 65536 ]; do
    kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "with sound: ended with status $?: $(cat out.txt err.txt)"; }
    [ "$n" -ge 300 ] && fail "with sound: no mix written within 30 s: $(cat out.txt err.txt)"
    sleep 0.1
    n=$((n + 1))
done
grep -q 'Sound: no sound output' out.txt && fail "with sound: $(cat out.txt)"
kill -TERM "$gamepid"
n=0
while kill -0 "$gamepid" 2>/dev/null; do
    [ "$n" -ge 100 ] && fail "with sound: still running 10 s after the quit request"
    sleep 0.1
    n=$((n + 1))
done
wait "$gamepid"
status=$?
gamepid=
[ "$status" -eq 0 ] || fail "with sound: status $status, want 0: $(cat out.txt err.txt)"
exit 0
