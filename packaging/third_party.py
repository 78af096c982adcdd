#!/usr/bin/env python3
"""Third-party notices and SPDX 2.3 software bills of materials for Tavrilo's downloads.

  third_party.py components --qt-source DIR --link-map MAP
      prints the third-party components linked into a program, one a line: id, then why
  third_party.py windows --qt-source DIR --link-map MAP --qt-version V --version V
                         --notices OUT --sbom-dir DIR DOWNLOAD...
      writes THIRD-PARTY-NOTICES.txt (CRLF) and one SPDX JSON document per download name
  third_party.py deb --deb FILE --version V --sbom OUT
      writes the SPDX JSON document of the .deb: Tavrilo and the packages it declares

A component is in the program when an object file built from its sources, or a Qt object file
whose source includes its sources, is linked in: the linker's map names every archive member
it took. Components and their licences come from the qt_attribution.json files of the Qt
source that was built. SOURCE_DATE_EPOCH dates the documents, so that they are reproducible.
"""

import argparse
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.cxx')
CODE_SUFFIXES = SOURCE_SUFFIXES + ('.h', '.hh', '.hpp', '.inc', '.macros')
# Attribution files of Qt's build system, tests and tools describe nothing that is linked.
IGNORED_ATTRIBUTION_TOP = ('cmake', 'tests', 'util', 'examples', 'coin')
QT_SOURCE_PACKAGE = 'https://deb.debian.org/debian/pool/main/q/qt6-base/'
PUBLIC_DOMAIN = 'The authors placed this code in the public domain; no licence terms apply.'
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
MEMBER_RE = re.compile(r'([^\s()]+\.a)\(([^()\s]+)\)')


def fail(message):
    print(f'third_party: {message}', file=sys.stderr)
    sys.exit(1)


def spdx_expression(raw, fallback_name):
    """Qt's LicenseId as a strict SPDX expression: upper-case operators, current identifiers;
    a component without one (public domain code) gets a LicenseRef."""
    if not raw:
        if 'public domain' in fallback_name.lower():
            return 'LicenseRef-public-domain'
        fail(f'no licence identifier for {fallback_name}')
    tokens = re.split(r'(\s+|\(|\))', raw.strip())
    renames = {'GPL-2.0': 'GPL-2.0-only', 'GPL-3.0': 'GPL-3.0-only', 'LGPL-3.0': 'LGPL-3.0-only',
               'LGPL-2.1': 'LGPL-2.1-only'}
    out = []
    for token in tokens:
        if token.lower() in ('and', 'or', 'with'):
            out.append(token.upper())
        else:
            out.append(renames.get(token, token))
    return ''.join(out)


def read_attributions(qt_source):
    """Every component that Qt's source describes, with the files it covers."""
    components = []
    for folder, dirs, files in os.walk(qt_source):
        dirs.sort()
        rel = os.path.relpath(folder, qt_source)
        if rel.split(os.sep)[0] in IGNORED_ATTRIBUTION_TOP:
            dirs[:] = []
            continue
        if 'qt_attribution.json' not in files:
            continue
        with open(os.path.join(folder, 'qt_attribution.json'), encoding='utf-8') as f:
            # Qt's files hold line breaks inside strings, which strict JSON refuses.
            data = json.loads(f.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            if 'Path' in entry:
                covered = [os.path.join(folder, entry['Path'])]
            elif 'Files' in entry:
                covered = [os.path.join(folder, name.strip(','))
                           for name in entry['Files'].split()]
            else:
                covered = [folder]
            paths = set()
            for path in covered:
                if os.path.isdir(path):
                    for sub, _, names in os.walk(path):
                        paths.update(os.path.normpath(os.path.join(sub, n)) for n in names
                                     if n.endswith(CODE_SUFFIXES))
                elif os.path.isfile(path):
                    paths.add(os.path.normpath(path))
            components.append({'entry': entry, 'folder': folder, 'files': paths})
    return components


def linked_members(link_map):
    """The archive members the linker took, as (archive file name, member name)."""
    with open(link_map, encoding='utf-8', errors='replace') as f:
        text = f.read()
    return {(os.path.basename(a), m) for a, m in MEMBER_RE.findall(text)}


# Platforms whose code a Windows build leaves out.
OTHER_PLATFORMS = {'Q_OS_DARWIN', 'Q_OS_MACOS', 'Q_OS_MAC', 'Q_OS_IOS', 'Q_OS_LINUX', 'Q_OS_UNIX',
                   'Q_OS_ANDROID', 'Q_OS_WASM', 'Q_OS_QNX', 'Q_OS_VXWORKS', 'Q_OS_INTEGRITY',
                   '__APPLE__', '__linux__', '__ANDROID__'}
CONDITION_RE = re.compile(r'^\s*#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)$')


def only_other_platforms(kind, condition):
    """Whether a conditional's branch is for other platforms than Windows only."""
    if kind == 'ifdef':
        return condition.strip() in OTHER_PLATFORMS
    if kind != 'if' or '!' in condition or '&&' in condition:
        return False
    names = re.findall(r'[A-Za-z_]\w*', condition.replace('defined', ' '))
    return bool(names) and all(n in OTHER_PLATFORMS for n in names)


def windows_includes(text):
    """The files a source includes, leaving out those under an #if for other platforms only."""
    stack = []
    for line in text.splitlines():
        directive = CONDITION_RE.match(line)
        if directive:
            kind, condition = directive[1], directive[2]
            if kind in ('if', 'ifdef', 'ifndef'):
                stack.append(only_other_platforms(kind, condition))
            elif kind in ('elif', 'else') and stack:
                stack[-1] = False
            elif kind == 'endif' and stack:
                stack.pop()
            continue
        include = INCLUDE_RE.match(line)
        if include and not any(stack):
            yield include[1]


def include_graph(qt_source):
    """For every code file of Qt's src/ folder, the files that include it."""
    included_by = {}
    by_name = {}
    sources = []
    for folder, dirs, files in os.walk(os.path.join(qt_source, 'src')):
        dirs.sort()
        for name in files:
            if name.endswith(CODE_SUFFIXES):
                path = os.path.normpath(os.path.join(folder, name))
                sources.append(path)
                by_name.setdefault(name, []).append(path)
    for path in sources:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for target in windows_includes(text):
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), target))
            if not os.path.isfile(resolved):
                # Through an include path: only a name that exactly one file carries.
                candidates = [p for p in by_name.get(os.path.basename(target), [])
                              if p.endswith(os.sep + target.replace('/', os.sep))]
                if len(candidates) != 1:
                    continue
                resolved = candidates[0]
            if resolved != path:
                included_by.setdefault(resolved, set()).add(path)
    return included_by


def find_components(qt_source, link_map):
    """The components linked into the program, each with the member that shows it."""
    members = linked_members(link_map)
    objects = {}
    for archive, member in members:
        if member.endswith('.obj') or member.endswith('.o'):
            objects.setdefault(re.sub(r'\.(obj|o)$', '', member), archive)
    included_by = include_graph(qt_source)

    def units_of(path, depth=0, seen=None):
        """The source files that compile path, directly or through includes."""
        seen = set() if seen is None else seen
        if path in seen or depth > 4:
            return set()
        seen.add(path)
        units = {path} if path.endswith(SOURCE_SUFFIXES) else set()
        for parent in sorted(included_by.get(path, ())):
            units |= units_of(parent, depth + 1, seen)
        return units

    names = {}
    for folder, dirs, files in os.walk(os.path.join(qt_source, 'src')):
        for name in files:
            names[name] = names.get(name, 0) + 1

    def compiled_into(unit):
        """The archive that unit's object was linked from, if it was. A file name that several
        source files share counts only where the archive's name is part of the file's path."""
        name = os.path.basename(unit)
        archive = objects.get(name)
        if archive is None:
            return None
        if names.get(name, 0) > 1:
            stem = re.sub(r'^lib(Qt6(Bundled)?)?|\.a$', '', archive).lower()
            if stem not in unit.lower():
                return None
        return archive

    found = []
    for component in read_attributions(qt_source):
        evidence = None
        for path in sorted(component['files']):
            for unit in sorted(units_of(path)):
                archive = compiled_into(unit)
                if archive:
                    evidence = f'{archive}({os.path.basename(unit)}.obj)'
                    if unit != path:
                        evidence += f' includes {os.path.relpath(path, qt_source)}'
                    break
            if evidence:
                break
        if evidence:
            found.append((component, evidence))
    return found, members


def toolchain_components(members):
    """The compiler's runtime libraries that the map shows linked in, statically."""
    archives = {a for a, _ in members}
    found = []
    mingw = {'libmingwex.a', 'libmingw32.a', 'libwinpthread.a', 'libmsvcrt.a', 'libucrt.a'}
    if archives & mingw:
        found.append({
            'id': 'mingw-w64-runtime', 'name': 'mingw-w64 runtime (C runtime start-up, mingwex, winpthreads)',
            'debian': 'mingw-w64-x86-64-dev', 'source': 'mingw-w64',
            'licence': 'ZPL-2.1 AND MIT AND BSD-3-Clause AND LicenseRef-public-domain',
            'copyright_file': '/usr/share/doc/mingw-w64-x86-64-dev/copyright',
            'evidence': ', '.join(sorted(archives & mingw))})
    gcc = {'libgcc.a', 'libgcc_eh.a', 'libstdc++.a', 'libssp.a'}
    if archives & gcc:
        found.append({
            'id': 'gcc-runtime', 'name': 'GCC runtime libraries (libgcc, libstdc++, libssp)',
            'debian': 'gcc-mingw-w64-x86-64-posix', 'source': 'gcc-mingw-w64',
            'licence': 'GPL-3.0-or-later WITH GCC-exception-3.1',
            'copyright_file': None,
            'evidence': ', '.join(sorted(archives & gcc))})
    return found


def debian_version(package):
    return subprocess.run(['dpkg-query', '-W', '-f=${Version}', package], check=True,
                          capture_output=True, text=True).stdout


def read_text(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read().replace('\r\n', '\n').rstrip('\n')


def qt_entries(found):
    """The notices and SBOM fields of Qt's components."""
    entries = []
    for component, evidence in found:
        e = component['entry']
        folder = component['folder']
        licence_files = e.get('LicenseFiles') or ([e['LicenseFile']] if 'LicenseFile' in e else [])
        texts = [read_text(os.path.join(folder, name)) for name in licence_files]
        licence = spdx_expression(e.get('LicenseId'), e.get('License', e['Name']))
        if not texts and licence == 'LicenseRef-public-domain':
            texts = [PUBLIC_DOMAIN]
        elif not texts:
            fail(f'{e["Id"]} names no licence text')
        copyright_text = e.get('Copyright', '').strip()
        if 'CopyrightFile' in e:
            copyright_text = read_text(os.path.join(folder, e['CopyrightFile']))
        entries.append({
            'id': e['Id'], 'name': e['Name'], 'version': str(e.get('Version', '')).strip(),
            'licence': licence, 'licence_name': e.get('License', ''), 'copyright': copyright_text,
            'texts': texts, 'homepage': e.get('Homepage', ''), 'evidence': evidence})
    return sorted(entries, key=lambda x: x['id'].lower())


def toolchain_entries(found):
    entries = []
    for t in found:
        texts = [read_text(t['copyright_file'])] if t['copyright_file'] else [
            'Under the GCC Runtime Library Exception, version 3.1, a program compiled with GCC\n'
            'may be distributed under terms of its own choice; no notice is required. Listed\n'
            'for completeness.']
        entries.append({
            'id': t['id'], 'name': t['name'], 'version': debian_version(t['debian']),
            'licence': t['licence'], 'licence_name': '', 'copyright': 'See the licence text below.',
            'texts': texts, 'homepage': '', 'evidence': t['evidence'], 'debian': t['source']})
    return entries


def write_notices(path, version, qt_version, entries):
    lines = [
        f'Third-party software in Tavrilo {version} for Windows',
        '',
        'tavrilo.exe is Tavrilo (GPL-3.0-or-later, LICENSE.txt) linked statically with Qt',
        f'{qt_version.split("+")[0]} (Debian qt6-base {qt_version}; LGPL-3.0-only, Qt-LGPL-3.0.txt)',
        'and with the components below, which Qt bundles or the compiler provides. Their',
        'sources are in Debian\'s qt6-base, mingw-w64 and gcc-mingw-w64 source packages.',
        '',
    ]
    for e in entries:
        lines += ['=' * 78, e['name'], '=' * 78,
                  f'Component: {e["id"]}',
                  f'Version:   {e["version"] or "not stated"}',
                  f'Licence:   {e["licence"]}' + (f' ({e["licence_name"]})' if e['licence_name'] else '')]
        if e['homepage']:
            lines.append(f'Homepage:  {e["homepage"]}')
        lines += ['', e['copyright'], '']
        for text in e['texts']:
            lines += ['-' * 78, text, '']
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\r\n') as f:
        f.write('\n'.join(lines).rstrip('\n') + '\n')


def created():
    epoch = int(os.environ.get('SOURCE_DATE_EPOCH', '0') or 0)
    return datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')


def spdx_id(text):
    return 'SPDXRef-' + re.sub(r'[^A-Za-z0-9.-]', '-', text)


def write_document(path, name, version, packages, extracted):
    """One SPDX 2.3 document: the download, which contains Tavrilo, which contains the rest."""
    body = json.dumps([name, version, packages], sort_keys=True).encode()
    document = {
        'spdxVersion': 'SPDX-2.3',
        'dataLicense': 'CC0-1.0',
        'SPDXID': 'SPDXRef-DOCUMENT',
        'name': name,
        'documentNamespace': f'https://tavrilo.example.org/spdx/{name}-{hashlib.sha256(body).hexdigest()[:16]}',
        'creationInfo': {'created': created(), 'creators': ['Tool: tavrilo-third_party.py',
                                                            'Organization: Tavrilo developers']},
        'documentDescribes': [packages[0]['SPDXID']],
        'packages': packages,
        'relationships': [{'spdxElementId': 'SPDXRef-DOCUMENT', 'relationshipType': 'DESCRIBES',
                           'relatedSpdxElement': packages[0]['SPDXID']}] +
                         [{'spdxElementId': packages[0]['SPDXID'], 'relationshipType': rel,
                           'relatedSpdxElement': p['SPDXID']} for p, rel in
                          ((p, p.pop('_relationship')) for p in packages[1:])],
    }
    if extracted:
        document['hasExtractedLicensingInfos'] = extracted
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write('\n')


def package(name, version, licence, download, supplier=None, copyright_text='NOASSERTION',
            comment=None, relationship='CONTAINS', ident=None):
    p = {'name': name, 'SPDXID': spdx_id(ident or name), 'versionInfo': version or 'NOASSERTION',
         'downloadLocation': download, 'filesAnalyzed': False,
         'licenseConcluded': licence, 'licenseDeclared': licence,
         'copyrightText': copyright_text or 'NOASSERTION', '_relationship': relationship}
    if supplier:
        p['supplier'] = supplier
    if comment:
        p['comment'] = comment
    return p


def licence_refs(expressions):
    refs = sorted({r for e in expressions for r in re.findall(r'LicenseRef-[A-Za-z0-9.-]+', e)})
    texts = {'LicenseRef-public-domain': PUBLIC_DOMAIN}
    return [{'licenseId': r, 'name': r[len('LicenseRef-'):], 'extractedText': texts.get(r, r)}
            for r in refs]


def tavrilo_package(version):
    return package('tavrilo', version, 'GPL-3.0-or-later', 'NOASSERTION',
                   supplier='Organization: Tavrilo developers',
                   copyright_text='Copyright 2026 Tavrilo developers', relationship=None)


def command_windows(args):
    found, members = find_components(args.qt_source, args.link_map)
    entries = qt_entries(found) + toolchain_entries(toolchain_components(members))
    write_notices(args.notices, args.version, args.qt_version, entries)
    qt_download = f'{QT_SOURCE_PACKAGE}qt6-base_{args.qt_version}.dsc'
    packages = [tavrilo_package(args.version),
                package('Qt Base', args.qt_version, 'LGPL-3.0-only', qt_download,
                        supplier='Organization: The Qt Company', ident='qt6-base',
                        comment='Debian source package qt6-base, linked statically',
                        copyright_text='Copyright (C) The Qt Company Ltd. and other contributors')]
    for e in entries:
        source = e.get('debian')
        download = (f'https://deb.debian.org/debian/pool/main/{source[0]}/{source}/' if source
                    else qt_download)
        comment = (f'Debian source package {source}' if source else
                   f'Bundled in Debian source package qt6-base {args.qt_version}') + \
            f'; found in the link map: {e["evidence"]}'
        packages.append(package(e['name'], e['version'], e['licence'], download,
                                copyright_text=e['copyright'], comment=comment,
                                ident='component-' + e['id']))
    extracted = licence_refs(p['licenseDeclared'] for p in packages)
    os.makedirs(args.sbom_dir, exist_ok=True)
    for download in args.downloads:
        write_document(os.path.join(args.sbom_dir, download + '.spdx.json'), download,
                       args.version, json.loads(json.dumps(packages)), extracted)


def command_deb(args):
    fields = {}
    for field in ('Depends', 'Recommends'):
        fields[field] = subprocess.run(['dpkg-deb', '-f', args.deb, field], check=True,
                                       capture_output=True, text=True).stdout.strip()
    packages = [tavrilo_package(args.version)]
    seen = set()
    for field, relationship in (('Depends', 'DEPENDS_ON'), ('Recommends', 'OPTIONAL_DEPENDENCY_OF')):
        for clause in filter(None, (c.strip() for c in fields[field].split(','))):
            for alternative in clause.split('|'):
                name = alternative.split('(')[0].strip()
                constraint = alternative[len(name):].strip().strip('()').strip()
                if name in seen:
                    continue
                seen.add(name)
                comment = f'Debian package, {field}: {clause}'
                packages.append(package(name, constraint or 'NOASSERTION', 'NOASSERTION',
                                        f'https://packages.debian.org/bookworm/{name}',
                                        comment=comment, relationship=relationship,
                                        ident='deb-' + name))
    # OPTIONAL_DEPENDENCY_OF points from the dependency to Tavrilo; DEPENDS_ON from Tavrilo.
    docs = packages
    write_document(args.sbom, os.path.basename(args.deb), args.version, docs, [])
    with open(args.sbom, encoding='utf-8') as f:
        document = json.load(f)
    for r in document['relationships']:
        if r['relationshipType'] == 'OPTIONAL_DEPENDENCY_OF':
            r['spdxElementId'], r['relatedSpdxElement'] = r['relatedSpdxElement'], r['spdxElementId']
    with open(args.sbom, 'w', encoding='utf-8') as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write('\n')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    sub = parser.add_subparsers(dest='command', required=True)
    c = sub.add_parser('components')
    c.add_argument('--qt-source', required=True)
    c.add_argument('--link-map', required=True)
    w = sub.add_parser('windows')
    w.add_argument('--qt-source', required=True)
    w.add_argument('--link-map', required=True)
    w.add_argument('--qt-version', required=True)
    w.add_argument('--version', required=True)
    w.add_argument('--notices', required=True)
    w.add_argument('--sbom-dir', required=True)
    w.add_argument('downloads', nargs='+')
    d = sub.add_parser('deb')
    d.add_argument('--deb', required=True)
    d.add_argument('--version', required=True)
    d.add_argument('--sbom', required=True)
    args = parser.parse_args()
    if args.command == 'components':
        found, members = find_components(args.qt_source, args.link_map)
        for component, evidence in found:
            print(f'{component["entry"]["Id"]}\t{evidence}')
        for t in toolchain_components(members):
            print(f'{t["id"]}\t{t["evidence"]}')
    elif args.command == 'windows':
        command_windows(args)
    else:
        command_deb(args)


if __name__ == '__main__':
    main()
