#!/usr/bin/env bash
# The shutdown check's ticks that power off, in a throwaway copy of the test prefix (the end of
# the session takes every process of a prefix), watched from Linux:
#  1. shutdown time past and not-shutdown-after time ahead: Wine ends the session at the tick;
#  2. a held stand-in archiver started by "Backup now", then one started by the backup check:
#     each keeps the session at the tick, and the first tick after the second has ended ends it.
# Usage: power_off_check.sh KELVRAY_EXE DRIVER_EXE FAKE_ARCHIVER_EXE
set -euo pipefail
kelvray_exe=$1
driver_exe=$2
fake_archiver_exe=$3
source "$(dirname "$0")/../e2e/throwaway_prefix.sh"

throwaway_prefix unattended-power-off

driver() {
    "$KELVRAY_WINE" "$driver_exe" "$@" || fail "driver step '$*' (see above)"
}

# Starts kelvray in a fresh folder, and a sentinel program beside it in the same session.
start_session() {
    local run=$work/$1
    mkdir "$run"
    printf '%s\r\n%s\r\n%s\r\nNO SHUTDOWN\r\n23:00\r\n\r\n' \
        "Z:${run//\//\\}\\day-" "Z:${run//\//\\}\\data" "$(date -d '+30 minutes' +%H:%M)" \
        >"$run/dbackcfg.txt"
    (cd "$run" && exec "$KELVRAY_WINE" "$kelvray_exe") &
    kelvray_pid=$!
    "$KELVRAY_WINE" "$driver_exe" sentinel 120 &
    sentinel_pid=$!
}
still_running() {
    alive "$kelvray_pid" || fail "kelvray ended $*"
    alive "$sentinel_pid" || fail "the session ended $*"
}
expect_session_end() {
    local deadline=$((SECONDS + 30)) status=0
    while alive "$kelvray_pid" || alive "$sentinel_pid"; do
        ((SECONDS < deadline)) || fail "the session did not end within 30 s of the tick $*"
        sleep 0.1
    done
    wait "$sentinel_pid" || status=$?
    ((status != 3)) || fail "the sentinel ran out its own time instead of being ended $*"
    timeout 30 "$KELVRAY_WINESERVER" -w || fail "the prefix's wineserver did not exit after the session's end"
}

# The driver sets times up to two minutes on either side of now, which must not wrap around
# midnight over the minute that the steps below take.
driver clock-room
start_session plain
"$KELVRAY_WINE" "$driver_exe" shutdown-tick ends || true # the session's end may take the driver first
expect_session_end "with the shutdown time past and the not-shutdown-after time ahead"
echo "PASS: the tick between the shutdown time and the not-shutdown-after time powered off"

start_session deferred
run=$work/deferred
cp "$fake_archiver_exe" "$run/7z.exe"
: >"$run/archiver-hold"
driver backup-now
driver shutdown-tick stays
still_running "at the tick while the archiver of \"Backup now\" ran"
rm "$run/archiver-hold"
driver archiver-ended

: >"$run/archiver-hold"
driver backup-check
driver shutdown-tick stays
still_running "at the tick while the archiver of the backup check ran"
rm "$run/archiver-hold"
driver archiver-ended
[[ $(wc -l <"$run/archiver-runs.txt") -eq 2 ]] || fail "the stand-in did not record two runs"
"$KELVRAY_WINE" "$driver_exe" shutdown-tick ends || true
expect_session_end "after the archiver had ended"
echo "PASS: a running archiver deferred the power-off; the first tick after its end powered off"
