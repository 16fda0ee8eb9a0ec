#!/bin/sh
# Installs what the build and the Wine test bench need on Debian bookworm.
# Safe to run again: it only installs what is missing.
set -eu

need=""
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    updated=no
fi

for p in cmake make g++ googletest g++-mingw-w64-i686 mingw-w64-i686-dev \
         wine wine32:i386 wine64 xvfb xauth imagemagick clang libclang-rt-14-dev \
         binutils-mingw-w64-i686 python3; do
    have "$p" || need="$need $p"
done

if [ -n "$need" ]; then
    echo "install-deps: installing$need"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $need >/dev/null
fi
