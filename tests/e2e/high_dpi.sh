#!/usr/bin/env bash
# The main window's outer rectangle on a 144 DPI display, in a throwaway copy of the test prefix
# set to that DPI; the rectangle test checks that it sees that DPI.
# Usage: high_dpi.sh KELVRAY_EXE E2E_TESTS_EXE
set -euo pipefail
kelvray_exe=$1
tests_exe=$2
source "$(dirname "$0")/throwaway_prefix.sh"

throwaway_prefix high-dpi
"$KELVRAY_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
# The display's DPI is read when the session starts.
"$KELVRAY_WINESERVER" -k
"$KELVRAY_WINESERVER" -w

export KELVRAY_EXE=$kelvray_exe KELVRAY_E2E_EXPECT_DPI=144
# The filter must select the one test, and it must pass rather than skip.
"$KELVRAY_WINE" "$tests_exe" --gtest_filter='MainWindowTest.OuterRectangleIsTheLayoutsScaledToTheDisplay' |
    tee "$work/result.txt"
grep -q '^\[  PASSED  \] 1 test' "$work/result.txt" || { echo "FAIL: the rectangle test did not pass" >&2; exit 1; }
grep -q '^\[  SKIPPED \]' "$work/result.txt" && { echo "FAIL: the rectangle test was skipped" >&2; exit 1; }
echo "PASS"
