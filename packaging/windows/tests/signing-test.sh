#!/usr/bin/env bash
# Signed downloads, with a throwaway certificate authority, code-signing certificate and
# OpenPGP key made here and removed afterwards:
#   signing-test.sh EXE VERSION QT_LICENCE_FILE NOTICES_FILE
# makes the downloads from EXE with the keys, then checks: osslsigncode verifies tavrilo.exe
# (from the zip), the installer and the uninstaller it writes against the test authority; a
# flipped byte makes verification fail; the signed installer installs under Wine and the
# installed program starts; gpg verifies SHA256SUMS.asc, and not a changed SHA256SUMS.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/wine-lib.sh"
fail() { echo "signing-test: FAIL: $*" >&2; exit 1; }
check() { echo "signing-test: $*"; }

(($# == 4)) || fail "usage: signing-test.sh EXE VERSION QT_LICENCE_FILE NOTICES_FILE"
exe=$1 version=$2 qt_licence=$3 notices=$4
ensure_packages osslsigncode openssl gnupg wine wine64 xvfb xauth unzip
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
started=$(date +%s)

check "a throwaway certificate authority, code-signing certificate and OpenPGP key"
keys=$work/keys
mkdir -p "$keys"
(
  cd "$keys"
  openssl req -x509 -newkey rsa:3072 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj '/CN=Tavrilo Test CA' -addext 'basicConstraints=critical,CA:true' \
    -addext 'keyUsage=critical,keyCertSign,cRLSign'
  openssl req -newkey rsa:3072 -nodes -keyout signer.key -out signer.csr -subj '/CN=Tavrilo Test Signer'
  printf '%s\n' 'basicConstraints=CA:false' 'keyUsage=critical,digitalSignature' \
    'extendedKeyUsage=codeSigning' >signer.ext
  openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile signer.ext -out signer.pem
  echo 'throwaway password' >password
  openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout file:password \
    -out signer.p12
) >/dev/null 2>&1 || fail "openssl could not make the test certificates"
export GNUPGHOME=$keys/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Tavrilo Test <test@example.org>' ed25519 sign 1d >/dev/null 2>&1
fingerprint=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
[[ -n $fingerprint ]] || fail "gpg made no key"

check "signed downloads"
# Signed now: the certificate is younger than the last commit, whose time signing would take.
TAVRILO_SIGN_PKCS12=$keys/signer.p12 TAVRILO_SIGN_PASSWORD_FILE=$keys/password TAVRILO_GPG_KEY=$fingerprint \
  SOURCE_DATE_EPOCH=$(date +%s) \
  bash "$root/packaging/windows/make-downloads.sh" "$exe" "$(dirname "$exe")/tavrilo.ico" "$version" \
  "$work/downloads" "$qt_licence" "$notices" >"$work/make-downloads.log" 2>&1 ||
  { cat "$work/make-downloads.log" >&2; fail "make-downloads.sh failed with the test keys"; }
setup=$work/downloads/Tavrilo-$version-setup.exe
unzip -q "$work/downloads/Tavrilo-$version-windows-x64.zip" tavrilo.exe -d "$work/zip"

verify() {
  osslsigncode verify -CAfile "$keys/ca.pem" -in "$1" >"$work/verify.log" 2>&1
}
check "osslsigncode verifies tavrilo.exe and the installer against the test authority"
for program in "$work/zip/tavrilo.exe" "$setup"; do
  verify "$program" || { cat "$work/verify.log" >&2; fail "${program##*/} does not verify"; }
  grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" || fail "${program##*/} is not signed with SHA-256"
  grep -q 'Tavrilo Test Signer' "$work/verify.log" || fail "${program##*/} is not signed by the test certificate"
done

check "a flipped byte makes verification fail"
for program in "$work/zip/tavrilo.exe" "$setup"; do
  cp "$program" "$work/flipped.exe"
  size=$(stat -c %s "$work/flipped.exe")
  offset=$((size / 2))
  python3 - "$work/flipped.exe" "$offset" <<'EOF'
import sys
with open(sys.argv[1], 'r+b') as f:
    f.seek(int(sys.argv[2]))
    byte = f.read(1)[0]
    f.seek(int(sys.argv[2]))
    f.write(bytes([byte ^ 0x01]))
EOF
  ! verify "$work/flipped.exe" || fail "${program##*/} with a flipped byte still verifies"
done

check "the signed installer installs under Wine; its uninstaller is signed; the program starts"
wine_use_prefix "$work/wine"
cp -a "$(wine_prefix_template)" "$WINEPREFIX"
wine_start "$setup" /S >/dev/null 2>&1 || fail "the signed installer failed"
wineserver -w
installed=$WINEPREFIX/drive_c/Program\ Files/Tavrilo
[[ -f $installed/tavrilo.exe && -f $installed/uninstall.exe ]] || fail "the signed installer installed nothing"
cmp -s "$installed/tavrilo.exe" "$work/zip/tavrilo.exe" || fail "the installed tavrilo.exe is not the signed one"
verify "$installed/uninstall.exe" || { cat "$work/verify.log" >&2; fail "the uninstaller does not verify"; }
# A program that starts keeps running until timeout ends it (status 124).
rc=0
xvfb-run --auto-servernum timeout 20 wine "$installed/tavrilo.exe" >/dev/null 2>&1 || rc=$?
[[ $rc == 124 ]] || fail "the installed signed program ended with status $rc instead of running"

check "gpg verifies SHA256SUMS.asc, and not a changed SHA256SUMS"
sums=$work/downloads/SHA256SUMS
[[ -f $sums.asc ]] || fail "no SHA256SUMS.asc"
gpg --batch --quiet --verify "$sums.asc" "$sums" 2>/dev/null || fail "SHA256SUMS.asc does not verify"
sed 's/^./0/' "$sums" >"$work/SHA256SUMS.changed"
! gpg --batch --quiet --verify "$sums.asc" "$work/SHA256SUMS.changed" 2>/dev/null ||
  fail "SHA256SUMS.asc verifies a changed SHA256SUMS"

check "passed in $(($(date +%s) - started)) s"
