# Sourced by the scripts whose tests need a Wine prefix of their own: a copy of the test prefix
# in a fresh folder, ended and removed when the script exits, and two small helpers.
: "${KELVRAY_WINEPREFIX:?KELVRAY_WINEPREFIX is not set: run the tests through ./test}"
: "${DISPLAY:?DISPLAY is not set: run the tests through ./test}"
# The Wine that runs the programs: the host's for the 64-bit build; the i686 build's tests name
# the 32-bit one of the i386 tree (tools/i386/wine and tools/i386/wineserver).
KELVRAY_WINE=${KELVRAY_WINE:-wine}
KELVRAY_WINESERVER=${KELVRAY_WINESERVER:-wineserver}

# Makes $work and the prefix $work/prefix, copied from the test prefix, and exports WINEPREFIX.
throwaway_prefix() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/kelvray-$1.XXXXXX")
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    trap end_throwaway_prefix EXIT
    cp -a "$KELVRAY_WINEPREFIX" "$WINEPREFIX"
}

# Ends the prefix's Wine server, waits for it and removes $work; also called at the exit.
end_throwaway_prefix() {
    "$KELVRAY_WINESERVER" -k >/dev/null 2>&1 || true
    "$KELVRAY_WINESERVER" -w 2>/dev/null || true
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A process that has ended but is not yet reaped counts as ended.
alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}
