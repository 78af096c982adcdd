#!/usr/bin/env bash
# The packaged binary is hardened as Debian's own programs are:
#   check-deb-hardening.sh DEB_DIR COMPILE_COMMANDS BUILT_BINARY
# hardening-check must find PIE, the stack protector, full RELRO and immediate binding in the
# packaged binary, and every compile of the project must ask for all the protection flags.
# The tool's other three lines are judged here from what decides them:
# - Fortify: the tool says no when it finds memcpy and the like but no checked call. Each such
#   call in the built binary (BUILT_BINARY, with its debug information) must come from the
#   C++ library's or Qt's inline code, where no object size is known; a call that Tavrilo's
#   own code makes would fail the check.
# - Control flow: every object of the project carries the IBT and SHSTK marks. The linker
#   keeps them only if every start file of the C library has them too; when they do, the
#   tool must say yes.
# - Stack clash: the probes appear only in a frame larger than a page, which the program has
#   none of, so only the compile flag is checked.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/deb-lib.sh"
deb=$(find_deb "$1")
commands=$2
built=$3
fail() { echo "check-deb-hardening: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"

report=$(hardening-check --verbose "$tmp/usr/bin/tavrilo" 2>&1 || true)
echo "$report"
for line in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $line: yes" <<<"$report" || fail "hardening-check does not say yes to: $line"
done

# Every compile of the project asks for the flags; its objects are listed for the control-flow check.
python3 - "$commands" "$tmp/objects" <<'PY' || fail "a compile lacks a hardening flag (above)"
import json, os, shlex, sys
wanted = ['-fstack-protector-strong', '-D_FORTIFY_SOURCE=2', '-fstack-clash-protection', '-fcf-protection']
missing = 0
entries = [e for e in json.load(open(sys.argv[1])) if '/_deps/' not in e['file']]
with open(sys.argv[2], 'w') as objects:
    for e in entries:
        args = shlex.split(e['command']) if 'command' in e else e['arguments']
        print(os.path.join(e['directory'], args[args.index('-o') + 1]), file=objects)
        lacks = [w for w in wanted if w not in args]
        if lacks:
            missing += 1
            print(f'{e["file"]}: lacks {" ".join(lacks)}', file=sys.stderr)
print(f'check-deb-hardening: {len(entries) - missing} of {len(entries)} compiles have every hardening flag')
sys.exit(1 if missing or not entries else 0)
PY

# Fortify: where each unchecked call comes from, innermost inlined frame first.
unchecked=$(sed -n 's/^\tunprotected: //p' <<<"$report" | sort -u)
if grep -q '^ Fortify Source functions: yes' <<<"$report"; then
  echo "check-deb-hardening: hardening-check finds fortified calls"
elif [[ -n $unchecked ]]; then
  objdump -d --no-show-raw-insn "$built" |
    awk -v names="$(tr '\n' ' ' <<<"$unchecked")" '
      BEGIN { n = split(names, list, " "); for (i = 1; i <= n; i++) want["<" list[i] "@plt>"] = 1 }
      NF >= 3 && $(NF - 2) ~ /^(call|jmp)$/ && $NF in want { print $1 }' |
    tr -d ':' >"$tmp/sites"
  [[ -s $tmp/sites ]] || fail "found no call of $(tr '\n' ' ' <<<"$unchecked")in $built"
  # addr2line prints each site's address, then its inline chain, innermost frame first.
  addr2line --addresses --inlines --exe "$built" <"$tmp/sites" >"$tmp/chains"
  python3 - "$tmp/chains" <<'PY' || fail "an unchecked C library call comes from Tavrilo's own code, or cannot be placed (above)"
import collections, sys
sites = []
for line in open(sys.argv[1]).read().splitlines():
    if line.startswith('0x'):
        sites.append([])
    else:
        sites[-1].append(line.split(':')[0])
# glibc's fortified wrappers pass a call through unchecked when they cannot know the size;
# whoever called the wrapper made the call.
wrappers = ('/bits/string_fortified.h', '/bits/stdio2.h', '/bits/wchar2.h')
origin = collections.Counter()
own = []
for frames in sites:
    caller = next((f for f in frames if not f.endswith(wrappers)), frames[-1])
    if caller.startswith('??'):
        sys.exit('the built binary has no line information: build with debug information')
    if not caller.startswith('/'):  # the build maps the project's own folders to relative names
        own.append(' <- '.join(frames))
    origin['the C++ library' if '/c++/' in caller else 'Qt' if '/qt6/' in caller else caller] += 1
for name, count in sorted(origin.items()):
    print(f'check-deb-hardening: {count} unchecked calls from {name}')
for chain in own:
    print(f'own unchecked call: {chain}', file=sys.stderr)
sys.exit(1 if own or not sites else 0)
PY
fi

# Control flow: the marks of the project's objects, and of the C library's start files.
cet_marked() { readelf --notes "$1" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK'; }
objects=0
while read -r object; do
  cet_marked "$object" || fail "$object has no IBT and SHSTK marks"
  objects=$((objects + 1))
done <"$tmp/objects"
((objects > 0)) || fail "no object of the project found"
unmarked=()
for start in Scrt1.o crti.o crtn.o crtbeginS.o crtendS.o; do
  file=$(gcc -print-file-name="$start")
  cet_marked "$file" || unmarked+=("$start")
done
if ((${#unmarked[@]})); then
  echo "check-deb-hardening: all $objects objects of the project carry IBT and SHSTK; the C library's" \
       "${unmarked[*]} do not, so no program linked here keeps them"
else
  grep -q '^ Control flow integrity: yes' <<<"$report" ||
    fail "the start files carry IBT and SHSTK, yet hardening-check finds no control-flow protection"
fi
