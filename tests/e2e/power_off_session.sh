# Sourced by the power-off scripts, which set kelvray_exe and driver_exe first: kelvray started
# beside a sentinel program in a throwaway copy of the test prefix, worked through the power-off
# driver (power_off_driver.cpp), and the end of the session that Wine brings, watched from Linux.
source "$(dirname "${BASH_SOURCE[0]}")/throwaway_prefix.sh"

# start_session NAME BACKUP_TIME: kelvray started in the fresh folder $work/NAME with its own
# dbackcfg.txt (destination and source in that folder, the backup time given, no power-off, no
# exit time), and a sentinel program beside it in the same session, which refuses to end the
# session as a program with unsaved work does: only a forced power-off ends it. The driver's steps
# run in that folder.
start_session() {
    session=$work/$1
    mkdir "$session"
    local windows=Z:${session//\//\\}
    printf '%s\r\n%s\r\n%s\r\nNO SHUTDOWN\r\n23:00\r\n\r\n' "$windows\\day-" "$windows\\data" "$2" \
        >"$session/dbackcfg.txt"
    (cd "$session" && exec "$KELVRAY_WINE" "$kelvray_exe") &
    kelvray_pid=$!
    "$KELVRAY_WINE" "$driver_exe" sentinel 120 &
    sentinel_pid=$!
}

# A step of the driver, in the session's folder (before the first session, in $work); its failure
# fails the test.
driver() {
    (cd "${session:-$work}" && exec "$KELVRAY_WINE" "$driver_exe" "$@") ||
        fail "driver step '$*' (see above)"
}
# A step that ends the session, which may take the driver with it before it can answer.
driver_ending_session() {
    (cd "$session" && exec "$KELVRAY_WINE" "$driver_exe" "$@") || true
}

still_running() {
    alive "$kelvray_pid" || fail "kelvray ended $*"
    alive "$sentinel_pid" || fail "the session ended $*"
}

# Kelvray and the sentinel end within 30 s, the sentinel ended from outside, and the prefix's Wine
# server exits.
expect_session_end() {
    local deadline=$((SECONDS + 30)) status=0
    while alive "$kelvray_pid" || alive "$sentinel_pid"; do
        ((SECONDS < deadline)) || fail "the session did not end within 30 s $*"
        sleep 0.1
    done
    wait "$sentinel_pid" || status=$?
    ((status != 3)) || fail "the sentinel ran out its own time instead of being ended $*"
    timeout 30 "$KELVRAY_WINESERVER" -w || fail "the prefix's wineserver did not exit after the session's end"
}
