#!/usr/bin/env python3
"""Makes the release history's other forms from CHANGELOG.md.

  changelog.py debian CHANGELOG.md PACKAGE MAINTAINER   Debian changelog, newest first
  changelog.py appstream CHANGELOG.md                   the metainfo's <releases> element
  changelog.py notes CHANGELOG.md VERSION               one release's notes, as Markdown

A release is a heading "## VERSION (YYYY-MM-DD)" followed by "- " items; an item may go on
over indented lines. Anything else between the headings is ignored.
"""

import datetime
import html
import re
import sys

HEADING = re.compile(r'^## (\d+(?:\.\d+){0,3}) \((\d{4}-\d{2}-\d{2})\)\s*$')


def releases(path):
    """[(version, date, [item, ...])], in the file's order (newest first)."""
    found = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            heading = HEADING.match(line)
            if heading:
                found.append((heading[1], heading[2], []))
            elif line.startswith('## '):
                sys.exit(f'changelog: bad release heading: {line}')
            elif found and line.startswith('- '):
                found[-1][2].append(line[2:].strip())
            elif found and found[-1][2] and line.startswith('  ') and line.strip():
                found[-1][2][-1] += ' ' + line.strip()
    if not found:
        sys.exit(f'changelog: no release in {path}')
    for version, date, items in found:
        datetime.date.fromisoformat(date)
        if not items:
            sys.exit(f'changelog: release {version} lists no change')
    return found


def wrap(text, width, first, rest):
    lines, line = [], first
    for word in text.split():
        if len(line) + len(word) > width and line.strip():
            lines.append(line.rstrip())
            line = rest
        line += word + ' '
    lines.append(line.rstrip())
    return lines


def debian(path, package, maintainer):
    out = []
    for version, date, items in releases(path):
        day = datetime.datetime.fromisoformat(date).replace(tzinfo=datetime.timezone.utc)
        out.append(f'{package} ({version}) unstable; urgency=medium')
        out.append('')
        for item in items:
            out += wrap(item, 78, '  * ', '    ')
        out.append('')
        out.append(f' -- {maintainer}  {day.strftime("%a, %d %b %Y %H:%M:%S +0000")}')
        out.append('')
    return '\n'.join(out)


def appstream(path):
    out = ['  <releases>']
    for version, date, items in releases(path):
        out.append(f'    <release version="{version}" date="{date}">')
        out.append('      <description>')
        out.append('        <ul>')
        out += [f'          <li>{html.escape(item, quote=False)}</li>' for item in items]
        out.append('        </ul>')
        out.append('      </description>')
        out.append('    </release>')
    out.append('  </releases>')
    return '\n'.join(out)


def notes(path, wanted):
    for version, date, items in releases(path):
        if version == wanted:
            return '\n'.join([f'# Tavrilo {version} ({date})', ''] + [f'- {i}' for i in items])
    sys.exit(f'changelog: no release {wanted} in {path}')


def main():
    if len(sys.argv) == 5 and sys.argv[1] == 'debian':
        print(debian(*sys.argv[2:]), end='')
    elif len(sys.argv) == 3 and sys.argv[1] == 'appstream':
        print(appstream(sys.argv[2]))
    elif len(sys.argv) == 4 and sys.argv[1] == 'notes':
        print(notes(sys.argv[2], sys.argv[3]))
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
