#!/usr/bin/env python3
"""tavrilo.exe is hardened and carries nothing of the machine that built it:
    check_hardening.py EXE COMPILE_COMMANDS [FOLDER...]
- the PE header asks for ASLR with high-entropy addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA) and
  DEP (NX_COMPAT), and its time stamp is 0;
- no FOLDER's path (the sources, the build, the cache that holds Qt) is written in it, in
  8-bit or UTF-16 text;
- the stack protector is in: the canary (__stack_chk_guard) and its check (__stack_chk_fail)
  are linked, and functions of Tavrilo's and of Qt's libraries (told apart by the link map,
  EXE's name with .map) call the check;
- every compile of the project asked for the stack protector and fortified calls (no C library
  call of Tavrilo's has a buffer size the compiler knows, so no fortified call shows in it).
EXE is the linked program, before stripping (the check looks its functions up by name)."""

import bisect
import json
import re
import struct
import subprocess
import sys

exe, commands, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
errors = []
with open(exe, 'rb') as f:
    data = f.read()
pe = struct.unpack_from('<I', data, 0x3c)[0]
if data[pe:pe + 4] != b'PE\0\0':
    sys.exit(f'check-hardening: {exe} is not a PE file')
timestamp = struct.unpack_from('<I', data, pe + 8)[0]
optional = pe + 24
if struct.unpack_from('<H', data, optional)[0] != 0x20b:
    errors.append('not a PE32+ (64-bit) program')
characteristics = struct.unpack_from('<H', data, optional + 70)[0]
flags = {'HIGH_ENTROPY_VA': 0x20, 'DYNAMIC_BASE': 0x40, 'NX_COMPAT': 0x100}
present = [name for name, bit in flags.items() if characteristics & bit]
print(f'check-hardening: DllCharacteristics 0x{characteristics:04x}: {" ".join(present)}')
errors += [f'the PE header lacks {name}' for name, bit in flags.items() if not characteristics & bit]
if timestamp != 0:
    errors.append(f'the PE header carries a link time ({timestamp}); the build is not reproducible')

for folder in folders:
    for encoding in ('utf-8', 'utf-16-le'):
        if folder.rstrip('/').encode(encoding) in data:
            errors.append(f'the path {folder} is written in it ({encoding})')

symbols = subprocess.run(['x86_64-w64-mingw32-nm', exe], check=True, capture_output=True, text=True).stdout
for name in ('__stack_chk_guard', '__stack_chk_fail'):
    if not re.search(rf' [BDTbdt] {name}$', symbols, re.M):
        errors.append(f'{name} is not linked in: no stack protector')
# The link map's input sections: start, size and the object (or archive member) they came from.
sections = []
with open(exe.rsplit('.', 1)[0] + '.map', encoding='utf-8', errors='replace') as f:
    for line in f:
        placed = re.match(r'^(?:\s*\S+)?\s+0x([0-9a-f]{16})\s+0x([0-9a-f]+)\s+(\S.*)$', line)
        if placed and int(placed[2], 16):
            sections.append((int(placed[1], 16), int(placed[2], 16), placed[3].strip()))
sections.sort()
starts = [start for start, _, _ in sections]


def origin(address):
    """The object file that the code at address was linked from, or ''."""
    i = bisect.bisect_right(starts, address) - 1
    return sections[i][2] if i >= 0 and address < starts[i] + sections[i][1] else ''


disassembly = subprocess.run(['x86_64-w64-mingw32-objdump', '-d', '--no-show-raw-insn', exe], check=True,
                             capture_output=True, text=True).stdout
callers = set()
function = None
for line in disassembly.splitlines():
    heading = re.match(r'^([0-9a-f]+) <(.+)>:$', line)
    if heading:
        function = (heading[2], int(heading[1], 16))
    elif 'call' in line and '<__stack_chk_fail>' in line:
        callers.add(function)
ours = [name for name, _ in callers if re.search(r'tavrilo|Tavrilo', name)]
qts = [name for name, address in callers if re.search(r'/libQt6\w*\.a\(', origin(address))]
print(f'check-hardening: {len(callers)} functions check the stack canary, {len(ours)} of them Tavrilo\'s, '
      f'{len(qts)} Qt\'s')
if not ours:
    errors.append("no function of Tavrilo's checks the stack canary")
if not qts:
    errors.append("no function of Qt's checks the stack canary: the cached Qt was built without it")

with open(commands, encoding='utf-8') as f:
    entries = json.load(f)
for e in entries:
    args = e.get('command', ' '.join(e.get('arguments', []))).split()
    lacks = [w for w in ('-fstack-protector-strong', '-D_FORTIFY_SOURCE=2') if w not in args]
    if lacks and e['file'].endswith(('.cpp', '.c')):
        errors.append(f'{e["file"]} is compiled without {" ".join(lacks)}')

for e in errors:
    print('check-hardening: FAIL:', e, file=sys.stderr)
sys.exit(1 if errors else 0)
