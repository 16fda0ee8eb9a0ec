#!/bin/sh
# The vendor's round trip: pack Setup.exe with isutool, sign the packed file
# with a throw-away code-signing certificate, verify the signature, and install
# both the unsigned and the signed file, each in a fresh Wine prefix: the two
# installations must leave exactly the same files, registry values and logs.
# The same for the single file: packed with --files, signed, verified, and
# installed alone from an empty folder, it must install the same again.
# isutool must refuse to pack the signed file and write nothing. "isutool plan"
# of the same script and package must name the files, the uninstall log byte
# for byte, the registry values and the shortcuts that the install made; the
# same for the script with ~r=1, whose run keeps aside and journals first.
#
# Usage: signed_install_test.sh <wine-run.sh> <isutool.exe> <Setup.exe>
#            <install_snapshot.exe> <fixture folder> <scratch folder>
set -u
wine_run=$1 isutool=$2 setup=$3 snapshot=$4 fixtures=$5 scratch=$6
entry="Signed Demo"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
must() { "$@" || { echo "FAIL: $*"; exit 1; }; }

rm -rf "$scratch"
must mkdir -p "$scratch/unsigned" "$scratch/signed" "$scratch/single" "$scratch/files" "$scratch/rollback"
cd "$scratch" || exit 1

# A throw-away key and certificate; nothing leaves the machine.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Test Vendor" \
    -addext extendedKeyUsage=codeSigning -keyout key.pem -out cert.pem >openssl.log 2>&1 ||
    { cat openssl.log; echo "FAIL: openssl made no certificate"; exit 1; }

# isutool.exe runs in a working folder of its own: it gets full paths.
cp "$setup" Setup.exe && cp "$fixtures/setup.isu" setup.isu || exit 1
sed 's/^~u=0\r*$/~u=0\r\n~r=1\r/' setup.isu >rollback.isu
grep -q '^~r=1' rollback.isu || { echo "FAIL: no ~r=1 line in rollback.isu"; exit 1; }
"$wine_run" "$isutool" pack "$scratch/Setup.exe" "$scratch/setup.isu" "$scratch/packed.exe" ||
    { echo "FAIL: isutool pack refused the script"; exit 1; }
"$wine_run" "$isutool" pack "$scratch/Setup.exe" "$scratch/rollback.isu" "$scratch/rollback-packed.exe" ||
    { echo "FAIL: isutool pack refused the script with ~r=1"; exit 1; }
osslsigncode sign -certs cert.pem -key key.pem -n "$entry" -in packed.exe -out signed.exe >sign.log 2>&1 ||
    { cat sign.log; echo "FAIL: osslsigncode could not sign the packed installer"; exit 1; }
osslsigncode verify -CAfile cert.pem -in signed.exe >verify.log 2>&1 ||
    { cat verify.log; fail "osslsigncode verify rejected the signed installer"; }
osslsigncode verify -CAfile cert.pem -in packed.exe >unsigned-verify.log 2>&1 &&
    fail "osslsigncode verify accepted the unsigned installer: the check above proves nothing"

# Every copy of the package keeps the same times: the install record holds them.
cp -p "$fixtures"/package/* files/
printf 'A stand-in for the uninstaller; the installer copies it, nobody runs it.\r\n' >files/Vazararo.exe
"$wine_run" "$isutool" pack --files "$scratch/files" "$scratch/Setup.exe" "$scratch/setup.isu" \
    "$scratch/single-packed.exe" >single-pack.log 2>&1 ||
    { cat single-pack.log; echo "FAIL: isutool pack --files refused the package"; exit 1; }
osslsigncode sign -certs cert.pem -key key.pem -n "$entry" -in single-packed.exe -out single-signed.exe \
    >single-sign.log 2>&1 || { cat single-sign.log; echo "FAIL: osslsigncode could not sign the single file"; exit 1; }
osslsigncode verify -CAfile cert.pem -in single-signed.exe >single-verify.log 2>&1 ||
    { cat single-verify.log; fail "osslsigncode verify rejected the signed single file"; }
cp single-signed.exe single/Setup.exe

for kind in unsigned signed rollback; do cp -p files/* "$kind/"; done
cp packed.exe unsigned/Setup.exe
cp rollback-packed.exe rollback/Setup.exe
cp signed.exe signed/Setup.exe

# The refusal and the two installs run side by side, each in its own prefix.
"$wine_run" "$isutool" pack "$scratch/signed.exe" "$scratch/setup.isu" "$scratch/repacked.exe" \
    >refusal.out 2>refusal.err &
refusal=$!
"$wine_run" "$snapshot" "$scratch/unsigned" "$scratch/unsigned.txt" "$entry" >unsigned.log 2>&1 &
unsigned=$!
"$wine_run" "$snapshot" "$scratch/signed" "$scratch/signed.txt" "$entry" >signed.log 2>&1 &
signed=$!

# The single file installs from a folder that holds nothing else.
"$wine_run" "$snapshot" "$scratch/single" "$scratch/single.txt" "$entry" >single.log 2>&1 &
single=$!

wait $refusal
status=$?
"$wine_run" "$snapshot" "$scratch/rollback" "$scratch/rollback.txt" "$entry" >rollback.log 2>&1 &
rollback=$!
[ "$status" -eq 1 ] || fail "isutool pack of a signed file ended with $status, not 1"
grep -q "already carries a signature" refusal.err &&
    grep -q "Pack the unsigned Setup.exe first, then sign the packed file" refusal.err ||
    { cat refusal.err; fail "isutool pack did not say why it refused the signed file"; }
[ ! -e repacked.exe ] && [ ! -e repacked.exe.tmp ] || fail "isutool pack wrote a file for a signed input"

wait $unsigned || { cat unsigned.log; fail "the unsigned installer did not complete"; }
wait $signed || { cat signed.log; fail "the signed installer did not complete"; }
wait $single || { cat single.log; fail "the signed single file did not complete"; }
wait $rollback || { cat rollback.log; fail "the installer with ~r=1 did not complete"; }

# The snapshot must hold the installation itself, not two empty lists.
dest='C:\Program Files\Vst\SignedDemo' common='C:\Program Files\Common Files\SignedDemo'
for expected in "exit code 0" "file $dest\readme.txt 16 bytes" "file $dest\notes.txt" \
    "value DisplayName type 1 = $entry" "value UninstallString type 1 = $common\Vazararo.exe" \
    "value InstallLocation type 1 = $dest" "value DisplayIcon type 1 = $common\Vazararo.exe" \
    "value EstimatedSize type 4 = 1" "value NoModify type 4 = 1" "value NoRepair type 4 = 1" \
    "value QuietUninstallString type 1 = \"$common\Vazararo.exe\" /S \"$entry\"" \
    "value DisplayVersion type 1 = 1.0" "value Publisher type 1 = Test Vendor" \
    "value URLInfoAbout type 1 = https://example.org/signed-demo" \
    "file $common\Vazararo.exe" "file $common\\$entry.uns" \
    "\\$entry\\Read Me.lnk -> $dest\readme.txt"; do
    grep -qF -- "$expected" unsigned.txt || fail "the unsigned installation has no line \"$expected\""
done
cmp -s unsigned.txt signed.txt || {
    diff unsigned.txt signed.txt | head -40
    fail "the signed installer installed something else than the unsigned one"
}

cmp -s unsigned.txt single.txt || {
    diff unsigned.txt single.txt | head -40
    fail "the signed single file installed something else than the installer beside its files"
}

# The plan against each installation, made after them so that no further
# Wine process slows the installs' start; isutool.exe writes CR LF.
# compare_plan <script> <installed folder> <snapshot> <tag>
compare_plan() {
script=$1 installed=$2 snap=$3 tag=$4
"$wine_run" "$isutool" plan "$scratch/$script" "$scratch/$installed" >$tag-plan.out 2>$tag-plan.err ||
    { cat $tag-plan.err; fail "$tag: isutool plan ended with $? for a script without errors"; }
tr -d '\r' <$tag-plan.out >$tag-plan.txt
grep '^skip \.\.* ' $tag-plan.txt && fail "$tag: the plan skips the folder's own entries"
{
    sed -n 's/^copy .* -> \(.*\) (\([0-9]*\) bytes; .*/file \1 \2 bytes/p' $tag-plan.txt
    sed -n 's/^uninstall log \(.*\) (\([0-9]*\) bytes, .*/file \1 \2 bytes/p' $tag-plan.txt
    sed -n 's/^install record \(.*\) (\([0-9]*\) bytes, .*/file \1 \2 bytes/p' $tag-plan.txt
} | sort -u >$tag-plan-files.txt
# The snapshot's own file lines end with their size; the install record's
# text, which the snapshot also holds, has "file" lines of its own, which end
# with a path.
grep -a '^file .* [0-9]* bytes$' $snap | sort -u >$tag-installed-files.txt
sed -n -e 's/^  \([A-Za-z0-9]*\) REG_SZ \(.*\)$/  value \1 type 1 = \2/p' \
    -e 's/^  \([A-Za-z0-9]*\) REG_DWORD \(.*\)$/  value \1 type 4 = \2/p' $tag-plan.txt | sort >$tag-plan-values.txt
grep -a '^  value ' $snap | sort >$tag-installed-values.txt
sed -n 's/^shortcut \(.*\) -> \(.*\)$/link \1 -> \2/p' $tag-plan.txt | sed 's/ arguments .*$//' | sort -u >$tag-plan-links.txt
grep -a '^link ' $snap | sort -u >$tag-installed-links.txt
# The log and the record: the plan's indented lines, each ended by CR LF
# again, against the bytes the snapshot holds after the file's "file" line.
for written in "uninstall log:uns" "install record:unr"; do
    title=${written%:*} ext=${written#*:}
    sed -n "/^$title /,\$p" $tag-plan.txt | sed -n '1d; /^  /!q; s/^  //p' | sed 's/$/\r/' >"$tag-plan.$ext"
    header=$(grep -a -m1 "^file .*\.$ext [0-9]* bytes\$" $snap)
    offset=$(grep -a -b -m1 "^file .*\.$ext [0-9]* bytes\$" $snap | cut -d: -f1)
    size=$(echo "$header" | sed 's/.* \([0-9]*\) bytes$/\1/')
    if [ -z "$header" ]; then
        fail "$tag: the installation wrote no $title"
        continue
    fi
    tail -c +$((offset + ${#header} + 2)) $snap | head -c "$size" >"$tag-installed.$ext"
    cmp -s "$tag-plan.$ext" "$tag-installed.$ext" || {
        diff "$tag-plan.$ext" "$tag-installed.$ext" | head -20
        fail "$tag: the plan's $title differs from the installed one"
    }
done
for part in files values links; do
    [ -s "$tag-plan-$part.txt" ] || fail "$tag: the plan lists no $part"
    cmp -s "$tag-plan-$part.txt" "$tag-installed-$part.txt" || {
        diff "$tag-plan-$part.txt" "$tag-installed-$part.txt" | head -20
        fail "$tag: the plan's $part differ from the installation's"
    }
done
}
compare_plan setup.isu unsigned unsigned.txt unsigned
compare_plan rollback.isu rollback rollback.txt rollback

[ "$failures" -eq 0 ] || exit 1
echo "signed and unsigned installers installed the same: $(wc -l <unsigned.txt) lines of snapshot"
