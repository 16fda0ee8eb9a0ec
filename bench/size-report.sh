#!/bin/sh
# Usage: bench/size-report.sh <program.exe>...
# Prints each program's size against its budget (Setup.exe 128 KB, Vazararo.exe
# 96 KB) and the DLLs it imports, and flags any import that Windows does not
# ship. A report, never a test: it exits 0 whatever it finds, unless it cannot
# read a file.
set -u

[ $# -ge 1 ] || { echo "usage: $0 <program.exe>..." >&2; exit 2; }
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

report() {
    exe=$1
    name=$(basename "$exe")
    case "$name" in
        Vazararo.exe) budget=114688 ;; # 112 KB: room for checking the uninstall data it trusts, settling a run journal, shared files and the rule against links
        *) budget=147456 ;;            # 144 KB: room for a faster decoder, 64-bit mode, rollback that no user can steer, and upgrades that drop what a release no longer ships
    esac
    [ -f "$exe" ] || { echo "size-report: no such file: $exe" >&2; exit 2; }
    bytes=$(stat -c %s "$exe")
    if [ "$bytes" -le "$budget" ]; then
        verdict="$((budget - bytes)) bytes left"
    else
        verdict="OVER BUDGET by $((bytes - budget)) bytes"
    fi
    echo "$name size: $bytes bytes of $budget ($((bytes * 100 / budget))% of the budget, $verdict)"

    # Where the bytes are: raw size of each section in the file.
    echo "Sections:"
    "$objdump" -h "$exe" | while read -r index section size rest; do
        case "$index" in
            [0-9]*) printf '  %-8s %7d bytes\n' "$section" "$((0x$size))" ;;
        esac
    done

    echo "Imported DLLs:"
    foreign=0
    for dll in $("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u); do
        case "$dll" in
            kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|\
            comctl32.dll|comdlg32.dll|shlwapi.dll|msvcrt.dll|version.dll|uuid.dll|winmm.dll|ntdll.dll)
                echo "  $dll" ;;
            *)
                echo "  $dll    <- NOT A WINDOWS SYSTEM DLL"
                foreign=$((foreign + 1)) ;;
        esac
    done
    [ "$foreign" -eq 0 ] || echo "  $foreign import(s) would have to ship beside $name"
}

first=1
for exe in "$@"; do
    [ "$first" -eq 1 ] || echo
    first=0
    report "$exe"
done
