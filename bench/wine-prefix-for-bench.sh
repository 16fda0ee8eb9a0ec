# Sourced by the benchmarks: a fresh copy of the build tree's template prefix
# in $work/prefix, the Wine environment for it, and its persistent server.
# Needs $src, $build and $work set. The server goes when the caller ends, also
# when it stops early: it inherits what the caller holds, a Wine slot's lock too.
template=$("$src/tools/wine-prefix.sh" "$build")
rm -rf "$work"
mkdir -p "$work/home"
cp -a "$template" "$work/prefix"
export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$work/prefix" HOME="$work/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset DISPLAY
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
