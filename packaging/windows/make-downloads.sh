#!/usr/bin/env bash
# Makes what a Windows user downloads, from a cross-built tavrilo.exe:
#   make-downloads.sh EXE ICON VERSION OUTDIR QT_LICENCE_FILE NOTICES_FILE
# writes into OUTDIR (created if needed; earlier downloads of any version there are replaced)
#   Tavrilo-VERSION-windows-x64.zip   tavrilo.exe, LICENSE.txt, Qt-LGPL-3.0.txt,
#                                     THIRD-PARTY-NOTICES.txt, 说明.txt
#   Tavrilo-VERSION-setup.exe         NSIS installer (64-bit, Simplified Chinese)
#   SHA256SUMS                        sha256sum lines for both
# EXE must be a 64-bit Windows GUI program; a stripped copy is packed, EXE is left as it is.
# ICON is the program's own .ico (the build makes it beside EXE), which the installer shows too,
# and from which the picture on its welcome and finish pages is made.
# VERSION is 1 to 4 dot-separated numbers. QT_LICENCE_FILE is the LGPL-3.0 text of the Qt that
# EXE links (the cross-built Qt's LICENSES/LGPL-3.0-only.txt). NOTICES_FILE names the
# third-party components linked into EXE (packaging/third_party.py writes it).
# The texts beside the program get Windows line ends; 说明.txt is UTF-8 with a byte-order mark.
# SOURCE_DATE_EPOCH, when set, fixes the time stamps in the zip and the installer.
# With TAVRILO_SIGN_PKCS12 and TAVRILO_SIGN_PASSWORD_FILE (sign-exe.sh), tavrilo.exe, the
# uninstaller and the installer are signed; with TAVRILO_GPG_KEY, SHA256SUMS gets SHA256SUMS.asc.
# TAVRILO_NSIS_SCRIPT names another installer script than tavrilo.nsi (the installer tests build
# an older release that way).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/lib.sh"

say() { echo "make-downloads: $*"; }
fail() { echo "make-downloads: $*" >&2; exit 1; }

(($# == 6)) || fail "usage: make-downloads.sh EXE ICON VERSION OUTDIR QT_LICENCE_FILE NOTICES_FILE"
exe=$1 icon=$2 version=$3 outdir=$4 qt_licence=$5 notices=$6
[[ -f $exe ]] || fail "no program at $exe"
[[ -f $icon && $(head -c 4 "$icon" | od -An -tx1 | tr -d ' ') == 00000100 ]] || fail "$icon is not an .ico file"
[[ $version =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || fail "version '$version' is not 1 to 4 dot-separated numbers"
[[ -f $qt_licence ]] || fail "no Qt licence text at $qt_licence"
[[ -s $notices ]] || fail "no third-party notices at $notices"
if ! grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$qt_licence" || ! grep -q 'Version 3' "$qt_licence"; then
  fail "$qt_licence is not the LGPL version 3 text"
fi

ensure_packages nsis python3 binutils-mingw-w64-x86-64

say "checking $exe"
headers=$(x86_64-w64-mingw32-objdump -p "$exe") || fail "$exe is not a Windows program"
grep -q '^Magic.*(PE32+)' <<<"$headers" || fail "$exe is not a 64-bit Windows program"
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "$exe is not a GUI program (it would open a console)"

signing=
if [[ -n ${TAVRILO_SIGN_PKCS12:-}${TAVRILO_SIGN_PASSWORD_FILE:-} ]]; then
  [[ -f ${TAVRILO_SIGN_PKCS12:-} && -f ${TAVRILO_SIGN_PASSWORD_FILE:-} ]] ||
    fail "TAVRILO_SIGN_PKCS12 and TAVRILO_SIGN_PASSWORD_FILE must both name files"
  ensure_packages osslsigncode
  signing=$here/sign-exe.sh
fi

zip_name=Tavrilo-$version-windows-x64.zip
setup_name=Tavrilo-$version-setup.exe
version4=$version
while [[ $version4 =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; do version4+=.0; done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/files" "$outdir"
outdir=$(cd "$outdir" && pwd)

say "stripping a copy of the program"
# strip stamps the PE header with the current time unless told a time: keep the program's own,
# so the same tavrilo.exe always gives the same downloads.
linked=$(sed -n 's/^Time\/Date[[:space:]]*//p' <<<"$headers")
SOURCE_DATE_EPOCH=$(date -d "$linked" +%s 2>/dev/null || echo 0) \
  x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/files/tavrilo.exe" "$exe"
if [[ -n $signing ]]; then
  say "signing tavrilo.exe with $TAVRILO_SIGN_PKCS12"
  bash "$signing" "$stage/files/tavrilo.exe" Tavrilo
else
  say "not signing: no code-signing certificate (TAVRILO_SIGN_PKCS12, TAVRILO_SIGN_PASSWORD_FILE)"
fi

say "writing the texts beside the program (Windows line ends)"
crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
crlf "$root/LICENSE" >"$stage/files/LICENSE.txt"
crlf "$qt_licence" >"$stage/files/Qt-LGPL-3.0.txt"
crlf "$notices" >"$stage/files/THIRD-PARTY-NOTICES.txt"
{ printf '\xef\xbb\xbf'; sed "s/@VERSION@/$version/g" "$here/说明.txt" | crlf /dev/stdin; } >"$stage/files/说明.txt"

rm -f "$outdir"/Tavrilo-*-windows-x64.zip "$outdir"/Tavrilo-*-setup.exe "$outdir/SHA256SUMS"*

say "making the installer's licence page and the picture of its welcome and finish pages"
# Two lines of Chinese on what the licence allows, above the GPL's English text.
{
  printf '\xef\xbb\xbf'
  crlf /dev/stdin <<'EOF'
Tavrilo 是自由软件：可自由运行、修改和分发，分发时须按同一许可证提供源代码。
本程序不提供任何担保。以下是 GNU 通用公共许可证第 3 版的英文原文，以原文为准。

EOF
  cat "$stage/files/LICENSE.txt"
} >"$stage/licence-page.txt"
python3 "$here/make-wizard-bitmap.py" "$icon" "$stage/wizard.bmp"

# The installer keeps the time of each file it holds, the picture of its pages too: give them
# all the one time the zip gives its entries.
epoch=${SOURCE_DATE_EPOCH:-$(date +%s)}
touch -d "@$epoch" "$stage/files"/* "$stage/wizard.bmp"

say "packing $zip_name"
python3 - "$outdir/$zip_name" "$stage/files" "$epoch" <<'EOF'
# Fixed order and time stamps; names are stored as UTF-8 with the zip's UTF-8 flag set, which
# Windows' own zip folders, 7-Zip and unzip all read.
import os, sys, time, zipfile
out, folder, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
stamp = time.gmtime(max(epoch, 315532800))[:6]
with zipfile.ZipFile(out, 'w') as z:
    for name in ['tavrilo.exe', 'LICENSE.txt', 'Qt-LGPL-3.0.txt', 'THIRD-PARTY-NOTICES.txt', '说明.txt']:
        info = zipfile.ZipInfo(name, stamp)
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(os.path.join(folder, name), 'rb') as f:
            z.writestr(info, f.read(), compresslevel=9)
EOF

say "building $setup_name with makensis"
sign_uninstaller=()
[[ -z $signing ]] || sign_uninstaller=(-DSIGN_UNINSTALLER="bash \"$signing\"")
# makensis crashes in a non-UTF-8 locale (LC_ALL=C): give it one.
LC_ALL=C.UTF-8 makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version4" \
  -DEXE="$stage/files/tavrilo.exe" -DLICENSE="$stage/files/LICENSE.txt" \
  -DQT_LICENSE="$stage/files/Qt-LGPL-3.0.txt" -DNOTICES="$stage/files/THIRD-PARTY-NOTICES.txt" -DICON="$icon" \
  -DWIZARD_BITMAP="$stage/wizard.bmp" -DLICENSE_PAGE="$stage/licence-page.txt" \
  -DOUTFILE="$outdir/$setup_name" "${sign_uninstaller[@]}" "${TAVRILO_NSIS_SCRIPT:-$here/tavrilo.nsi}"
if [[ -n $signing ]]; then
  say "signing $setup_name"
  bash "$signing" "$outdir/$setup_name" "Tavrilo setup"
fi
x86_64-w64-mingw32-objdump -f "$outdir/$setup_name" | grep -q 'file format pei-x86-64' ||
  fail "$setup_name is not a 64-bit Windows program"

say "writing SHA256SUMS"
(cd "$outdir" && sha256sum "$zip_name" "$setup_name" >SHA256SUMS)
sign_checksums "$outdir/SHA256SUMS"

size() { stat -c %s "$1"; }
say "sizes: tavrilo.exe $(size "$stage/files/tavrilo.exe") bytes (stripped)," \
  "$zip_name $(size "$outdir/$zip_name") bytes, $setup_name $(size "$outdir/$setup_name") bytes"
say "done: $outdir"
