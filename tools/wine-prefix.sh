#!/bin/sh
# Usage: tools/wine-prefix.sh <build-dir>
# Makes the template Wine prefix of a build tree once, at <build-dir>/wine/template,
# and prints its path. Tests never run in it: tests/wine-run.sh gives each run
# a copy. Several tests may ask at the same time; the first one builds it and
# the others wait on the lock.
set -eu

[ $# -eq 1 ] || { echo "usage: $0 <build-dir>" >&2; exit 2; }
mkdir -p "$1"
root=$(cd "$1" && pwd)/wine
template=$root/template
mkdir -p "$root/home"

exec 9>"$root/template.lock"
flock 9

if [ ! -f "$template/.ready" ]; then
    echo "wine-prefix: creating $template" >&2
    building=$root/template.new
    rm -rf "$building"
    export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$building" HOME="$root/home"
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    unset DISPLAY
    wine wineboot -i >/dev/null 2>&1
    # Without a window manager, managed windows take seconds to hide and get
    # no caption.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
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
    [ -f "$building/system.reg" ] || { echo "wine-prefix: wineboot failed" >&2; exit 1; }
    touch "$building/.ready"
    rm -rf "$template"
    mv "$building" "$template"
fi
echo "$template"
