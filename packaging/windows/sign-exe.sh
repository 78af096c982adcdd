#!/usr/bin/env bash
# Signs a Windows program in place with SHA-256 Authenticode (osslsigncode):
#   sign-exe.sh FILE DESCRIPTION
# with the PKCS#12 code-signing certificate named by TAVRILO_SIGN_PKCS12, whose password is the
# first line of the file named by TAVRILO_SIGN_PASSWORD_FILE. With TAVRILO_SIGN_TIMESTAMP_URL
# an RFC 3161 time-stamp server countersigns; without it the signing time is SOURCE_DATE_EPOCH,
# so that the same program and certificate give the same signed bytes.
# The installer script calls it for the uninstaller that it writes.
set -euo pipefail
file=$1 description=$2
fail() { echo "sign-exe: $*" >&2; exit 1; }
[[ -f ${TAVRILO_SIGN_PKCS12:-} ]] || fail "TAVRILO_SIGN_PKCS12 names no file"
[[ -f ${TAVRILO_SIGN_PASSWORD_FILE:-} ]] || fail "TAVRILO_SIGN_PASSWORD_FILE names no file"
when=()
if [[ -n ${TAVRILO_SIGN_TIMESTAMP_URL:-} ]]; then
  when=(-ts "$TAVRILO_SIGN_TIMESTAMP_URL")
elif [[ -n ${SOURCE_DATE_EPOCH:-} ]]; then
  when=(-time "$SOURCE_DATE_EPOCH")
fi
# osslsigncode writes a new file only.
signed=$(mktemp -u "$file.XXXXXX")
trap 'rm -f "$signed"' EXIT
osslsigncode sign -pkcs12 "$TAVRILO_SIGN_PKCS12" -readpass "$TAVRILO_SIGN_PASSWORD_FILE" -h sha256 \
  -n "$description" "${when[@]}" -in "$file" -out "$signed" >/dev/null ||
  fail "osslsigncode could not sign $file"
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
