#!/usr/bin/env python3
"""The .deb's SPDX 2.3 document is complete and valid and lists Tavrilo and every package the
.deb depends on or recommends:  check_deb_sbom.py DEB_DIR (the one tavrilo_*.deb there)"""

import glob
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spdx_check  # noqa: E402

debs = glob.glob(os.path.join(sys.argv[1], 'tavrilo_*.deb'))
if len(debs) != 1:
    sys.exit(f'check-deb-sbom: expected one tavrilo .deb in {sys.argv[1]}, found {debs}')
deb = debs[0]
with open(deb + '.spdx.json', encoding='utf-8') as f:
    document = json.load(f)
errors = spdx_check.document_errors(document)
packages = {p['name']: p for p in document['packages']}
version = subprocess.run(['dpkg-deb', '-f', deb, 'Version'], check=True, capture_output=True, text=True).stdout.strip()
if packages.get('tavrilo', {}).get('versionInfo') != version:
    errors.append(f'Tavrilo {version} is not listed')
if packages.get('tavrilo', {}).get('licenseDeclared') != 'GPL-3.0-or-later':
    errors.append('Tavrilo is not listed as GPL-3.0-or-later')
ident = {p['SPDXID']: name for name, p in packages.items()}
related = {(r['relationshipType'], ident.get(r['spdxElementId']), ident.get(r['relatedSpdxElement']))
           for r in document['relationships']}
for field, kind in (('Depends', 'DEPENDS_ON'), ('Recommends', 'OPTIONAL_DEPENDENCY_OF')):
    value = subprocess.run(['dpkg-deb', '-f', deb, field], check=True, capture_output=True, text=True).stdout
    for clause in filter(None, (c.strip() for c in value.split(','))):
        for alternative in clause.split('|'):
            name = alternative.split('(')[0].strip()
            pair = ('tavrilo', name) if kind == 'DEPENDS_ON' else (name, 'tavrilo')
            if name not in packages:
                errors.append(f'{field} names {name}, which the document does not list')
            elif (kind, *pair) not in related:
                errors.append(f'{name} is not related to Tavrilo by {kind}')
for e in errors:
    print('check-deb-sbom:', e, file=sys.stderr)
print(f'check-deb-sbom: {len(packages)} packages, {len(errors)} problems')
sys.exit(1 if errors else 0)
