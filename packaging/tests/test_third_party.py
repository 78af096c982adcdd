"""third_party.py against a small Qt-like source tree and link map: which components it finds
linked in, and the notices and SPDX documents it writes for them; changelog.py's forms."""

import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import spdx_check  # noqa: E402

TOOL = os.path.join(here, '..', 'third_party.py')
CHANGELOG = os.path.join(here, '..', 'changelog.py')


def write(root, path, text):
    path = os.path.join(root, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(textwrap.dedent(text))


def read(path, mode='r'):
    with open(path, mode) as f:
        return f.read()


def attribution(ident, licence='MIT', extra=''):
    # Qt's own files hold raw line breaks inside strings; so does this one.
    return f'''{{ "Id": "{ident}", "Name": "The {ident} library", "Version": "1.0",
      "License": "{licence} licence", "LicenseId": "{licence}", "LicenseFile": "LICENSE",
      "Copyright": "Copyright {ident} authors
    and more" {extra} }}'''


class ThirdPartyTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.root = self.tmp.name
        qt = self.qt = os.path.join(root, 'qt')
        for ident in ('compiled', 'included', 'macosonly', 'unlinked', 'samename'):
            write(qt, f'src/3rdparty/{ident}/qt_attribution.json', attribution(ident))
            write(qt, f'src/3rdparty/{ident}/LICENSE', f'{ident} licence text\n')
        write(qt, 'src/3rdparty/compiled/compiled.c', 'int compiled;\n')
        write(qt, 'src/3rdparty/included/included.cpp', 'int included;\n')
        write(qt, 'src/3rdparty/macosonly/macos.h', 'int mac;\n')
        write(qt, 'src/3rdparty/unlinked/unlinked.c', 'int unlinked;\n')
        # Shares its name with a file of Qt Core's own: only an object from its own archive counts.
        write(qt, 'src/3rdparty/samename/qglobal.cpp', 'int samename;\n')
        write(qt, 'src/corelib/global/qglobal.cpp', 'int core;\n')
        write(qt, 'src/corelib/tools/qhashing.cpp', '''\
            #include "../../3rdparty/included/included.cpp"
            #ifdef Q_OS_MACOS
            #include "../../3rdparty/macosonly/macos.h"
            #endif
            ''')
        write(qt, 'tests/auto/qt_attribution.json', attribution('testonly'))
        self.map = os.path.join(root, 'tavrilo.map')
        write(root, 'tavrilo.map', '''\
            Archive member included to satisfy reference by file (symbol)
            /q/lib/libQt6BundledCompiled.a(compiled.c.obj)
                                          /q/lib/libQt6Core.a(qhashing.cpp.obj) (compiled)
            /q/lib/libQt6Core.a(qhashing.cpp.obj) app/main.cpp.obj (hash)
             .text  0x1000  0x20 /q/lib/libQt6Core.a(qglobal.cpp.obj)
             .text  0x2000  0x20 /usr/x86_64-w64-mingw32/lib/libmingwex.a(lib64_libmingwex_a-mingw_vfprintf.o)
            ''')

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, *args, env=None):
        return subprocess.run([sys.executable, TOOL, *args], check=True, capture_output=True,
                              text=True, env=env).stdout

    def test_finds_components_compiled_or_included_and_nothing_else(self):
        out = self.run_tool('components', '--qt-source', self.qt, '--link-map', self.map)
        found = sorted(line.split('\t')[0] for line in out.splitlines())
        self.assertEqual(found, ['compiled', 'included', 'mingw-w64-runtime'])

    def test_notices_and_documents_name_every_component(self):
        out = os.path.join(self.root, 'out')
        env = dict(os.environ, SOURCE_DATE_EPOCH='1700000000')
        self.run_tool('windows', '--qt-source', self.qt, '--link-map', self.map, '--qt-version',
                      '6.4.2+dfsg-10', '--version', '1.2.3', '--notices', os.path.join(out, 'N.txt'),
                      '--sbom-dir', out, 'a.zip', 'b.exe', env=env)
        notices = read(os.path.join(out, 'N.txt'), 'rb')
        self.assertEqual(notices.count(b'\n'), notices.count(b'\r\n'), 'notices without CRLF lines')
        text = notices.decode()
        for ident in ('compiled', 'included'):
            self.assertIn(f'Component: {ident}\r\n', text)
            self.assertIn(f'{ident} licence text', text)
            self.assertIn(f'Copyright {ident} authors', text)
        self.assertNotIn('unlinked', text)
        first = None
        for name in ('a.zip', 'b.exe'):
            document = json.loads(read(os.path.join(out, name + '.spdx.json')))
            self.assertEqual(spdx_check.document_errors(document), [])
            self.assertEqual(document['creationInfo']['created'], '2023-11-14T22:13:20Z')
            names = {p['name'] for p in document['packages']}
            self.assertTrue({'tavrilo', 'Qt Base', 'The compiled library', 'The included library'} <= names)
            first = first or document['packages']
            self.assertEqual(document['packages'], first)


class SpdxCheckTest(unittest.TestCase):
    def test_expressions(self):
        cases = [
            ('FTL OR GPL-2.0-only', True),
            ('GPL-3.0-or-later WITH GCC-exception-3.1', True),
            ('(MIT OR Zlib) AND LicenseRef-public-domain', True),
            ('FTL or GPL-2.0-only', False),           # lower-case operator
            ('MIT AND', False),                       # dangling operator
            ('Freetype-Project', False),              # not an SPDX identifier
            ('LicenseRef-undefined', False),          # a reference the document does not define
        ]
        for expression, valid in cases:
            with self.subTest(expression):
                errors = spdx_check.expression_errors(expression, {'LicenseRef-public-domain'})
                self.assertEqual(errors == [], valid, errors)


class ChangelogTest(unittest.TestCase):
    def test_forms_of_the_history(self):
        with tempfile.NamedTemporaryFile('w', suffix='.md', delete=False) as f:
            f.write('# Changes\n\nIntro.\n\n## 1.1.0 (2027-02-03)\n\n- Faster & <better>.\n'
                    '- A long item that goes on\n  over a second line.\n\n## 1.0.0 (2026-12-11)\n\n- First.\n')
        self.addCleanup(os.unlink, f.name)

        def run(*args):
            return subprocess.run([sys.executable, CHANGELOG, *args, ], check=True,
                                  capture_output=True, text=True).stdout
        debian = run('debian', f.name, 'tavrilo', 'T <t@example.org>')
        self.assertTrue(debian.startswith('tavrilo (1.1.0) unstable; urgency=medium\n\n  * Faster & <better>.\n'))
        self.assertIn('  * A long item that goes on over a second line.\n', debian)
        self.assertIn(' -- T <t@example.org>  Wed, 03 Feb 2027 00:00:00 +0000\n', debian)
        self.assertLess(debian.index('(1.1.0)'), debian.index('(1.0.0)'))
        appstream = run('appstream', f.name)
        self.assertIn('<release version="1.1.0" date="2027-02-03">', appstream)
        self.assertIn('<li>Faster &amp; &lt;better&gt;.</li>', appstream)
        self.assertEqual(run('notes', f.name, '1.0.0'), '# Tavrilo 1.0.0 (2026-12-11)\n\n- First.\n')


if __name__ == '__main__':
    unittest.main()
