#!/usr/bin/env bash
# Runs the event log's end-to-end tests with Wine's eventlog debug channel on and the standard
# error of their Unix processes kept in a file: Wine's ReportEventA prints each record's string
# there (err:eventlog for an error, trace:eventlog for information), where no Windows program can
# read it from its own side. The test program reads the file, named by KELVRAY_WINE_DEBUG_LOG;
# kelvray, which it starts, inherits both the channel and the standard error.
# Usage: event_log.sh RUNNER TEST_PROGRAM [ARGUMENT...]   (RUNNER: cmake/wine-run or wine-i686-run)
set -euo pipefail
runner=$1
program=$2
shift 2
# Beside the test program: inside the build, which the i386 tree's namespace sees at its own path.
log=$(dirname "$program")/event_log_debug.txt
rm -f "$log"
status=0
KELVRAY_WINE_DEBUG_LOG=$log WINEDEBUG=-all,+eventlog "$runner" "$program" "$@" 2>"$log" ||
    status=$?
if ((status != 0)); then
    echo "== Wine's debug output (the eventlog channel)"
    cat "$log"
fi
exit $status
