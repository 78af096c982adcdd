#!/usr/bin/env bash
# The packaged binary is hardened as Debian's own programs are:
#   check-deb-hardening.sh DEB_DIR COMPILE_COMMANDS
# hardening-check must find PIE, the stack protector, full RELRO and immediate binding in the
# binary. What it cannot see in this program is checked in the compile commands instead: the
# program has no C library call whose buffer size the compiler knows (so no fortified call
# can appear), no stack frame large enough for stack clash probes, and Debian 12's C library
# start files carry no control-flow marks (so the linker drops the program's). Every compile
# of the project must still ask for all three.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/deb-lib.sh"
deb=$(find_deb "$1")
commands=$2
fail() { echo "check-deb-hardening: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"

report=$(hardening-check "$tmp/usr/bin/tavrilo" 2>&1 || true)
echo "$report"
for line in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $line: yes" <<<"$report" || fail "hardening-check does not say yes to: $line"
done

python3 - "$commands" <<'PY' || fail "a compile lacks a hardening flag (above)"
import json, sys
wanted = ['-fstack-protector-strong', '-D_FORTIFY_SOURCE=2', '-fstack-clash-protection', '-fcf-protection']
missing = 0
entries = [e for e in json.load(open(sys.argv[1])) if '/_deps/' not in e['file']]
for e in entries:
    args = e.get('command', ' '.join(e.get('arguments', []))).split()
    lacks = [w for w in wanted if w not in args]
    if lacks:
        missing += 1
        print(f'{e["file"]}: lacks {" ".join(lacks)}', file=sys.stderr)
print(f'check-deb-hardening: {len(entries) - missing} of {len(entries)} compiles have every hardening flag')
sys.exit(1 if missing or not entries else 0)
PY
