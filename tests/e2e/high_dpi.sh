#!/usr/bin/env bash
# The main window on displays of 120 and 144 DPI, each in a throwaway copy of the test prefix
# set to that DPI: its outer and client rectangles (end-to-end) and the layout of its controls,
# fonts and scroll range as it starts (in-process). Each test checks that it sees the DPI.
# Usage: high_dpi.sh KELVRAY_EXE E2E_TESTS_EXE APP_TESTS_EXE
set -euo pipefail
kelvray_exe=$1
tests_exe=$2
app_tests_exe=$3
source "$(dirname "$0")/throwaway_prefix.sh"

# Runs one test binary with a filter that must select tests that pass rather than skip.
run_passing() {
    local name=$1 exe=$2 filter=$3 count=$4
    "$KELVRAY_WINE" "$exe" --gtest_filter="$filter" | tee "$work/result.txt"
    grep -q "^\[  PASSED  \] $count test" "$work/result.txt" || fail "$name did not pass at $dpi DPI"
    if grep -q '^\[  SKIPPED \]' "$work/result.txt"; then fail "$name was skipped at $dpi DPI"; fi
}

for dpi in 120 144; do
    throwaway_prefix "dpi-$dpi"
    "$KELVRAY_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    # The display's DPI is read when a session starts. The session that wrote it ends in order
    # and wholly (its server and every process of it gone) before the tests' session starts,
    # rather than killed in the middle of its own start with its processes still going away as
    # the next session starts, after which a first start of kelvray.exe failed with error 1359.
    end_session
    start_session
    # The session's first program waits for its boot to finish; here it also sees the DPI saved.
    [[ $("$KELVRAY_WINE" reg query 'HKCU\Control Panel\Desktop' /v LogPixels) == *"$(printf '0x%x' "$dpi")"* ]] ||
        fail "the DPI of $dpi was not saved"
    export KELVRAY_EXE=$kelvray_exe KELVRAY_E2E_EXPECT_DPI=$dpi
    run_passing "the rectangle test" "$tests_exe" \
        'MainWindowTest.OuterRectangleIsTheLayoutsScaledToTheDisplay' 1
    run_passing "the layout test" "$app_tests_exe" 'DpiLayoutTest.StartLaysTheWindowOutForTheDisplaysDpi' 1
    end_throwaway_prefix
done
trap - EXIT
echo "PASS: 120 and 144 DPI"
