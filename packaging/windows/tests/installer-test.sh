#!/usr/bin/env bash
# Checks the Windows downloads that make-downloads.sh wrote, the installer by running it under Wine:
#   installer-test.sh DOWNLOADS_DIR VERSION EXE
# EXE is the program the downloads were made from: they must hold it (stripped). Its icon,
# tavrilo.ico beside it, goes into the older release that the upgrade is tried from.
# The zip and its texts, then, in a Wine prefix of its own (kept in the cache folder;
# TAVRILO_INSTALLER_TEST_PREFIX overrides it): refusal on Windows 7 and 8.1, silent install,
# silent uninstall, install over an older version, install into another folder, and install and
# uninstall refused while the installed program runs.
# Prints each check; exits non-zero on the first failure.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/wine-lib.sh"

fail() { echo "installer-test: FAIL: $*" >&2; exit 1; }
check() { echo "installer-test: $*"; }

(($# == 3)) || fail "usage: installer-test.sh DOWNLOADS_DIR VERSION EXE"
downloads=$(cd "$1" && pwd) version=$2 exe=$3
zip=$downloads/Tavrilo-$version-windows-x64.zip
setup=$downloads/Tavrilo-$version-setup.exe
[[ -f $zip && -f $setup && -f $downloads/SHA256SUMS ]] || fail "$downloads lacks the zip, the installer or SHA256SUMS"
started=$(date +%s)

ensure_packages wine wine64 nsis python3 binutils-mingw-w64-x86-64 coreutils xvfb procps

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

check "SHA256SUMS names both downloads and matches them"
diff <(awk '{ print $2 }' "$downloads/SHA256SUMS" | sort) \
  <(printf '%s\n' "${zip##*/}" "${setup##*/}" | sort) >/dev/null || fail "SHA256SUMS does not list exactly the zip and the installer"
(cd "$downloads" && sha256sum --quiet -c SHA256SUMS) || fail "a download does not match SHA256SUMS"

check "the zip holds exactly tavrilo.exe, LICENSE.txt, Qt-LGPL-3.0.txt, THIRD-PARTY-NOTICES.txt and 说明.txt, readable on Windows"
python3 - "$zip" "$work/zip" <<'EOF' || fail "the zip's contents are wrong (above)"
import sys, zipfile
path, out = sys.argv[1], sys.argv[2]
errors = []
with zipfile.ZipFile(path) as z:
    names = sorted(i.filename for i in z.infolist())
    if names != sorted(['tavrilo.exe', 'LICENSE.txt', 'Qt-LGPL-3.0.txt', 'THIRD-PARTY-NOTICES.txt', '说明.txt']):
        errors.append(f'the zip holds {names}')
    for info in z.infolist():
        if not info.filename.isascii() and not info.flag_bits & 0x800:
            errors.append(f'{info.filename}: name not marked UTF-8; Windows would show it garbled')
    bad = z.testzip()
    if bad:
        errors.append(f'{bad} is damaged')
    z.extractall(out)
if not errors:
    notes = open(f'{out}/说明.txt', 'rb').read()
    if not notes.startswith(b'\xef\xbb\xbf'):
        errors.append('说明.txt has no UTF-8 byte-order mark; Notepad on Windows 10 would not show its Chinese')
    text = notes.decode('utf-8-sig')
    for needed in ['64 位 Windows 10 或 Windows 11', '不写入任何文件', 'GPL-3.0-or-later', 'LGPL-3.0']:
        if needed not in text:
            errors.append(f'说明.txt does not say "{needed}"')
    if '@' in text:
        errors.append('说明.txt holds an unreplaced @...@ field')
    licences = {'LICENSE.txt': b'GNU GENERAL PUBLIC LICENSE', 'Qt-LGPL-3.0.txt': b'GNU LESSER GENERAL PUBLIC LICENSE'}
    for name, title in licences.items():
        data = open(f'{out}/{name}', 'rb').read()
        if title not in data or b'Version 3, 29 June 2007' not in data:
            errors.append(f'{name} is not the version 3 text of the {title.decode()}')
    for name in ['说明.txt', 'THIRD-PARTY-NOTICES.txt', *licences]:
        data = open(f'{out}/{name}', 'rb').read()
        if data.count(b'\n') != data.count(b'\r\n'):
            errors.append(f'{name} has lines without Windows line ends')
for e in errors:
    print('installer-test:', e, file=sys.stderr)
sys.exit(1 if errors else 0)
EOF

check "tavrilo.exe is a 64-bit GUI program"
headers=$(x86_64-w64-mingw32-objdump -p "$work/zip/tavrilo.exe")
grep -q '^Magic.*(PE32+)' <<<"$headers" || fail "tavrilo.exe is not a 64-bit Windows program"
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "tavrilo.exe is not a GUI program"
check "the zip's tavrilo.exe is $exe, stripped"
# Stripping again with a fixed time stamp makes both sides byte-comparable.
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip --strip-unneeded -o "$work/given.exe" "$exe"
SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip --strip-unneeded -o "$work/zipped.exe" "$work/zip/tavrilo.exe"
cmp -s "$work/given.exe" "$work/zipped.exe" || fail "the zip's tavrilo.exe is not made from $exe"
check "the installer is a 64-bit Windows program (a 32-bit one would do nothing under Debian's Wine yet exit 0)"
x86_64-w64-mingw32-objdump -f "$setup" | grep -q 'file format pei-x86-64' || fail "${setup##*/} is not a 64-bit Windows program"

prefix=${TAVRILO_INSTALLER_TEST_PREFIX:-$(tavrilo_cache_dir)/wine-installer-test}
check "Wine prefix $prefix"
mkdir -p "$(dirname "$prefix")"
# One run at a time in this prefix: two installers at once would see each other's files.
exec 9>"$prefix.lock"
flock 9
wine_use_prefix "$prefix"
wine_prefix_init

system32=$prefix/drive_c/windows/system32
check "tavrilo.exe needs no DLL beside it: every DLL it imports is part of Windows"
for dll in $(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers"); do
  [[ $dll != *qt6* && $dll != libstdc++* && $dll != libgcc* && $dll != libwinpthread* ]] ||
    fail "tavrilo.exe imports $dll, which is not linked in"
  # api-ms-win-* names are API sets, which the Windows 8+ loader maps to its own DLLs; Wine has no
  # files for them either.
  [[ $dll == api-ms-win-* || -n $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] ||
    fail "tavrilo.exe imports $dll, which Windows does not have"
done

programs=$prefix/drive_c/Program\ Files
install_dir="$programs/Tavrilo"
shortcut=$prefix/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tavrilo.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrilo'
files=(LICENSE.txt Qt-LGPL-3.0.txt THIRD-PARTY-NOTICES.txt tavrilo.exe uninstall.exe)

# wine_quietly PROGRAM ARGS...: wine_start without the program's standard error, but with the
# line that says Wine had to start it once more. The errors go through a file: a pipe would be
# held open by the wineserver, which lingers for seconds after the program ends.
wine_quietly() {
  local errors status=0
  errors=$(mktemp)
  wine_start "$@" 2>"$errors" || status=$?
  grep '^wine-start:' "$errors" >&2 || true
  rm -f "$errors"
  return "$status"
}

# run_wine PROGRAM ARGS...: runs a Windows program and waits for every process it started
# (the uninstaller finishes in a copy of itself); prints the first process's exit code.
run_wine() {
  local rc=0
  wine_quietly "$@" >/dev/null || rc=$?
  wineserver -w
  echo "$rc"
}

# read_uninstall_key: loads the uninstall key's values (64-bit view) for reg_value; one Wine
# start instead of one per value.
uninstall_values=
read_uninstall_key() {
  uninstall_values=$(wine_quietly reg query "$key" /reg:64 | tr -d '\r') || uninstall_values=
}

# reg_value NAME: the data of value NAME in what read_uninstall_key loaded; fails when it is missing.
reg_value() {
  awk -v name="$1" '$1 == name && $2 ~ /^REG_/ { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; found = 1 }
                    END { exit !found }' <<<"$uninstall_values"
}

# tavrilo_entries: the uninstall entries whose DisplayName is Tavrilo, one key a line.
tavrilo_entries() {
  wine_quietly reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 | tr -d '\r' |
    awk '/^HKEY/ { k = $0 } $1 == "DisplayName" && $2 == "REG_SZ" { sub(/^ *[^ ]+ +[^ ]+ +/, ""); if ($0 == "Tavrilo") print k }'
  return 0
}

# remove_leftovers: a run that failed half-way must not decide the next one.
remove_leftovers() {
  wine_quietly reg delete "$key" /f /reg:64 >/dev/null || true
  wineserver -w
  rm -rf "$install_dir" "$prefix/drive_c/Tavrilo" "$shortcut"
}

# expect_nothing_installed WHY: no files, folder, shortcut or uninstall entry.
expect_nothing_installed() {
  [[ ! -e $install_dir ]] || fail "$1: $install_dir is left: $(ls -A "$install_dir" | tr '\n' ' ')"
  [[ ! -e $shortcut ]] || fail "$1: the Start-menu shortcut is left"
  local entries
  entries=$(tavrilo_entries)
  [[ -z $entries ]] || fail "$1: an uninstall entry is left: $entries"
}

# expect_installed DIR VERSION: exactly the program's files in DIR, the shortcut to the program
# there, and one uninstall entry with every value Add/Remove Programs shows, for VERSION.
expect_installed() {
  local dir=$1 want=$2 windir name value
  windir=$(winepath -w "$dir")
  diff <(printf '%s\n' "${files[@]}") <(ls -A "$dir" 2>/dev/null | sort) >/dev/null ||
    fail "$windir holds [$(ls -A "$dir" 2>/dev/null | tr '\n' ' ')], not [${files[*]}]"
  for name in tavrilo.exe LICENSE.txt Qt-LGPL-3.0.txt THIRD-PARTY-NOTICES.txt; do
    cmp -s "$dir/$name" "$work/zip/$name" || fail "the installed $name differs from the one in the zip"
  done
  [[ -f $shortcut ]] || fail "no Start-menu shortcut Tavrilo.lnk"
  python3 - "$shortcut" "$windir\\tavrilo.exe" <<'EOF' || fail "the Start-menu shortcut is wrong (above)"
import sys
data, target = open(sys.argv[1], 'rb').read(), sys.argv[2]
ok = target.encode('utf-16-le') in data or target.encode('ascii') in data
if not ok: print(f'installer-test: the shortcut does not start {target}', file=sys.stderr)
if '随机抽号'.encode('utf-16-le') not in data:
    ok = False
    print('installer-test: the shortcut\'s description is not 随机抽号', file=sys.stderr)
sys.exit(0 if ok else 1)
EOF
  local entries
  entries=$(tavrilo_entries)
  [[ $entries == "${key/HKLM/HKEY_LOCAL_MACHINE}" ]] || fail "expected one uninstall entry, $key; found: ${entries//$'\n'/ }"
  read_uninstall_key
  for name in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString QuietUninstallString; do
    value=$(reg_value "$name") || fail "the uninstall key lacks $name"
    [[ -n $value ]] || fail "the uninstall key's $name is empty"
  done
  [[ $(reg_value DisplayName) == Tavrilo ]] || fail "DisplayName is $(reg_value DisplayName)"
  [[ $(reg_value DisplayVersion) == "$want" ]] || fail "DisplayVersion is $(reg_value DisplayVersion), not $want"
  [[ $(reg_value DisplayIcon) == "\"$windir\\tavrilo.exe\",0" ]] || fail "DisplayIcon is $(reg_value DisplayIcon)"
  [[ $(reg_value UninstallString) == "\"$windir\\uninstall.exe\"" ]] || fail "UninstallString is $(reg_value UninstallString)"
  [[ $(reg_value QuietUninstallString) == "\"$windir\\uninstall.exe\" /S" ]] ||
    fail "QuietUninstallString is $(reg_value QuietUninstallString)"
  local kib=$(( $(reg_value EstimatedSize) )) actual
  actual=$(du -sk --apparent-size "$dir" | cut -f1)
  ((kib > 0 && kib * 2 >= actual && kib <= actual * 2)) || fail "EstimatedSize is $kib KiB for $actual KiB of files"
}

# uninstall_quietly: runs the uninstall command Windows would run for a quiet removal.
uninstall_quietly() {
  local command rc
  read_uninstall_key
  command=$(reg_value QuietUninstallString) || fail "no QuietUninstallString to uninstall with"
  [[ $command =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not \"program\" arguments: $command"
  local program=${BASH_REMATCH[1]} arguments
  read -ra arguments <<<"${BASH_REMATCH[2]}"
  rc=$(run_wine "$program" "${arguments[@]}")
  [[ $rc == 0 ]] || fail "the silent uninstall exited with $rc"
}

# start_installed [EXE]: starts the installed tavrilo.exe (or EXE) on the private screen and
# returns once its process runs in this prefix and has had a moment to mark itself as running.
start_installed() {
  # Mesa would otherwise keep a shader cache in the home folder.
  (DISPLAY=$screen MESA_SHADER_CACHE_DISABLE=true wine "${1:-$install_dir/tavrilo.exe}" >/dev/null 2>&1 &)
  local waited
  for ((waited = 0; waited < 300; waited++)); do
    tavrilo_runs && { sleep 2; return 0; }
    sleep 0.2
  done
  fail "the installed tavrilo.exe did not start"
}

# prefix_runs PATTERN: whether a Windows process of this prefix runs whose command line matches
# PATTERN (an extended regular expression).
prefix_runs() {
  local pid
  for pid in $(pgrep -f -- "$1"); do
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == */wine64* ]] || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && return 0
  done
  return 1
}

tavrilo_runs() { prefix_runs 'tavrilo\.exe'; }

# run_wine_beside_tavrilo PROGRAM ARGS...: run_wine while Tavrilo runs, which wineserver -w would
# wait for: waits instead until no installer or uninstaller (or its copy, ~nsu*.tmp) is left.
run_wine_beside_tavrilo() {
  local rc=0 waited
  wine_quietly "$@" >/dev/null || rc=$?
  for ((waited = 0; waited < 600; waited++)); do
    prefix_runs 'setup\.exe|uninstall\.exe|~nsu' || break
    sleep 0.2
  done
  ((waited < 600)) || fail "an installer or uninstaller still runs after two minutes"
  echo "$rc"
}

# build_variant FOLDER PROGRAM VERSION [SCRIPT]: downloads made into FOLDER/downloads from
# another release's program and version, with the installer script FOLDER/tavrilo.nsi (or
# SCRIPT), and this release's icon and texts.
build_variant() {
  TAVRILO_NSIS_SCRIPT=${4:-$1/tavrilo.nsi} "$root/packaging/windows/make-downloads.sh" \
    "$2" "$(dirname "$exe")/tavrilo.ico" "$3" "$1/downloads" \
    "$work/zip/Qt-LGPL-3.0.txt" "$work/zip/THIRD-PARTY-NOTICES.txt" >/dev/null
}

# close_installed: ends every program of the prefix, the running Tavrilo among them.
close_installed() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  ! tavrilo_runs || fail "tavrilo.exe still runs"
}

# A private screen for the installed program that the installer and uninstaller must wait for.
Xvfb -displayfd 8 -nolisten tcp -screen 0 800x600x24 8>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for ((waited = 0; waited < 100; waited++)); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
screen=:$(head -n 1 "$work/display")
[[ $screen != : ]] || fail "Xvfb did not start"

remove_leftovers

for old_windows in win7 win81; do
  check "on $old_windows the silent install refuses with exit code 2 and installs nothing"
  wine_set_windows_version "$old_windows"
  rc=$(run_wine "$setup" /S)
  wine_set_windows_version win10
  [[ $rc == 2 ]] || fail "on $old_windows the installer exited with $rc, not 2"
  expect_nothing_installed "after the refused install on $old_windows"
done

check "silent install: files, Start-menu shortcut, uninstall entry"
rc=$(run_wine "$setup" /S)
[[ $rc == 0 ]] || fail "the silent install exited with $rc"
expect_installed "$install_dir" "$version"

check "a copy running from another folder shows only by its mutex: the silent install and uninstall exit with 4"
mkdir -p "$work/elsewhere"
cp "$work/zip/tavrilo.exe" "$work/elsewhere/tavrilo.exe"
start_installed "$work/elsewhere/tavrilo.exe"
rc=$(run_wine_beside_tavrilo "$setup" /S)
[[ $rc == 4 ]] || fail "the install beside a copy running from another folder exited with $rc, not 4"
expect_installed "$install_dir" "$version"
# _?= must be the last argument, unquoted: Wine quotes an argument with a space, so the folder
# goes by its short name.
in_place="_?=$(winepath -s "$(winepath -w "$install_dir")")"
[[ $in_place != *' '* ]] || fail "no short name without spaces for $install_dir: $in_place"
rc=$(run_wine_beside_tavrilo "$install_dir/uninstall.exe" /S "$in_place")
[[ $rc == 4 ]] || fail "the uninstall beside a copy running from another folder exited with $rc, not 4"
expect_installed "$install_dir" "$version"
close_installed

check "with Tavrilo running, the silent uninstall exits with 4 and removes nothing, in place (_?=) or not"
start_installed
rc=$(run_wine_beside_tavrilo "$install_dir/uninstall.exe" /S "$in_place")
[[ $rc == 4 ]] || fail "the silent uninstall beside a running Tavrilo exited with $rc, not 4"
expect_installed "$install_dir" "$version"
# As Windows runs it: the first process hands over to a copy of itself and returns 0 at once.
read_uninstall_key
rc=$(run_wine_beside_tavrilo "$install_dir/uninstall.exe" /S)
[[ $rc == 0 ]] || fail "the silent uninstall without _?= exited with $rc"
expect_installed "$install_dir" "$version"
tavrilo_runs || fail "Tavrilo ended during the refused uninstall"
close_installed

check "silent uninstall, once Tavrilo is closed, leaves nothing behind"
uninstall_quietly
expect_nothing_installed "after the silent uninstall"

check "installing over an older version replaces it: one entry, the new version, none of the old files"
# The older release had one more file; the newer one must not leave it behind.
old_version=0.0.1
mkdir -p "$work/old"
sed -e 's|^\( *\)File "/oname=Qt-LGPL-3.0.txt" "${QT_LICENSE}"$|&\n\1File "/oname=old-release-notes.txt" "${LICENSE}"|' \
    -e 's|^\( *\)Delete "$INSTDIR\\Qt-LGPL-3.0.txt"$|&\n\1Delete "$INSTDIR\\old-release-notes.txt"|' \
    "$root/packaging/windows/tavrilo.nsi" >"$work/old/tavrilo.nsi"
[[ $(grep -c 'old-release-notes' "$work/old/tavrilo.nsi") == 2 ]] || fail "could not derive the older release's installer script"
build_variant "$work/old" "$work/zip/tavrilo.exe" "$old_version"
rc=$(run_wine "$work/old/downloads/Tavrilo-$old_version-setup.exe" /S)
read_uninstall_key
[[ $rc == 0 && -f $install_dir/old-release-notes.txt && $(reg_value DisplayVersion) == "$old_version" ]] ||
  fail "the older version did not install (exit code $rc)"
check "with the older version running, the silent install exits with 4 and changes nothing"
start_installed
rc=$(run_wine_beside_tavrilo "$setup" /S)
[[ $rc == 4 ]] || fail "the install over a running Tavrilo exited with $rc, not 4"
read_uninstall_key
[[ -f $install_dir/old-release-notes.txt && $(reg_value DisplayVersion) == "$old_version" ]] ||
  fail "the refused install changed the installed $old_version"
old_files=("${files[@]}")
files=(LICENSE.txt Qt-LGPL-3.0.txt THIRD-PARTY-NOTICES.txt old-release-notes.txt tavrilo.exe uninstall.exe)
expect_installed "$install_dir" "$old_version"
files=("${old_files[@]}")
close_installed

check "the install over $old_version, once it is closed, replaces it"
rc=$(run_wine "$setup" /S)
[[ $rc == 0 ]] || fail "the install over $old_version exited with $rc"
expect_installed "$install_dir" "$version"
uninstall_quietly
expect_nothing_installed "after uninstalling the updated version"

check "a running copy of a release without the mutex is found by its file: the silent install exits with 4"
# Wine's notepad stands in for such a release's tavrilo.exe: a GUI program that holds no mutex.
mkdir -p "$work/unmarked"
notepad=$(find /usr/lib/x86_64-linux-gnu/wine /usr/lib/wine -path '*x86_64-windows/notepad.exe' -print -quit 2>/dev/null)
[[ -n $notepad ]] || fail "Wine's notepad.exe for 64-bit Windows is missing"
build_variant "$work/unmarked" "$notepad" "$old_version" "$work/old/tavrilo.nsi"
rc=$(run_wine "$work/unmarked/downloads/Tavrilo-$old_version-setup.exe" /S)
[[ $rc == 0 ]] || fail "the release without the mutex did not install (exit code $rc)"
start_installed
rc=$(run_wine_beside_tavrilo "$setup" /S)
[[ $rc == 4 ]] || fail "the install over a running release without the mutex exited with $rc, not 4"
read_uninstall_key
[[ -f $install_dir/old-release-notes.txt && $(reg_value DisplayVersion) == "$old_version" && -f $shortcut ]] ||
  fail "the refused install changed the installed $old_version"
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("tavrilo.exe"))' \
  "$work/unmarked/downloads/Tavrilo-$old_version-windows-x64.zip" >"$work/unmarked/tavrilo.exe"
cmp -s "$install_dir/tavrilo.exe" "$work/unmarked/tavrilo.exe" || fail "the refused install replaced the running program"
close_installed
rc=$(run_wine "$setup" /S)
[[ $rc == 0 ]] || fail "the install over the closed release without the mutex exited with $rc"
expect_installed "$install_dir" "$version"
uninstall_quietly
expect_nothing_installed "after uninstalling the version installed over the release without the mutex"

check "an uninstaller that missed the running Tavrilo (started after its check) still removes nothing"
# The same installer, but its uninstaller does not look for the running program, as when
# Tavrilo starts between that check and the removal: Windows keeps the running file, and the
# uninstaller must stop before it has removed anything else.
mkdir -p "$work/unchecked"
sed '/^Function un.onInit/,/^FunctionEnd/{/RequireTavriloClosed/d}' "$root/packaging/windows/tavrilo.nsi" \
  >"$work/unchecked/tavrilo.nsi"
(($(grep -c RequireTavriloClosed "$work/unchecked/tavrilo.nsi") == $(grep -c RequireTavriloClosed \
  "$root/packaging/windows/tavrilo.nsi") - 1)) || fail "could not derive the unchecked uninstaller's script"
build_variant "$work/unchecked" "$work/zip/tavrilo.exe" "$version"
rc=$(run_wine "$work/unchecked/downloads/Tavrilo-$version-setup.exe" /S)
[[ $rc == 0 ]] || fail "the installer with the unchecked uninstaller exited with $rc"
start_installed
rc=$(run_wine_beside_tavrilo "$install_dir/uninstall.exe" /S "$in_place")
[[ $rc == 4 ]] || fail "the unchecked uninstall beside a running Tavrilo exited with $rc, not 4"
expect_installed "$install_dir" "$version"
close_installed
uninstall_quietly
expect_nothing_installed "after the unchecked uninstall with Tavrilo closed"

check "silent install into another folder (/D=C:\\Tavrilo), and its uninstall"
rc=$(run_wine "$setup" /S '/D=C:\Tavrilo')
[[ $rc == 0 ]] || fail "the silent install into C:\\Tavrilo exited with $rc"
[[ ! -e $install_dir ]] || fail "the install into C:\\Tavrilo also wrote to Program Files"
expect_installed "$prefix/drive_c/Tavrilo" "$version"
uninstall_quietly
[[ ! -e $prefix/drive_c/Tavrilo ]] || fail "C:\\Tavrilo is left after the uninstall"
expect_nothing_installed "after uninstalling from C:\\Tavrilo"

check "passed in $(($(date +%s) - started)) s"
