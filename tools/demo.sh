#!/bin/sh
# The main job: builds Setup.exe and the native isutool, checks and packs the
# demo package of tools/sample as a vendor does, into one file with its files
# inside, signs it with a throw-away certificate, copies only that file into
# an empty folder, installs it from there under Wine in a fresh prefix while a driver walks the
# wizard with the default choices, shows what the installation did, then
# starts the uninstaller as the uninstall entry says, walks its window, and
# compares the machine before the install with the machine after the removal,
# which leaves nothing behind without a restart. Then it upgrades a plug-in
# ("~r=1") while a host holds its DLL open, both ways: in the window, where
# Setup asks, the host ends and Retry completes; and silently, where the DLL
# is replaced at the next restart of the prefix (exit code 3010). Last, it installs and removes
# the 64-bit package of tools/sample-vst3 (~x=64) silently in a 64-bit prefix,
# where the 32-bit programs run under WOW64 as on 64-bit Windows.
#
# Usage: tools/demo.sh [output folder]     (default: build/demo)
# Runs on the user's display when DISPLAY is set, else in a virtual one.
# DEMO_BUILD picks the Windows build tree (default: build/win), DEMO_TOOL_BUILD
# the native one of isutool (default: build/tool).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
build=$(absolute "${DEMO_BUILD:-$root/build/win}")
tool_build=$(absolute "${DEMO_TOOL_BUILD:-$root/build/tool}")
out=$(absolute "${1:-$root/build/demo}")
entry="Morvel Demo"   # the script's ~u: the uninstall entry's name

step() { printf '\n== %s\n' "$*"; }
fail() { printf 'demo: %s\n' "$*" >&2; exit 1; }
# Size and name of every file in a folder, one a line.
sizes() { (cd "$1" && for f in *; do [ -f "$f" ] && printf '    %8s bytes  %s\n' "$(stat -c %s "$f")" "$f"; done; true); }

step "1/10 Tools"
if [ "$(id -u)" -eq 0 ]; then
    "$root/tools/install-deps.sh"
    echo "build tools, Wine and Xvfb are in place"
else
    echo "not root: skipping tools/install-deps.sh, using what is installed"
fi

step "2/10 Build ($build, $tool_build)"
mkdir -p "$build" "$tool_build"
log=$build/demo-build.log
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >"$log" 2>&1 ||
    { cat "$log"; fail "cmake configuration failed"; }
cmake --build "$build" -j2 --target Setup Vazararo isutool demo_walk demo_pages uninstall_walk e2e_rollback \
    rollback_holder >>"$log" 2>&1 ||
    { tail -40 "$log"; fail "build failed (whole log: $log)"; }
# The vendor's tool as a Linux program: optimised, without the sanitizers of
# the test tree.
cmake -S "$root" -B "$tool_build" -DCMAKE_BUILD_TYPE=Release -DSETUP_SANITIZE=OFF >>"$log" 2>&1 ||
    { tail -40 "$log"; fail "cmake configuration of the native isutool failed"; }
cmake --build "$tool_build" -j2 --target isutool >>"$log" 2>&1 ||
    { tail -40 "$log"; fail "build of the native isutool failed (whole log: $log)"; }
setup_exe=$build/startup/Setup.exe
isutool=$tool_build/tools/isutool
walk_exe=$build/tests/e2e/wizard/demo_walk.exe
pages_exe=$build/tests/e2e/wizard/demo_pages.exe
uninstaller_exe=$build/uninstaller/Vazararo.exe
uninstall_walk_exe=$build/tests/e2e/uninstall/uninstall_walk.exe
rollback_exe=$build/tests/e2e/rollback/e2e_rollback.exe
holder_exe=$build/tests/e2e/rollback/rollback_holder.exe
echo "Setup.exe    $(stat -c %s "$setup_exe") bytes  ($setup_exe)"
echo "Vazararo.exe $(stat -c %s "$uninstaller_exe") bytes  ($uninstaller_exe)"
echo "isutool      $(stat -c %s "$isutool") bytes  ($isutool, $("$isutool" --version))"
echo "isutool.exe  $(stat -c %s "$build/tools/isutool.exe") bytes  (the same tool for vendors on Windows)"

step "3/10 Wine prefix"
template=$("$root/tools/wine-prefix.sh" "$build") || fail "no Wine prefix"
rm -rf "$out"
mkdir -p "$out/screenshots" "$out/package" "$out/work"
cp -a "$template" "$out/prefix"
export WINEPREFIX="$out/prefix" WINEARCH=win32 WINEDEBUG=-all HOME="$build/wine/home"
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
echo "a fresh copy of the template prefix: $WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT

step "4/10 Package: check, pack into one file, sign"
cp "$setup_exe" "$root/tools/sample/setup.isu" "$out/work/"
mkdir -p "$out/work/files"
cp "$root"/tools/sample/files/* "$uninstaller_exe" "$out/work/files/"
cd "$out/work"
echo "isutool check --files files setup.isu"
check_status=0
"$isutool" check --files files setup.isu >check.log 2>&1 || check_status=$?
if [ -s check.log ]; then sed 's/^/    /' check.log; else echo "    (no findings)"; fi
[ "$check_status" -eq 0 ] || fail "isutool check found errors in the sample script"
echo "isutool pack --files files Setup.exe setup.isu packed.exe"
"$isutool" pack --files files Setup.exe setup.isu packed.exe | sed 's/^/    /' ||
    fail "isutool pack refused the sample package"
[ -f packed.exe ] || fail "isutool pack wrote no packed.exe"
if command -v osslsigncode >/dev/null && command -v openssl >/dev/null; then
    # A throw-away certificate: a vendor signs with the one a CA issued.
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Morvel Demo Vendor" \
        -addext extendedKeyUsage=codeSigning -keyout key.pem -out cert.pem >openssl.log 2>&1 ||
        { cat openssl.log; fail "openssl could not make a certificate"; }
    osslsigncode sign -certs cert.pem -key key.pem -n "Morvel Demo" -in packed.exe -out signed.exe >sign.log 2>&1 ||
        { cat sign.log; fail "osslsigncode could not sign packed.exe"; }
    osslsigncode verify -CAfile cert.pem -in signed.exe >verify.log 2>&1 ||
        { cat verify.log; fail "the signature of signed.exe does not verify"; }
    echo "osslsigncode sign, then verify: $(stat -c %s signed.exe) bytes, signature verified"
    cp signed.exe "$out/package/Setup.exe"
else
    echo "(osslsigncode or openssl missing: the package stays unsigned)"
    cp packed.exe "$out/package/Setup.exe"
fi
cd "$root"
echo "$out/package: one file, Setup.exe, holding the script, the files it installs and the uninstaller"
sizes "$out/package"
# The plan reads the package's files from the folder they were packed from.
echo "isutool plan setup.isu $out/work/files: what the install will do, decided on Linux"
"$isutool" plan "$root/tools/sample/setup.isu" "$out/work/files" >"$out/plan.txt" 2>"$out/plan.err" ||
    { cat "$out/plan.err"; fail "isutool plan found errors in the sample package"; }
sed 's/^/    /' "$out/plan.txt"

# What a user sees of the machine: every file and folder below C: outside the
# Windows folder, the uninstall entry, the links.
# The uninstaller's copy leaves its emptied private folder in %TEMP% to the
# next restart (its own file holds the folder until the copy has ended); the
# folder alone is not counted, anything inside it would be.
machine() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | sort |
        grep -Ev '^\./users/[^/]+/Temp/Vazararo-[0-9a-f]{32}$')
    wine reg query "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry" 2>/dev/null |
        tr -d '\r' | sed -n 's/^ \{4\}/registry: /p'
}
machine >"$out/before-install.txt"

step "5/10 Walk the wizard"
if [ -n "${DISPLAY:-}" ]; then display=inherit; echo "on your display $DISPLAY"; else display=own; echo "in a virtual display"; fi
package_win=$(winepath -w "$out/package")
echo "(the driver clicks through every page; this takes about a minute)"
status=0
WINE_RUN_PREFIX="$WINEPREFIX" WINE_RUN_DISPLAY=$display E2E_SCREENSHOTS="$out/screenshots" \
    "$root/tests/wine-run.sh" "$walk_exe" "$package_win" "$entry" >"$out/walk.log" 2>&1 || status=$?
# The X server's farewell to Wine's desktop process is noise here.
tr -d '\r' <"$out/walk.log" | grep -v '^X connection to .* broken' || true

echo "Pages 1 and 3 on a 150 % screen (LogPixels 144), then cancelled:"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
pstatus=0
WINE_RUN_PREFIX="$WINEPREFIX" WINE_RUN_DISPLAY=$display E2E_SCREENSHOTS="$out/screenshots" \
    "$root/tests/wine-run.sh" "$pages_exe" "$package_win" 150 >"$out/pages-150.log" 2>&1 || pstatus=$?
tr -d '\r' <"$out/pages-150.log" | grep -v '^X connection to .* broken' || true
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
[ "$pstatus" -eq 0 ] || fail "the pages at 150 % did not come up (exit code $pstatus)"

step "6/10 What happened"
dest=$WINEPREFIX/drive_c/Program\ Files/Vst/MorvelDemo
echo "The install folder as Linux sees it: $dest"
if [ -d "$dest" ]; then
    sizes "$dest"
else
    echo "    (missing)"
fi
echo "The uninstall entry as 'wine reg query' reads it:"
wine reg query "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry" 2>/dev/null |
    tr -d '\r' | sed -n 's/^ \{4\}/    /p' || echo "    (missing)"
echo "Screenshots of every page, in $out/screenshots:"
for png in "$out"/screenshots/*.png; do
    [ -f "$png" ] && echo "    $(basename "$png")"
done

if [ "$status" -ne 0 ]; then
    fail "the walk did not complete (exit code $status); see the lines above and the screenshots"
fi

step "7/10 Uninstall as the uninstall entry says"
command=$(wine reg query "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry" /v UninstallString |
    tr -d '\r' | sed -n 's/^ *UninstallString *REG_SZ *//p')
[ -n "$command" ] || fail "no UninstallString in the uninstall entry"
echo "UninstallString: $command"
ustatus=0
WINE_RUN_PREFIX="$WINEPREFIX" WINE_RUN_DISPLAY=$display E2E_SCREENSHOTS="$out/screenshots" \
    "$root/tests/wine-run.sh" "$uninstall_walk_exe" "$command" >"$out/uninstall-walk.log" 2>&1 || ustatus=$?
tr -d '\r' <"$out/uninstall-walk.log" | grep -v '^X connection to .* broken' || true

step "8/10 Before the install and after the removal"
# The uninstaller ran from its copy in the temporary folder, which removes the
# installed one and its folder just after the walk saw it end, and goes itself.
left=1
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    machine >"$out/after-removal.txt"
    if diff -u "$out/before-install.txt" "$out/after-removal.txt" >"$out/machine.diff"; then left=0; break; fi
    sleep 1
done
if [ "$left" -eq 0 ]; then
    echo "Nothing is left, without a restart: the same files, folders, uninstall entry and links as before the install."
    for copy in "$WINEPREFIX"/drive_c/users/*/Temp/Vazararo-*; do
        [ -d "$copy" ] && echo "(The uninstaller's copy ran in $(basename "$copy") of the temporary folder: gone, its emptied folder waits for the next restart.)"
    done
else
    echo "Left after the removal (- before the install, + after the removal):"
    sed -n '3,$p' "$out/machine.diff" | sed 's/^/    /'
fi
echo "Screenshots of every page, in $out/screenshots:"
for png in "$out"/screenshots/*.png; do
    [ -f "$png" ] && echo "    $(basename "$png")"
done

if [ "$ustatus" -ne 0 ]; then
    fail "the uninstaller did not complete (exit code $ustatus); see the lines above and the screenshots"
fi
[ "$left" -eq 0 ] || fail "the removal left files, folders or values behind; see the lines above"
wineserver -k 2>/dev/null || true
prefix32=$WINEPREFIX

step "9/10 An upgrade while a host holds the plug-in"
echo "In the window: Setup names the held file and asks; Cancel leaves version 1 as it was; after the host"
echo "ends, Retry installs version 2 (the end-to-end test's case, its screenshots in $out/screenshots):"
rstatus=0
WINE_RUN_PREFIX="$WINEPREFIX" WINE_RUN_DISPLAY=$display E2E_SCREENSHOTS="$out/screenshots" \
    SETUP_EXE="$setup_exe" E2E_SCRATCH="$out/rollback-window" E2E_FIXTURES="$root/tests/e2e/rollback" \
    "$root/tests/wine-run.sh" "$rollback_exe" --gtest_filter='Rollback.HeldFileInTheWindow*' \
    >"$out/rollback-window.log" 2>&1 || rstatus=$?
tr -d '\r' <"$out/rollback-window.log" | grep -E '^\[ +(OK|FAILED) +\]' | sed 's/^/    /'
[ "$rstatus" -eq 0 ] || { tr -d '\r' <"$out/rollback-window.log" | tail -40; fail "the upgrade in the window did not go as it should"; }

up=$out/upgrade plugin='C:\Program Files\Vst\MorvelHost'
plugin_unix=$WINEPREFIX/drive_c/Program\ Files/Vst/MorvelHost
for v in 1 2; do
    mkdir -p "$up/$v"
    cp "$setup_exe" "$up/$v/"
    printf '[AppName]\r\n~n=Morvel Host Demo\r\n~b=MorvelHost\r\n\r\n[Paths]\r\n~a=%s\r\n~i=Morvel Host Demo\r\n~o=~a\r\n\r\n[Files]\r\nMorvelHost.dll=~a\r\nReadme.txt=~a\r\n\r\n[GroupIcons]\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n\r\n[Options]\r\n~z=1\r\n~r=1\r\n\r\n[0]\r\nWelcome.\r\n' \
        "$plugin" >"$up/$v/Setup.isu"
    printf 'MorvelHost.dll, version %s\r\n' "$v" >"$up/$v/MorvelHost.dll"
    printf 'Read me, version %s\r\n' "$v" >"$up/$v/Readme.txt"
done
(cd "$up/1" && wine Setup.exe /S) >/dev/null 2>&1 || fail "version 1 of the host demo did not install"
echo "Silently: version 1 installed; a host holds MorvelHost.dll open ($(basename "$holder_exe")), and version 2 is installed with /S."
rm -f "$up/stop" "$up/ready"
wine "$holder_exe" "$plugin\\MorvelHost.dll" "$(winepath -w "$up/stop")" "$(winepath -w "$up/ready")" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 1 120); do [ -e "$up/ready" ] && break; sleep 0.5; done
[ -e "$up/ready" ] || fail "the holder did not take MorvelHost.dll"
ustatus=0
(cd "$up/2" && wine Setup.exe /S /LOG=upgrade.log) >/dev/null 2>&1 || ustatus=$?
# A Unix exit status keeps the low 8 bits: Windows' 3010 arrives as 194.
echo "Setup.exe /S ended with $ustatus (3010 mod 256 = 194); the last line of its /LOG report:"
tr -d '\r' <"$up/2/upgrade.log" | grep -v '^$' | tail -1 | sed 's/^/    /'
echo "The rename waiting for the restart (wine reg query):"
wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *PendingFileRenameOperations *REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' | sed '/^$/d; s/^/    /'
echo "Before the restart: MorvelHost.dll says \"$(tr -d '\r' <"$plugin_unix/MorvelHost.dll")\", Readme.txt \"$(tr -d '\r' <"$plugin_unix/Readme.txt")\""
touch "$up/stop"
wait "$holder" || true
echo "The host ends; the prefix restarts (wineboot -r, then wineserver -w)."
wineserver -k 2>/dev/null || true
wineserver -w
wineboot -r >/dev/null 2>&1
wineserver -w
after=$(tr -d '\r' <"$plugin_unix/MorvelHost.dll")
echo "After the restart: MorvelHost.dll says \"$after\""
[ "$ustatus" -eq 194 ] || fail "the silent upgrade over a held file ended with $ustatus, not 3010"
[ "$after" = "MorvelHost.dll, version 2" ] || fail "the restart did not put version 2 of MorvelHost.dll in place"
wineserver -k 2>/dev/null || true

step "10/10 A 64-bit plug-in in a 64-bit prefix"
entry64="Morvel Reverb"
uninstall_key="HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry64"
template64=$("$root/tools/wine-prefix.sh" "$build" win64) || fail "no 64-bit Wine prefix"
mkdir -p "$out/work64/files" "$out/package64"
cp "$setup_exe" "$root/tools/sample-vst3/setup.isu" "$out/work64/"
cp "$root"/tools/sample-vst3/files/* "$uninstaller_exe" "$out/work64/files/"
cd "$out/work64"
echo "isutool check --files files setup.isu"
"$isutool" check --files files setup.isu 2>&1 | sed 's/^/    /'
"$isutool" pack --files files Setup.exe setup.isu "$out/package64/Setup.exe" >/dev/null ||
    fail "isutool pack refused the 64-bit sample package"
for target in 32 64; do
    echo "isutool plan --target $target: the folders on $target-bit Windows"
    "$isutool" plan --target "$target" setup.isu files 2>/dev/null | sed -n '1,/^plan: /p' | grep -v '^plan: ' |
        sed 's/^/    /' || true
done
cd "$root"
cp -a "$template64" "$out/prefix64"
export WINEPREFIX="$out/prefix64" WINEARCH=win64
wineserver -p
# A 64-bit tool sees the 64-bit views, as Apps and features does.
reg64() { /usr/lib/wine/wine64 reg query "$@" 2>/dev/null | tr -d '\r'; }
machine64() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | sort |
        grep -Ev '^\./users/[^/]+/Temp/Vazararo-[0-9a-f]{32}$')
    reg64 "$uninstall_key" | sed -n 's/^ \{4\}/registry: /p'
    reg64 "HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$entry64" |
        sed -n 's/^ \{4\}/registry (WOW6432Node): /p'
}
machine64 >"$out/before-install64.txt"
echo "Setup.exe /S in $WINEPREFIX"
istatus=0
(cd "$out/package64" && wine Setup.exe /S /LOG=setup.log) >"$out/install64.log" 2>&1 || istatus=$?
[ "$istatus" -eq 0 ] || { tr -d '\r' <"$out/package64/setup.log" | sed 's/^/    /'; fail "the 64-bit install ended with $istatus"; }
for folder in "Program Files/Common Files/VST3" "Program Files/Vst/MorvelReverb" "Program Files/Common Files/MorvelReverb"; do
    echo "C:\\$(echo "$folder" | tr / '\\'):"
    sizes "$WINEPREFIX/drive_c/$folder"
done
[ -f "$WINEPREFIX/drive_c/Program Files/Common Files/VST3/MorvelReverb.vst3" ] ||
    fail "MorvelReverb.vst3 is not in the 64-bit VST3 folder"
[ ! -e "$WINEPREFIX/drive_c/Program Files (x86)/Common Files/VST3/MorvelReverb.vst3" ] ||
    fail "MorvelReverb.vst3 went into the 32-bit VST3 folder"
echo "The uninstall entry in the 64-bit view (no WOW6432Node):"
reg64 "$uninstall_key" | sed -n 's/^ \{4\}/    /p'
quiet=$(reg64 "$uninstall_key" /v QuietUninstallString | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
[ -n "$quiet" ] || fail "no QuietUninstallString in the 64-bit view"
echo "QuietUninstallString: $quiet"
uninstaller64=$(echo "$quiet" | sed 's/^"\([^"]*\)".*/\1/')
ustatus=0
wine "$uninstaller64" /S "$entry64" >"$out/uninstall64.log" 2>&1 || ustatus=$?
[ "$ustatus" -eq 0 ] || fail "the 64-bit removal ended with $ustatus"
left=1
for _ in 1 2 3 4 5 6 7 8 9 10; do
    machine64 >"$out/after-removal64.txt"
    if diff -u "$out/before-install64.txt" "$out/after-removal64.txt" >"$out/machine64.diff"; then left=0; break; fi
    sleep 1
done
if [ "$left" -eq 0 ]; then
    echo "Removed: the 64-bit prefix has the same files, folders and entries as before the install."
else
    sed -n '3,$p' "$out/machine64.diff" | sed 's/^/    /'
    fail "the 64-bit removal left files, folders or values behind"
fi
printf '\nThe demo installed and removed "%s" (32-bit prefix %s) and "%s" (64-bit prefix %s)\n' \
    "$entry" "$prefix32" "$entry64" "$WINEPREFIX"
