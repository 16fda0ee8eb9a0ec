#!/bin/sh
# Prints an apt source (deb822) for bookworm-backports at the address of the
# Debian archive this machine already uses for bookworm, so that the project
# never names a mirror of its own and works behind whatever mirror the machine
# is configured for. The address, its Signed-By and its Architectures come from
# the first enabled "deb" source of the suite bookworm, in the order apt reads
# them: sources.list, then sources.list.d/*.list and *.sources by name, one-line
# and deb822 formats both. Exits 1, printing nothing, when there is none.
#
# Usage: tools/backports-source.sh [apt configuration folder]  (default: /etc/apt)
set -u
dir=${1:-/etc/apt}

set --
[ -f "$dir/sources.list" ] && set -- "$dir/sources.list"
for f in "$dir"/sources.list.d/*; do
    case $f in *.list | *.sources) [ -f "$f" ] && set -- "$@" "$f" ;; esac
done
[ $# -gt 0 ] || exit 1

awk '
function reset() { types = ""; uris = ""; suites = ""; enabled = ""; arch = ""; signed = ""; field = ""; from = FILENAME }
function has(list, word) { return (" " list " ") ~ (" " word " ") }
function emit(uri, arch, signed, file) {
    print "# bookworm-backports at the address that " file " gives for bookworm"
    print "Types: deb"
    print "URIs: " uri
    print "Suites: bookworm-backports"
    print "Components: main"
    if (arch != "") print "Architectures: " arch
    if (signed ~ /^\n/) print "Signed-By:" signed
    else if (signed != "") print "Signed-By: " signed
    found = 1
    exit 0
}
# The end of a deb822 stanza.
function stanza() {
    split(uris, u, " ")
    if (has(types, "deb") && has(suites, "bookworm") && tolower(enabled) != "no" && u[1] != "")
        emit(u[1], arch, signed, from)
    reset()
}
FNR == 1 {
    if (deb822) stanza()
    deb822 = FILENAME ~ /\.sources$/
    reset()
}
deb822 && /^#/ { next }
deb822 && /^[ \t]*$/ { stanza(); next }
deb822 && /^[ \t]/ {
    # A continuation line; only Signed-By (an embedded key) keeps its lines.
    if (field == "signed-by") signed = signed "\n" $0
    next
}
deb822 {
    colon = index($0, ":")
    field = tolower(substr($0, 1, colon - 1))
    value = substr($0, colon + 1)
    gsub(/^[ \t]+|[ \t]+$/, "", value)
    if (field == "types") types = value
    else if (field == "uris") uris = value
    else if (field == "suites") suites = value
    else if (field == "enabled") enabled = value
    else if (field == "architectures") arch = value
    else if (field == "signed-by") signed = value
    next
}
{
    line = $0
    sub(/#.*/, "", line)
    n = split(line, w, " ")
    if (n < 3 || w[1] != "deb") next
    i = 2
    options = ""
    if (w[2] ~ /^\[/) {
        while (i <= n && w[i] !~ /\]$/) options = options " " w[i++]
        options = options " " w[i++]
    }
    if (i + 1 > n || w[i + 1] != "bookworm") next
    gsub(/[][]/, " ", options)
    m = split(options, o, " ")
    oarch = ""; osigned = ""
    for (k = 1; k <= m; k++) {
        if (o[k] ~ /^arch=/) { oarch = substr(o[k], 6); gsub(/,/, " ", oarch) }
        else if (o[k] ~ /^signed-by=/) osigned = substr(o[k], 11)
    }
    emit(w[i], oarch, osigned, FILENAME)
}
END {
    if (found) exit 0
    if (deb822) stanza()
    exit found ? 0 : 1
}
' "$@"
