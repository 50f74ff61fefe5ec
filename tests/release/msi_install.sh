#!/usr/bin/env bash
# The Windows Installer package of the build, installed, upgraded and removed by Wine's msiexec
# with /qn in a throwaway copy of the test prefix:
#   - per user: the program and README.txt in %LOCALAPPDATA%\Programs\kelvray, the example
#     settings file in %APPDATA%\kelvray, the Start-menu and Startup shortcuts to the program
#     with that folder as their working folder (read from the .lnk files), the entry among the
#     installed programs with the version and the icon; kelvray started through the Startup
#     shortcut shows the example's settings in its fields;
#   - an upgrade from an older version while kelvray runs: the older product goes, the user's
#     changed settings file stays, README.txt is replaced at once and the program in use is
#     replaced at the next restart, as Windows Installer does where the program cannot be closed
#     (Wine has no Restart Manager);
#   - an uninstall leaves no program file, shortcut, folder or registry value of kelvray's, and
#     keeps the user's settings file, which a new install does not overwrite;
#   - per machine (ALLUSERS=1): the program under Program Files and the event source registered
#     for it, both gone after the uninstall, and nothing put into the user's folders.
# The packages are made here from the build's kelvray.exe by tools/package/make_msi: the build's
# version, and an older one (0.0.1) whose program and README.txt differ from it.
# Usage: msi_install.sh KELVRAY_EXE MSI_DRIVER_EXE VERSION win64|win32
set -euo pipefail
kelvray_exe=$1 driver_exe=$2 version=$3 build=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e/throwaway_prefix.sh"
{ command -v wixl && command -v msiinfo; } >/dev/null ||
    fail "wixl and msitools are missing: run the tests through ./test"

throwaway_prefix msi
start_session

# ---- The packages: this version and an older one ----
epoch=1700000000
mkdir -p "$work/new" "$work/old"
tr -d '\r' <"$root/tools/package/dbackcfg.txt" | sed 's/$/\r/' >"$work/dbackcfg.txt"
printf 'kelvray %s\r\n' "$version" >"$work/new/README.txt"
printf 'kelvray 0.0.1\r\n' >"$work/old/README.txt"
cp "$kelvray_exe" "$work/new/kelvray.exe"
# The older program: the same with the file version of its version information set to 0.0.1.0,
# which is what Windows Installer compares with the package's when it replaces a file.
python3 - "$kelvray_exe" "$work/old/kelvray.exe" <<'EOF'
import struct, sys
program = bytearray(open(sys.argv[1], "rb").read())
info = program.index(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO's signature
struct.pack_into("<II", program, info + 8, 0x00000000, 0x00010000)  # dwFileVersionMS, LS
open(sys.argv[2], "wb").write(program)
EOF
for which in new old; do
    package_version=$version
    [[ $which == old ]] && package_version=0.0.1
    "$root/tools/package/make_msi" "$work/$which.msi" "$build" "$package_version" "$epoch" \
        "$work/$which/kelvray.exe" "$work/$which/README.txt" "$work/dbackcfg.txt"
done
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
new_code=$(product_code "$work/new.msi")
old_code=$(product_code "$work/old.msi")

# ---- Helpers ----
wine_run() { "$KELVRAY_WINE" "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# msiexec with its log; its status is the function's.
msiexec() {
    local log=$work/msiexec-$((++msiexec_runs)).log
    wine_run msiexec "$@" /qn /l*v "$(windows_path "$log")" || return $?
}
msiexec_runs=0
expect_msiexec() {
    local status=0
    msiexec "$@" || status=$?
    ((status == 0)) || fail "msiexec $* ended with $status (log: msiexec-$msiexec_runs.log)"
}
# The registry value's type and data ("REG_SZ data"), or nothing when it is not there.
reg_value() {
    wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { $1 = ""; sub(/^ +/, ""); sub(/    /, " "); print; exit }'
}
reg_key_exists() { wine_run reg query "$1" >/dev/null 2>&1; }
installed_products() { wine_run uninstaller --list 2>/dev/null | tr -d '\r'; }
uninstall_key() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1"; }
# The registry value of the product's entry among the installed programs, per user or per machine.
uninstall_value() {
    local value
    value=$(reg_value "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" "$2")
    [[ -n $value ]] || value=$(reg_value "$(uninstall_key "$1")" "$2")
    echo "$value"
}

appdata_windows=$(wine_run cmd /c echo %APPDATA% | tr -d '\r')
localappdata_windows=$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')
programfiles_windows=$(wine_run cmd /c echo %ProgramFiles% | tr -d '\r')
[[ $build == win32 ]] || [[ $programfiles_windows != *"(x86)"* ]] || fail "64-bit Program Files is $programfiles_windows"
settings_windows="$appdata_windows\\kelvray"
program_windows="$localappdata_windows\\Programs\\kelvray"
machine_windows="$programfiles_windows\\kelvray"
settings=$(unix_path "$settings_windows")
program=$(unix_path "$program_windows")
machine=$(unix_path "$machine_windows")
start_menu=$(unix_path "$appdata_windows\\Microsoft\\Windows\\Start Menu\\Programs")
[[ -n $settings && -n $program && -n $machine && -n $start_menu ]] ||
    fail "the prefix's folders could not be found"
event_source='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\kelvray'
user_key='HKCU\Software\kelvray'

# ---- Per user: the older version ----
expect_msiexec /i "$(windows_path "$work/old.msi")"
# "Startup" on Windows, "StartUp" in Wine's prefix: the same folder to Windows programs.
startup=$(find "$start_menu" -maxdepth 1 -iname startup -print -quit)
startup_windows="$appdata_windows\\Microsoft\\Windows\\Start Menu\\Programs\\${startup##*/}"
[[ -n $startup ]] || fail "no Startup folder in $start_menu after the install"
cmp -s "$program/kelvray.exe" "$work/old/kelvray.exe" || fail "no kelvray.exe of the package in $program"
cmp -s "$program/README.txt" "$work/old/README.txt" || fail "no README.txt of the package in $program"
cmp -s "$settings/dbackcfg.txt" "$work/dbackcfg.txt" || fail "no example dbackcfg.txt in $settings"
for link in "$start_menu/kelvray.lnk" "$startup/kelvray.lnk"; do
    [[ -f $link ]] || fail "no shortcut $link"
    fields=$(python3 "$here/lnk_fields.py" "$link")
    grep -qixF "target=$program_windows\\kelvray.exe" <<<"$fields" || fail "${link##*/Programs/} starts another program: $fields"
    # The folder as Windows Installer writes it, with a backslash at its end.
    grep -qixF "working_folder=$settings_windows\\" <<<"$fields" ||
        fail "${link##*/Programs/} does not start kelvray in $settings_windows: $fields"
done
[[ $(uninstall_value "$old_code" DisplayVersion) == "REG_SZ 0.0.1" ]] ||
    fail "the installed programs' entry says version '$(uninstall_value "$old_code" DisplayVersion)'"
[[ $(uninstall_value "$old_code" UninstallString) == *"/X$old_code"* ]] ||
    fail "the entry has no uninstall command: $(uninstall_value "$old_code" UninstallString)"
[[ -f $(unix_path "$appdata_windows\\Microsoft\\Installer\\$old_code\\kelvray.ico") ]] ||
    fail "the product's icon was not published"
[[ -z $(reg_value "$event_source" EventMessageFile) ]] || fail "a per-user install registered the event source"
[[ ! -e $machine ]] || fail "a per-user install wrote into $machine"
echo "PASS: per user: program, example settings, both shortcuts in the settings folder, the entry"

# kelvray started as the Startup shortcut starts it reads the example settings file.
mapfile -t example < <(tr -d '\r' <"$work/dbackcfg.txt")
wine_run start "$startup_windows\\kelvray.lnk"
shown=$(wine_run "$driver_exe" fields | tr -d '\r') || fail "kelvray's fields could not be read: $shown"
expected=$(printf '%s\n' "source=${example[1]}" "backup=${example[2]}" "shutdown=${example[3]}" \
    "not_after=${example[4]}" "exit=${example[5]:-}")
[[ $(grep -v '^destination=' <<<"$shown") == "$expected" ]] ||
    fail "kelvray started through the Startup shortcut shows $(tr '\n' ' ' <<<"$shown")"
grep -qxE "destination=${example[0]//\\/\\\\}[0-9]{8}" <<<"$shown" ||
    fail "the destination field is not the example's: $(grep '^destination=' <<<"$shown")"
echo "PASS: kelvray started through the Startup shortcut shows the example's settings"

# ---- The upgrade, with kelvray running and the user's own settings ----
printf 'E:\\Mine\\day-\r\nC:\\Mine\r\n07:45\r\nNO SHUTDOWN\r\n23:00\r\n' >"$settings/dbackcfg.txt"
cp "$settings/dbackcfg.txt" "$work/mine.txt"
status=0
msiexec /i "$(windows_path "$work/new.msi")" || status=$?
# 3010, "a restart completes it", comes through Wine as its low byte, 194.
((status == 0 || status == 194 || status == 3010)) || fail "the upgrade ended with $status"
products=$(installed_products)
grep -qiF "$new_code" <<<"$products" || fail "the new version is not installed: $products"
! grep -qiF "$old_code" <<<"$products" || fail "the older version is still installed: $products"
[[ $(uninstall_value "$new_code" DisplayVersion) == "REG_SZ $version" ]] || fail "the entry says $(uninstall_value "$new_code" DisplayVersion)"
cmp -s "$settings/dbackcfg.txt" "$work/mine.txt" || fail "the upgrade changed the user's settings file"
cmp -s "$program/README.txt" "$work/new/README.txt" || fail "the upgrade did not replace README.txt"
if ((status == 0)); then
    cmp -s "$program/kelvray.exe" "$work/new/kelvray.exe" || fail "the upgrade did not replace kelvray.exe"
    echo "PASS: upgraded while kelvray ran: the program replaced at once, the user's settings kept"
else
    # The program in use stays until the restart, which puts the new one in its place.
    cmp -s "$program/kelvray.exe" "$work/old/kelvray.exe" || fail "the program in use was changed"
    pending=$(reg_value 'HKLM\System\CurrentControlSet\Control\Session Manager' PendingFileRenameOperations)
    grep -qiF "kelvray\\kelvray.exe" <<<"$pending" || fail "no replacement of kelvray.exe waits for the restart: $pending"
    wine_run "$driver_exe" close || fail "kelvray did not close"
    # The restart: the session ends, and the next one's boot makes the waiting replacements.
    "$KELVRAY_WINESERVER" -k
    "$KELVRAY_WINESERVER" -w
    prefix_processes_gone || fail "processes of $WINEPREFIX outlived its server"
    start_session
    wine_run cmd /c exit
    cmp -s "$program/kelvray.exe" "$work/new/kelvray.exe" || fail "the restart did not replace kelvray.exe"
    echo "PASS: upgraded while kelvray ran: README.txt replaced, kelvray.exe at the restart, the user's settings kept"
fi
wine_run "$driver_exe" close >/dev/null 2>&1 || true
extra=$(find "$program" -mindepth 1 -not -name kelvray.exe -not -name README.txt)
[[ -z $extra ]] || fail "$program holds more after the upgrade: $extra"

# ---- The uninstall keeps the user's settings file alone ----
uninstalled_per_user() {
    [[ ! -e $program ]] || fail "$program is left after the uninstall: $(find "$program" -mindepth 1)"
    [[ ! -e $start_menu/kelvray.lnk && ! -e $startup/kelvray.lnk ]] || fail "a shortcut is left after the uninstall"
    ! reg_key_exists "$user_key" || fail "$user_key is left after the uninstall"
    ! reg_key_exists "$(uninstall_key "$new_code")" || fail "the installed programs' entry is left"
    ! grep -qiF "$new_code" <<<"$(installed_products)" || fail "the product is still installed"
    cmp -s "$settings/dbackcfg.txt" "$work/mine.txt" || fail "the uninstall changed or removed the user's settings file"
}
expect_msiexec /x "$(windows_path "$work/new.msi")"
uninstalled_per_user
expect_msiexec /i "$(windows_path "$work/new.msi")"
cmp -s "$settings/dbackcfg.txt" "$work/mine.txt" || fail "a new install overwrote the user's settings file"
cmp -s "$program/kelvray.exe" "$work/new/kelvray.exe" || fail "the new install put no kelvray.exe"
expect_msiexec /x "$new_code"
uninstalled_per_user
echo "PASS: uninstalled: no program, shortcut, folder or registry value left; the user's settings kept and not overwritten"

# ---- Per machine ----
rm -rf "$settings"
expect_msiexec /i "$(windows_path "$work/new.msi")" ALLUSERS=1
cmp -s "$machine/kelvray.exe" "$work/new/kelvray.exe" || fail "no kelvray.exe in $machine"
cmp -s "$machine/README.txt" "$work/new/README.txt" || fail "no README.txt in $machine"
[[ $(reg_value "$event_source" EventMessageFile) == "REG_EXPAND_SZ $machine_windows\\kelvray.exe" ]] ||
    fail "the event source's message file is '$(reg_value "$event_source" EventMessageFile)'"
[[ $(reg_value "$event_source" TypesSupported) == "REG_DWORD 0x7" ]] ||
    fail "the event source's types are '$(reg_value "$event_source" TypesSupported)'"
[[ ! -e $program && ! -e $settings && ! -e $startup/kelvray.lnk ]] ||
    fail "a per-machine install wrote into the user's folders"
expect_msiexec /x "$(windows_path "$work/new.msi")" ALLUSERS=1
[[ ! -e $machine ]] || fail "$machine is left after the uninstall"
! reg_key_exists "$event_source" || fail "the event source is left after the uninstall"
! grep -qiF "$new_code" <<<"$(installed_products)" || fail "the product is still installed"
echo "PASS: per machine: the program under Program Files and the event source, both gone after the uninstall"
