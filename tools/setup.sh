# Shared by ./test and ./run: installs what is missing, prepares a Wine prefix and a display.
# Sourced, not run.

KELVRAY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KELVRAY_BUILD=${KELVRAY_BUILD:-$KELVRAY_ROOT/build}

# Debian packages, each given as "command-or-path:package"; only the missing ones are installed.
kelvray_need_packages() {
    local missing=() item probe package
    for item in "$@"; do
        probe=${item%%:*}
        package=${item#*:}
        if [[ $probe == /* ]]; then
            [[ -e $probe ]] && continue
        else
            command -v "$probe" >/dev/null 2>&1 && continue
        fi
        missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "== installing: ${missing[*]}"
    if [[ $(id -u) -ne 0 ]]; then
        echo "error: these packages are missing and installing them needs root: ${missing[*]}" >&2
        return 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

kelvray_install_build_tools() {
    kelvray_need_packages cmake:cmake g++:g++ make:make file:file python3:python3 \
        /usr/src/googletest/CMakeLists.txt:googletest \
        /usr/include/gtest/gtest.h:libgtest-dev \
        x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix \
        x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix \
        i686-w64-mingw32-g++-posix:g++-mingw-w64-i686-posix \
        i686-w64-mingw32-gcc-posix:gcc-mingw-w64-i686-posix \
        x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 \
        i686-w64-mingw32-windres:binutils-mingw-w64-i686
}

# What makes and reads the Windows Installer packages of the release (tools/package/make_msi):
# wixl builds them, msitools' msibuild and msiinfo set and read their tables, and libfaketime
# holds wixl's clock at the commit's time.
kelvray_install_package_tools() {
    kelvray_need_packages wixl:wixl msibuild:msitools msiinfo:msitools \
        /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1:libfaketime
}

# wine64 only: Debian's 32-bit Wine needs i386 multiarch and breaks the wine command here.
# fonts-wine (only recommended by wine) holds Marlett and Tahoma, without which the caption
# buttons are drawn as letters. libfaketime moves the clock under Wine for the wake test.
kelvray_install_wine_tools() {
    kelvray_need_packages wine:wine /usr/lib/wine/wine64:wine64 Xvfb:xvfb \
        xauth:xauth import:imagemagick xwd:x11-apps xdpyinfo:x11-utils xwininfo:x11-utils \
        node:nodejs npm:npm \
        /usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf:fonts-liberation \
        /usr/share/wine/fonts/marlett.ttf:fonts-wine \
        /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1:libfaketime
}

# The Windows 7-Zip console program from the npm package 7zip-bin, its checksum checked.
KELVRAY_7ZIP_VERSION=5.2.0
KELVRAY_7ZIP_SHA256=b0cfdeaf429f5cc53f85123dd8f5a5feb92c19d31aa34df257edf9a26be05f95
kelvray_install_7zip() {
    local dir=$KELVRAY_BUILD/deps
    local exe=$dir/node_modules/7zip-bin/win/x64/7za.exe
    if [[ ! -f $exe ]]; then
        echo "== installing 7zip-bin@$KELVRAY_7ZIP_VERSION from npm"
        mkdir -p "$dir"
        (cd "$dir" && npm install --silent --no-audit --no-fund --prefix "$dir" \
            "7zip-bin@$KELVRAY_7ZIP_VERSION" >/dev/null)
    fi
    kelvray_check_sum "$exe" "$KELVRAY_7ZIP_SHA256" || return 1
    KELVRAY_7ZIP=$exe
}

# Fails, saying so, when the file's SHA-256 is not the one expected.
kelvray_check_sum() {
    local sum
    sum=$(sha256sum "$1" | cut -d' ' -f1)
    if [[ $sum != "$2" ]]; then
        echo "error: $1 has checksum $sum, expected $2" >&2
        return 1
    fi
}

# Configures and builds one build; its output goes to a log that is shown only on failure.
kelvray_configure_and_build() {
    local name=$1
    shift
    local log=$KELVRAY_BUILD/$name.log
    mkdir -p "$KELVRAY_BUILD"
    if ! { cmake -S "$KELVRAY_ROOT" -B "$KELVRAY_BUILD/$name" -DCMAKE_BUILD_TYPE=Release "$@" &&
        cmake --build "$KELVRAY_BUILD/$name" -j"$(nproc)" -- --no-print-directory; } >"$log" 2>&1; then
        cat "$log"
        echo "error: the $name build failed (log: $log)" >&2
        return 1
    fi
    echo "built $name"
}

# A Wine prefix of our own, created once: copied from the prefix `from` when one is given, else
# made by wineboot with the Mono and Gecko installers refused; `wine` (the host's by default)
# runs in it. Fails when it could not be made.
kelvray_wine_prefix() {
    local prefix=$1 from=${2:-} wine=${3:-wine}
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    if [[ ! -f $prefix/system.reg ]]; then
        rm -rf "$prefix"
        mkdir -p "$(dirname "$prefix")" || return 1
        if [[ -n $from ]]; then
            echo "== copying the Wine prefix $from to $prefix"
            # Into a folder beside it first: a copy cut short leaves no prefix that looks made.
            rm -rf "$prefix.part"
            cp -a "$from" "$prefix.part" && mv "$prefix.part" "$prefix" || return 1
        else
            echo "== creating Wine prefix $prefix"
            mkdir -p "$prefix" || return 1
            # Whether the prefix was made is told by its registry, as wineboot's status varies.
            WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1
            WINEPREFIX=$prefix wineserver -w
            [[ -f $prefix/system.reg ]] || { echo "error: wineboot made no prefix at $prefix" >&2; return 1; }
        fi
    fi
    kelvray_no_crash_debugger "$prefix" "$wine" || return 1
    kelvray_app_tests_unmanaged "$prefix" "$wine" || return 1
    # Debian's Wine 8 looks for its own fonts (fonts-wine: Marlett for the caption buttons, MS
    # Sans Serif, Tahoma) beside its data folder, not in /usr/share/wine/fonts where the package
    # puts them; the prefix's Fonts folder is read. Copied, not linked: the 32-bit Wine runs in
    # a tree of its own, where that folder does not exist.
    local font
    for font in /usr/share/wine/fonts/*; do
        [[ -e $font && ! -e $prefix/drive_c/windows/Fonts/${font##*/} ]] || continue
        cp "$font" "$prefix/drive_c/windows/Fonts/" || return 1
    done
    return 0
}

# `wine reg add KEY ARGUMENT...` in the prefix, tried up to five times: Wine may fail to start a
# program while another prefix keeps the machine busy ("ShellExecuteEx failed: Internal error").
# Each failure is named, with Wine's words.
kelvray_wine_reg_add() {
    local prefix=$1 wine=$2 attempt output=""
    shift 2
    for attempt in 1 2 3 4 5; do
        output=$(WINEPREFIX=$prefix "$wine" reg add "$@" /f 2>&1) && return 0
        echo "warning: reg add $1 failed in $prefix (attempt $attempt of 5): $output" >&2
        sleep 1
    done
    echo "error: reg add $1 failed in $prefix five times" >&2
    return 1
}

# The in-process app tests check the program's own handling of its windows, not a window
# manager's. On a display without one, Wine waits about 2 s for a manager to confirm each managed
# window hidden, which made that suite take minutes: app_tests.exe's windows are left to Wine
# itself (unmanaged). Wine's X11 driver reads the value as it loads, before any code of the test
# program runs, so it is set with the prefix, once; a marker file says it was. The programs that
# the other suites start keep Wine's usual managed windows.
kelvray_app_tests_unmanaged() {
    local prefix=$1 wine=$2
    [[ -f $prefix/.kelvray-app-tests-unmanaged ]] && return 0
    kelvray_wine_reg_add "$prefix" "$wine" 'HKCU\Software\Wine\AppDefaults\app_tests.exe\X11 Driver' \
        /v Managed /d N || return 1
    # The registry is written when the prefix's Wine server (the one beside `wine`) ends.
    WINEPREFIX=$prefix "${wine%wine}wineserver" -w
    touch "$prefix/.kelvray-app-tests-unmanaged"
}

# A program that crashes in the prefix ends at once, as on a Windows without a debugger: Wine
# starts the debugger that AeDebug's "Debugger" names (winedbg --auto when the value is missing,
# which waits and holds a test until its timeout); an empty one cannot be started, so the crash
# ends the process. "Auto" stays 1: with 0, Wine first asks in a message box that nobody answers.
# Set once for each prefix, for 64-bit and 32-bit programs alike; a marker file says it was.
kelvray_no_crash_debugger() {
    local prefix=$1 wine=$2 view
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
    [[ -f $prefix/.kelvray-no-crash-debugger ]] && return 0
    for view in 64 32; do
        # The 32-bit Wine has no 64-bit registry view.
        if [[ $view == 64 ]] && ! grep -q '^#arch=win64' "$prefix/system.reg"; then continue; fi
        kelvray_wine_reg_add "$prefix" "$wine" "$key" /v Debugger /t REG_SZ /d "" /reg:$view &&
            kelvray_wine_reg_add "$prefix" "$wine" "$key" /v Auto /t REG_SZ /d 1 /reg:$view ||
            { echo "error: could not switch off the crash debugger in $prefix" >&2; return 1; }
    done
    # The registry is written when the prefix's Wine server (the one beside `wine`) ends.
    WINEPREFIX=$prefix "${wine%wine}wineserver" -w
    touch "$prefix/.kelvray-no-crash-debugger"
}

# A virtual X display on the first free number from 90; sets DISPLAY and KELVRAY_XVFB_PID.
kelvray_start_xvfb() {
    local n=90
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    KELVRAY_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 100); do
        [[ -e /tmp/.X11-unix/X$n ]] && return 0
        sleep 0.1
    done
    echo "error: Xvfb did not start on :$n" >&2
    return 1
}

# The 32-bit Windows 7-Zip console program of the same 7zip-bin package, its checksum checked.
KELVRAY_7ZIP_IA32_SHA256=31fd52f8996986623cf52c3b4d0f7ac74a9dec63fc16c902cef673eed550c435
kelvray_install_7zip_ia32() {
    kelvray_install_7zip
    local exe=$KELVRAY_BUILD/deps/node_modules/7zip-bin/win/ia32/7za.exe
    kelvray_check_sum "$exe" "$KELVRAY_7ZIP_IA32_SHA256" || return 1
    KELVRAY_7ZIP_IA32=$exe
}

# What runs the 32-bit build (an i386 tree with 32-bit Wine under qemu-i386), prepared once per
# machine in a cache folder outside the clone and checked on every call; see tools/i386/prepare.
kelvray_install_i386_packages() {
    kelvray_need_packages debootstrap:debootstrap
}
kelvray_prepare_i386() {
    "$KELVRAY_ROOT/tools/i386/prepare" >/dev/null
}

# A 32-bit Wine prefix of the i686 build, copied from the one that tools/i386/prepare made.
kelvray_wine_prefix_i686() {
    kelvray_wine_prefix "$1" "${KELVRAY_I386_CACHE:-/var/cache/kelvray/i386}/prefix" \
        "$KELVRAY_ROOT/tools/i386/wine"
}
