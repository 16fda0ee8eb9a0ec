#!/bin/sh
# Installs what the build and the Wine test bench need on Debian bookworm.
# Safe to run again: it only installs what is missing. Runs as root without
# a terminal (CI).
set -eu

export DEBIAN_FRONTEND=noninteractive
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

apt_updated=no
install_missing() {
    need=""
    for p in "$@"; do
        have "$p" || need="$need $p"
    done
    [ -n "$need" ] || return 0
    echo "install-deps: installing$need"
    if [ "$apt_updated" = no ]; then
        apt-get update -qq
        apt_updated=yes
    fi
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $need >/dev/null
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
fi

# fonts-wine: Wine's own faces with the metrics of Windows' ("MS Sans Serif",
# which the pages paint their labels with, and Tahoma); without it Wine draws
# them with a wider host font. lzma-dev: the LZMA SDK's C coder, compiled from
# its folder into Setup.exe (decoder) and isutool (encoder). xz-utils: the
# packing benchmark's comparison.
install_missing cmake make g++ googletest g++-mingw-w64-i686 mingw-w64-i686-dev \
    binutils-mingw-w64-i686 wine wine32:i386 wine64 fonts-wine xvfb xauth imagemagick \
    clang libclang-rt-14-dev python3 openssl osslsigncode lzma-dev xz-utils

# Some virtual machines run 64-bit user code only: the kernel refuses every
# 32-bit ELF, and with it the 32-bit Wine loader. There, 32-bit Linux programs
# go through qemu's user-mode emulator, registered with binfmt_misc. Bookworm's
# qemu 7.2 takes about a CPU-minute to start each Wine process; the one from
# bookworm-backports (10.x) takes seconds.
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    binfmt=/proc/sys/fs/binfmt_misc
    if ! qemu-i386-static --version 2>/dev/null | grep -Eq 'version ([89]|[1-9][0-9])\.'; then
        echo "install-deps: installing qemu-user-static from bookworm-backports"
        backports=/etc/apt/sources.list.d/bookworm-backports.sources
        if ! grep -qs bookworm-backports /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
            /etc/apt/sources.list.d/*.sources; then
            # The machine's own mirror, not one of ours.
            "$(dirname "$0")/backports-source.sh" >"$backports.new" || {
                rm -f "$backports.new"
                echo "install-deps: apt has no bookworm source to add bookworm-backports beside" >&2
                exit 1
            }
            mv "$backports.new" "$backports"
        fi
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user-static >/dev/null
        # The registration holds the emulator it was made with; make it anew.
        [ -e "$binfmt/qemu-i386" ] && echo -1 >"$binfmt/qemu-i386"
    fi
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ ! -e "$binfmt/qemu-i386" ]; then
        echo "install-deps: running 32-bit programs through qemu-i386"
        # i386 ELF executables and shared objects (e_type 2 or 3, e_machine 3).
        printf '%s' ':qemu-i386:M::\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
            >"$binfmt/register"
    fi
    /lib/ld-linux.so.2 --version >/dev/null 2>&1 || {
        echo "install-deps: this machine cannot run 32-bit programs" >&2
        exit 1
    }
fi
