#!/usr/bin/env bash
# A laptop's lid closed over the backup window, played by moving the clock forward under the
# running program: libfaketime, preloaded into Wine and its server, reads the clock's offset
# from a file that this script rewrites; the monotonic clock (the timers) runs on untouched.
# With the real 7-Zip: the tick at the wake makes no archive, the tick a minute later makes the
# day's archive and shows "Backup Finished", and a later tick makes no second one.
# Usage: wake.sh KELVRAY_EXE WAKE_DRIVER_EXE
set -euo pipefail
kelvray_exe=$1
driver_exe=$2
source "$(dirname "$0")/throwaway_prefix.sh"
source "$(dirname "$0")/../../tools/archiver_program.sh"
: "${KELVRAY_7ZIP:?KELVRAY_7ZIP is not set: run the tests through ./test}"

# The host's 64-bit library cannot be preloaded into the emulated i386 tree's Wine.
if [[ $KELVRAY_WINE != wine ]]; then
    echo "SKIP: libfaketime is preloaded into the host's 64-bit Wine only"
    exit 77
fi
libfaketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[[ -f $libfaketime ]] || fail "libfaketime is not installed (Debian package libfaketime)"

throwaway_prefix wake
session=$work/session
mkdir -p "$session/data"
echo "the day's work" >"$session/data/work.txt"
cp "$KELVRAY_7ZIP" "$session/$(kelvray_archiver_program)"

# The faked clock starts at noon today, whatever the real time, so that the minutes below
# never cross midnight; each offset is seconds from the real clock, and is negative whenever
# the real clock is past noon: libfaketime reads an offset only with its sign written ("-4700";
# "+-4700" it ignores, leaving the real time).
noon=$(($(date -d 12:00 +%s) - $(date +%s)))
offset_file=$work/clock-offset
move_clock() {
    printf '%+d\n' $((noon + $1)) >"$offset_file"
    sleep 2 # libfaketime reads the file again after FAKETIME_CACHE_DURATION
}
move_clock 0
export LD_PRELOAD=$libfaketime FAKETIME_TIMESTAMP_FILE=$offset_file FAKETIME_CACHE_DURATION=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1

windows=Z:${session//\//\\}
printf '%s\r\n%s\r\n12:02\r\nNO SHUTDOWN\r\n23:00\r\n\r\n' "$windows\\day-" "$windows\\data" \
    >"$session/dbackcfg.txt"
(cd "$session" && exec "$KELVRAY_WINE" "$kelvray_exe") &
kelvray_pid=$!

driver() { (cd "$session" && exec "$KELVRAY_WINE" "$driver_exe" "$@") || fail "driver step '$*'"; }
archives() { find "$session" -maxdepth 1 -name 'day-*.zip' | wc -l; }

status=$(driver tick)
[[ $status != *Missed* && $(archives) == 0 ]] || fail "before the window: '$status', $(archives) archives"

# The lid closed at noon and opened ten minutes later, over the window 12:02 to 12:05.
move_clock 600
status=$(driver tick)
sleep 5 # time enough for 7-Zip to write the few bytes of data, had the tick started it
[[ $(archives) == 0 ]] || fail "an archive was made at the wake's tick"
[[ $status != *Missed* ]] || fail "the wake's tick said '$status' for a window that is made up"

move_clock 660
driver tick >/dev/null
deadline=$((SECONDS + 60))
until status=$(driver status) && [[ $status == "Backup Finished"* ]]; do
    ((SECONDS < deadline)) || fail "no 'Backup Finished' a minute after the wake: '$status'"
    alive "$kelvray_pid" || fail "kelvray ended"
    sleep 1
done
[[ $(archives) == 1 ]] || fail "$(archives) archives after the tick a minute after the wake"

move_clock 720
driver tick >/dev/null
sleep 2
[[ $(archives) == 1 ]] || fail "a later tick made a second archive"
echo "PASS: the window slept through was backed up a minute after the wake, once ($status)"
