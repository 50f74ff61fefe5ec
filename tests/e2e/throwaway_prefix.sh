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

# Ends the prefix's Wine server, waits for it and for the processes it ended, and removes $work;
# also called at the exit.
end_throwaway_prefix() {
    "$KELVRAY_WINESERVER" -k >/dev/null 2>&1 || true
    "$KELVRAY_WINESERVER" -w 2>/dev/null || true
    prefix_processes_gone || echo "warning: processes of $WINEPREFIX outlived its server" >&2
    rm -rf "$work"
}

# Whether every process of the prefix has gone, waiting a minute at most. A Wine server exits
# once it has told its processes to end, not once they have: a process that it killed may still
# be going away (under load, for seconds) when the next session of the prefix starts.
prefix_processes_gone() {
    local deadline=$((SECONDS + 60)) pid left
    while :; do
        left=()
        for pid in $(pgrep -f 'wine|\.exe' || true); do
            alive "$pid" || continue
            tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
                left+=("$pid")
        done
        ((${#left[@]} == 0)) && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

# Ends the prefix's session in order and waits until it has gone: once its last program has
# ended, the server tells its services and desktop to end, saves the registry and exits, and its
# processes go. Unlike `wineserver -k`, nothing is killed in the middle of its start.
end_session() {
    "$KELVRAY_WINESERVER" -w
    prefix_processes_gone || fail "processes of $WINEPREFIX outlived its server"
}

# Starts a session of the prefix that lasts until end_throwaway_prefix: its server does not end
# (telling its services to end, then killing what is left) between one test program and the
# next. The session's first program waits until wineboot has booted it.
start_session() {
    "$KELVRAY_WINESERVER" -p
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
