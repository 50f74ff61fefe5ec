#!/usr/bin/env bash
# The shutdown check's ticks that power off, in a throwaway copy of the test prefix (the end of
# the session takes every process of a prefix), watched from Linux:
#  1. shutdown time past and not-shutdown-after time ahead: Wine ends the session at the tick;
#  2. a held stand-in archiver started by "Backup now", then one started by the backup check:
#     each keeps the session at the tick, and the first tick after the second has ended ends it.
# Usage: power_off_check.sh KELVRAY_EXE POWER_OFF_DRIVER_EXE FAKE_ARCHIVER_EXE
set -euo pipefail
kelvray_exe=$1
driver_exe=$2
export KELVRAY_FAKE_ARCHIVER=$3
source "$(dirname "$0")/../e2e/power_off_session.sh"

throwaway_prefix unattended-power-off
# A backup time that no step reaches.
later() { date -d '+30 minutes' +%H:%M; }

# The driver sets times up to two minutes on either side of now, which must not wrap around
# midnight over the minute that the steps below take.
driver clock-room
start_session plain "$(later)"
driver_ending_session shutdown-tick ends
expect_session_end "at the tick with the shutdown time past and the not-shutdown-after time ahead"
echo "PASS: the tick between the shutdown time and the not-shutdown-after time powered off"

start_session deferred "$(later)"
driver stand-in
driver backup-now
driver shutdown-tick stays
still_running "at the tick while the archiver of \"Backup now\" ran"
driver release 1

driver hold
driver backup-check
driver shutdown-tick stays
still_running "at the tick while the archiver of the backup check ran"
driver release 2
driver_ending_session shutdown-tick ends
expect_session_end "at the tick after the archiver had ended"
echo "PASS: a running archiver deferred the power-off; the first tick after its end powered off"
