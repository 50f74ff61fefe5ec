#!/usr/bin/env bash
# Power-off from the window, in a throwaway copy of the test prefix, since the end of the session
# takes every process of a prefix with it.
#
# A double-click on the shutdown time answered No or Cancel leaves kelvray and a sentinel
# program running; answered Yes, Wine ends the session, and both end. Answered Yes while the held
# stand-in archiver that "Backup now" started runs, kelvray and the session stay until the
# stand-in has ended, and then the session ends.
# Usage: power_off.sh KELVRAY_EXE POWER_OFF_DRIVER_EXE FAKE_ARCHIVER_EXE
set -euo pipefail
kelvray_exe=$1
driver_exe=$2
export KELVRAY_FAKE_ARCHIVER=$3
source "$(dirname "$0")/power_off_session.sh"

throwaway_prefix power-off
start_session run MANUAL

for answer in escape close alt-f4; do
    driver answer "$answer"
    still_running "after the question was answered with $answer"
done

driver_ending_session answer enter
expect_session_end "after Yes"
echo "PASS: No and Cancel kept the session; Yes ended kelvray, the sentinel and the wineserver"

start_session during-backup MANUAL
driver stand-in
driver backup-now
driver answer-waits
still_running "after Yes while the archiver ran"
driver_ending_session release 1
expect_session_end "after the archiver had ended"
echo "PASS: Yes while the archiver ran kept the session until it had ended, then ended it"
