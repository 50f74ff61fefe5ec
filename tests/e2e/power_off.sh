#!/usr/bin/env bash
# Power-off from the window, in a throwaway copy of the test prefix, since the end of the session
# takes every process of a prefix with it.
#
# A double-click on the shutdown time answered No or Cancel leaves kelvray and a sentinel
# program running; answered Yes, Wine ends the session, and both end.
# Usage: power_off.sh KELVRAY_EXE POWER_OFF_DRIVER_EXE
set -euo pipefail
kelvray_exe=$1
driver_exe=$2
source "$(dirname "$0")/throwaway_prefix.sh"

throwaway_prefix power-off

mkdir "$work/run"
printf 'C:\\backup\\\r\nC:\\work\r\nMANUAL\r\nNO SHUTDOWN\r\n23:00\r\n\r\n' >"$work/run/dbackcfg.txt"
(cd "$work/run" && exec "$KELVRAY_WINE" "$kelvray_exe") &
kelvray_pid=$!
"$KELVRAY_WINE" "$driver_exe" sentinel 120 &
sentinel_pid=$!

for answer in escape close alt-f4; do
    "$KELVRAY_WINE" "$driver_exe" answer "$answer" || fail "answering $answer (see above)"
    alive "$kelvray_pid" || fail "kelvray ended after the question was answered with $answer"
    alive "$sentinel_pid" || fail "the session ended after the question was answered with $answer"
done

"$KELVRAY_WINE" "$driver_exe" answer enter || true # the session's end may take the driver first
deadline=$((SECONDS + 30))
while alive "$kelvray_pid" || alive "$sentinel_pid"; do
    ((SECONDS < deadline)) || fail "the session did not end within 30 s of Yes"
    sleep 0.1
done
sentinel_status=0
wait "$sentinel_pid" || sentinel_status=$?
((sentinel_status != 3)) || fail "the sentinel ran out its own time instead of being ended"
timeout 30 "$KELVRAY_WINESERVER" -w || fail "the prefix's wineserver did not exit after the session's end"
echo "PASS: No and Cancel kept the session; Yes ended kelvray, the sentinel and the wineserver"
