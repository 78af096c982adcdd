#!/usr/bin/env python3
"""The Windows downloads honour the licences of what tavrilo.exe links:
  check_notices.py QT_SOURCE LINK_MAP DOWNLOADS_DIR VERSION
- the zip's THIRD-PARTY-NOTICES.txt (CRLF) has an entry, with its licence text, for every
  third-party component found in the link map, and for every library that Qt's build bundles
  (each libQt6Bundled*.a archive the map names), whatever the search for components says;
- each download has an SPDX 2.3 document that is complete and valid and names every component
  of the notices, Qt and Tavrilo."""

import json
import os
import re
import subprocess
import sys
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', 'tests'))
import spdx_check  # noqa: E402

qt_source, link_map, downloads, version = sys.argv[1:5]
errors = []
zip_path = os.path.join(downloads, f'Tavrilo-{version}-windows-x64.zip')
with zipfile.ZipFile(zip_path) as z:
    raw = z.read('THIRD-PARTY-NOTICES.txt')
if raw.count(b'\n') != raw.count(b'\r\n'):
    errors.append('THIRD-PARTY-NOTICES.txt has lines without Windows line ends')
notices = raw.decode('utf-8').replace('\r\n', '\n')
entries = dict(re.findall(r'^Component: (\S+)\n(.*?)(?=^={78}$|\Z)', notices, re.M | re.S))

found = subprocess.run([sys.executable, os.path.join(here, '..', '..', 'third_party.py'), 'components',
                        '--qt-source', qt_source, '--link-map', link_map],
                       check=True, capture_output=True, text=True).stdout.splitlines()
found_ids = [line.split('\t')[0] for line in found]
print('check-notices: components found in the link map:')
for line in found:
    print('  ' + line.replace('\t', ': '))
for ident in found_ids:
    body = entries.get(ident)
    if body is None:
        errors.append(f'{ident} is linked in but has no entry in THIRD-PARTY-NOTICES.txt')
    elif not re.search(r'^Licence: +\S', body, re.M) or not re.search(r'^-{78}\n\s*\S', body, re.M):
        errors.append(f'the entry of {ident} lacks its licence or its text')

with open(link_map, encoding='utf-8', errors='replace') as f:
    bundled = sorted(set(re.findall(r'libQt6Bundled(\w+)\.a\(', f.read())))
for name in bundled:
    wanted = {'zlib': 'zlib', 'freetype': 'freetype', 'harfbuzz': 'harfbuzz-ng', 'libjpeg': 'libjpeg',
              'libpng': 'libpng', 'pcre2': 'pcre2'}.get(name.lower(), name.lower())
    if wanted not in entries:
        errors.append(f'libQt6Bundled{name}.a is linked in but THIRD-PARTY-NOTICES.txt has no {wanted}')
# What build-qt-windows.sh bundles must be in the program, or the configuration has changed.
for wanted in ('zlib', 'libpng', 'libjpeg', 'freetype', 'harfbuzz-ng', 'pcre2'):
    if wanted not in found_ids:
        errors.append(f'{wanted}, which Qt is configured to bundle, was not found in the link map')

names = set(re.findall(r'^={78}\n(.+)\n={78}$', notices, re.M))
for download in (f'Tavrilo-{version}-windows-x64.zip', f'Tavrilo-{version}-setup.exe'):
    path = os.path.join(downloads, download + '.spdx.json')
    if not os.path.isfile(path):
        errors.append(f'no SPDX document {download}.spdx.json')
        continue
    with open(path, encoding='utf-8') as f:
        document = json.load(f)
    errors += [f'{download}.spdx.json: {e}' for e in spdx_check.document_errors(document)]
    packages = {p['name']: p for p in document['packages']}
    for name in sorted(names | {'tavrilo', 'Qt Base'}):
        if name not in packages:
            errors.append(f'{download}.spdx.json does not list {name}')
    if packages.get('tavrilo', {}).get('versionInfo') != version:
        errors.append(f'{download}.spdx.json does not give Tavrilo version {version}')
    if not packages.get('Qt Base', {}).get('versionInfo', '').startswith('6.4.2+dfsg'):
        errors.append(f'{download}.spdx.json does not give Qt with its Debian version')

for e in errors:
    print('check-notices: FAIL:', e, file=sys.stderr)
print(f'\ncheck-notices: {len(found_ids)} components, {len(entries)} entries, {len(bundled)} bundled archives')
sys.exit(1 if errors else 0)
