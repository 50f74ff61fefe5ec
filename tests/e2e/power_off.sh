#!/usr/bin/env bash
# Power-off from the window, in a throwaway copy of the test prefix, since the end of the session
# takes every process of a prefix with it.
#
# A double-click on the shutdown time answered No or Cancel leaves kelvray and a sentinel
# program running; answered Yes, Wine ends the session, and both end. Answered Yes while the held
# stand-in archiver that "Backup now" started runs, kelvray and the session stay until the
# stand-in has ended, and then the session ends. Answered Yes while a failing "Backup now" run
# goes, kelvray and the session stay after the failure; and closed while the failure report of a
# scheduled run that "Yes" waited for is open, kelvray ends without ending the session.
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

start_session failing-backup-now MANUAL
driver failing-stand-in
driver backup-now
driver answer-waits
driver release 1
driver called-off
still_running "after the failed run that the power-off waited for"
echo "PASS: Yes while a failing \"Backup now\" ran called the power-off off; kelvray runs on"
# This copy goes before the next starts, so that the driver finds one kelvray.
driver close
wait "$kelvray_pid" || true

start_session close-with-report MANUAL
driver clock-room
driver failing-stand-in
driver backup-check
driver answer-waits
driver release 1
driver close-with-report
wait "$kelvray_pid" || true
# A power-off would end the session within a fraction of a second of its request: the sentinel
# is looked at after three seconds of it, as the driver watches a window go on answering.
sleep 3
alive "$sentinel_pid" || fail "the session ended after kelvray was closed with its report open"
echo "PASS: closed with the failed run's report open and Yes given, kelvray ended alone"
