#!/bin/sh
# tools/backports-source.sh on sample apt configurations: it must take the
# address, keyring and architectures of the bookworm source that apt reads
# first, in either format, and print nothing when there is none. No apt runs.
# The samples' addresses are made from the first one this machine's own apt
# configuration gives, so that no address is written here.
# Usage: backports_source_test.sh <tools/backports-source.sh> [apt folder, default /etc/apt]
set -u
tool=$1
apt=${2:-/etc/apt}
base=$(cat "$apt/sources.list" "$apt"/sources.list.d/*.list "$apt"/sources.list.d/*.sources 2>/dev/null |
    sed -n -e 's/^[Uu][Rr][Ii][Ss]:[[:space:]]*\([^[:space:]]*\).*/\1/p' \
        -e 's/^deb\(-src\)\{0,1\}[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\).*/\3/p' |
    head -n 1)
if [ -z "$base" ]; then
    echo "backports-source: $apt names no apt source to make the samples' addresses from"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case <name> <expected output, "" for none>: runs the tool on $work/<name>.
case_() {
    name=$1 expected=$2
    actual=$(sh "$tool" "$work/$name")
    status=$?
    if [ -z "$expected" ]; then
        [ "$status" -eq 1 ] && [ -z "$actual" ] && return
    else
        actual=$(printf '%s\n' "$actual" | grep -v '^#')
        [ "$status" -eq 0 ] && [ "$actual" = "$expected" ] && return
    fi
    failures=$((failures + 1))
    printf 'FAIL %s (exit %s):\n%s\n--- expected:\n%s\n' "$name" "$status" "$actual" "$expected"
}
config() { mkdir -p "$work/$1/sources.list.d"; }

config deb822
cat >"$work/deb822/sources.list.d/debian.sources" <<SRC
Types: deb
URIs: $base/security
Suites: bookworm-security
Components: main

Types: deb
# a comment between fields
URIs: $base $base/second
Suites: bookworm-updates bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
case_ deb822 "Types: deb
URIs: $base
Suites: bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"

config one-line
cat >"$work/one-line/sources.list" <<SRC
# deb $base/commented bookworm main
deb-src $base/source bookworm main
deb $base/security bookworm-security main
deb [ arch=amd64,i386 signed-by=/etc/apt/keyrings/local.gpg ] $base bookworm main contrib
SRC
case_ one-line "Types: deb
URIs: $base
Suites: bookworm-backports
Components: main
Architectures: amd64 i386
Signed-By: /etc/apt/keyrings/local.gpg"

# sources.list comes first; then the folder's files by name, and only those
# apt reads; a disabled stanza does not count.
config order
echo "deb $base/security bookworm-security main" >"$work/order/sources.list"
echo "deb $base/ignored bookworm main" >"$work/order/sources.list.d/a.list.disabled"
printf "Types: deb\nURIs: $base/off\nSuites: bookworm\nEnabled: no\n" \
    >"$work/order/sources.list.d/b.sources"
echo "deb [arch=amd64] $base/first bookworm main" >"$work/order/sources.list.d/c.list"
printf "Types: deb\nURIs: $base/later\nSuites: bookworm\n" >"$work/order/sources.list.d/d.sources"
case_ order "Types: deb
URIs: $base/first
Suites: bookworm-backports
Components: main
Architectures: amd64"

# A key written into the stanza keeps its continuation lines; a stanza at the
# end of its file needs no blank line after it.
config embedded-key
printf "types: deb deb-src\nuris: $base\nsuites: bookworm\nsigned-by:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGP\n -----END PGP PUBLIC KEY BLOCK-----" \
    >"$work/embedded-key/sources.list.d/debian.sources"
case_ embedded-key "Types: deb
URIs: $base
Suites: bookworm-backports
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGP
 -----END PGP PUBLIC KEY BLOCK-----"

config none
echo "deb $base/security bookworm-security main" >"$work/none/sources.list"
printf "Types: deb-src\nURIs: $base\nSuites: bookworm\n" >"$work/none/sources.list.d/src.sources"
case_ none ''
config empty
case_ empty ''

[ "$failures" -eq 0 ] || exit 1
echo "backports-source: all sample configurations read as apt reads them"
