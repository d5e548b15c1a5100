#!/bin/bash
# End-to-end runs of the program's demo options, headless (SDL's dummy
# video driver), each in a fresh folder with copies of the built data.
#
#   demo_e2e.sh CASE PROGRAM DATADIR
#
# Cases:
#   shipped    -timedemo of the shipped demo plays every tick of it, prints
#              its frames, seconds and frame rates and ends with status 0
#   record     -record, ended by a quit request, writes the file; -playdemo
#              plays it at the game's pace and -timedemo at once, both end
#              with status 0 at the same game hash
#   bad        damaged and foreign demo files: status 3 and a message that
#              names the file and what is wrong
set -u
case_=$1 prog=$2 data=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quelbrin-demo.XXXXXX")
cleanup() {
    [ -n "${gamepid:-}" ] && kill "$gamepid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || fail "no work folder"
cp "$data/stuff.dat" "$data/setup.dat" "$data/cinderholt.map" "$data/room.map" "$data/cinderholt.dmo" . ||
    fail "data files missing in $data"
export SDL_VIDEODRIVER=dummy

# The game hash the program printed for the demo on stdout ($1).
hashof() { sed -n 's/^.*: [0-9]* of [0-9]* ticks [a-z]*, game hash \([0-9]*\)$/\1/p' "$1"; }

case $case_ in
shipped)
    "$prog" -timedemo cinderholt.dmo >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 0 ] || fail "-timedemo: status $status: $(grep -v STUB err.txt)"
    grep -qE '^cinderholt.dmo: [0-9]+ frames in [0-9.]+ seconds: [0-9.]+ fps average, [0-9.]+ fps minimum, [0-9.]+ fps maximum$' out.txt ||
        fail "-timedemo: no figures: $(cat out.txt)"
    frames=$(sed -n 's/^cinderholt.dmo: \([0-9]*\) frames.*/\1/p' out.txt)
    [ "$frames" -gt 1000 ] || fail "-timedemo: only $frames frames"
    grep -q "^cinderholt.dmo: $frames of $frames ticks timed, game hash [0-9]*$" out.txt ||
        fail "-timedemo: not every tick was played: $(cat out.txt)"
    ;;
record)
    "$prog" -record short.dmo room >rec.txt 2>err.txt &
    gamepid=$!
    sleep 2
    kill -0 "$gamepid" 2>/dev/null || { wait "$gamepid"; fail "-record ended by itself with status $?: $(grep -v STUB err.txt)"; }
    kill -TERM "$gamepid"
    wait "$gamepid"
    status=$?
    gamepid=
    [ "$status" -eq 0 ] || fail "-record: status $status: $(grep -v STUB err.txt)"
    [ -s short.dmo ] || fail "-record wrote no file: $(cat rec.txt)"
    [ ! -e short.dmo.tmp ] || fail "-record left its temporary file"
    ticks=$(sed -n 's/^short.dmo: \([0-9]*\) ticks recorded$/\1/p' rec.txt)
    [ -n "$ticks" ] && [ "$ticks" -gt 20 ] || fail "-record: $(cat rec.txt)"
    # At the game's pace: about 33 ticks a second.
    start=$(date +%s%N)
    timeout 30 "$prog" -playdemo short.dmo >play.txt 2>err.txt
    status=$?
    took=$((($(date +%s%N) - start) / 1000000))
    [ "$status" -eq 0 ] || fail "-playdemo: status $status: $(grep -v STUB err.txt)"
    grep -q "^short.dmo: $ticks of $ticks ticks played, game hash" play.txt || fail "-playdemo: $(cat play.txt)"
    [ "$took" -ge $((ticks * 30 - 500)) ] || fail "-playdemo took $took ms for $ticks ticks: not at the game's pace"
    timeout 30 "$prog" -timedemo short.dmo >time.txt 2>err.txt || fail "-timedemo: status $?"
    [ -n "$(hashof play.txt)" ] && [ "$(hashof play.txt)" = "$(hashof time.txt)" ] ||
        fail "played and timed to other games: $(cat play.txt time.txt)"
    ;;
bad)
    want() {  # file, the line wanted on the error stream
        "$prog" -playdemo "$1" >out.txt 2>err.txt
        status=$?
        [ "$status" -eq 3 ] || fail "[$1] status $status, want 3: $(grep -v STUB err.txt)"
        grep -qxF "$2" err.txt || fail "[$1] no \"$2\": $(grep -v STUB err.txt)"
    }
    want room.map "room.map: not a demo file"
    want nothere.dmo "nothere.dmo: No such file or directory"
    head -c 100 cinderholt.dmo >cut.dmo
    want cut.dmo "cut.dmo: cut short in its header"
    head -c -5 cinderholt.dmo >short.dmo
    want short.dmo "short.dmo: cut short: $(( ($(stat -c %s cinderholt.dmo) - 5 - 120) / 6 )) of its $(( ($(stat -c %s cinderholt.dmo) - 120) / 6 )) ticks are there"
    # Another board under the recorded board's name.
    cp room.map cinderholt.map
    want cinderholt.dmo "cinderholt.dmo: recorded with another cinderholt.map than this game has"
    ;;
*)
    fail "no case $case_"
    ;;
esac
echo "ok: $case_"
