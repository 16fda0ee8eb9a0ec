#!/bin/sh
# Usage: tools/wine-prefix.sh <build-dir> [win32|win64]
# Makes the template Wine prefix of a build tree once, at
# <build-dir>/wine/template-<arch> (win32 unless told; made again when this
# script changes), and prints its path. Tests never run in it:
# tests/wine-run.sh gives each run a copy. Several tests may ask at the same
# time; the first one builds it and the others wait on the lock.
set -eu

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 <build-dir> [win32|win64]" >&2; exit 2; }
arch=${2:-win32}
case "$arch" in
    win32) wine=wine ;;
    # The 64-bit loader directly: the wrapper would try the 32-bit one first.
    win64) wine=/usr/lib/wine/wine64 ;;
    *) echo "wine-prefix: arch must be win32 or win64" >&2; exit 2 ;;
esac
# Wine's own faces with the metrics of Windows' ("MS Sans Serif", which the
# pages paint their labels with, and Tahoma). Without them Wine draws those
# faces with a wider host font and the painted labels run under the controls.
fonts=/usr/share/wine/fonts
if [ ! -f "$fonts/ms_sans_serif.ttf" ]; then
    echo "wine-prefix: Wine's own fonts are missing from $fonts (package fonts-wine," \
        "tools/install-deps.sh installs it); text is drawn wider than on Windows" >&2
fi
mkdir -p "$1"
root=$(cd "$1" && pwd)/wine
template=$root/template-$arch
mkdir -p "$root/home"

exec 9>"$root/template-$arch.lock"
flock 9

# A template made by another version of this script is made anew.
stamp=$(cksum <"$0")
if [ "$(cat "$template/.ready" 2>/dev/null)" != "$stamp" ]; then
    echo "wine-prefix: creating $template" >&2
    building=$root/template-$arch.new
    rm -rf "$building"
    export WINEDEBUG=-all WINEARCH=$arch WINEPREFIX="$building" HOME="$root/home"
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    unset DISPLAY
    log=$root/template-$arch.log
    # Without a window manager, managed windows take seconds to hide and get
    # no caption. Every run boots its prefix copy anew, and under an emulator
    # each process of the boot costs seconds: the services that nothing here
    # uses (event log, network, plug and play) start on demand only.
    settings=$root/template-$arch.reg
    {
        printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
        for service in Eventlog NDIS nsiproxy PlugPlay; do
            printf '\r\n[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\%s]\r\n"Start"=dword:00000003\r\n' "$service"
        done
    } >"$settings"
    if ! { $wine wineboot -i &&
           $wine regedit /s "Z:$(echo "$settings" | tr / '\\')" &&
           wineserver -w; } >"$log" 2>&1; then
        echo "wine-prefix: making the prefix failed:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    # The user's shell folders are symlinks into $HOME; real folders keep a
    # test's shortcuts inside its own prefix.
    for link in "$building"/drive_c/users/*/Desktop "$building"/drive_c/users/*/Documents \
                "$building"/drive_c/users/*/Downloads "$building"/drive_c/users/*/Music \
                "$building"/drive_c/users/*/Pictures "$building"/drive_c/users/*/Videos \
                "$building"/drive_c/users/*/Templates; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    # This Wine looks for its own fonts only in the prefix's Fonts folder.
    for font in "$fonts"/*; do
        if [ -f "$font" ]; then ln -sf "$font" "$building/drive_c/windows/Fonts/"; fi
    done
    [ -f "$building/system.reg" ] || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
    echo "$stamp" >"$building/.ready"
    rm -rf "$template"
    mv "$building" "$template"
fi
echo "$template"
