"""Checks of an SPDX 2.3 JSON document: the fields SPDX 2.3 makes mandatory, licence
expressions made only of SPDX identifiers (or LicenseRefs the document defines) joined by
upper-case operators, and relationships between elements the document holds."""

import re
import sys

# Debian's python3-license-expression carries the SPDX licence list; a pyenv Python lacks it.
sys.path.append('/usr/lib/python3/dist-packages')
from license_expression import get_spdx_licensing  # noqa: E402

DOCUMENT_FIELDS = ('spdxVersion', 'dataLicense', 'SPDXID', 'name', 'documentNamespace', 'creationInfo')
PACKAGE_FIELDS = ('name', 'SPDXID', 'downloadLocation')
_known = None


def known_identifiers():
    global _known
    if _known is None:
        licensing = get_spdx_licensing()
        _known = set()
        for symbol in licensing.known_symbols.values():
            _known.add(symbol.key)
            _known.update(getattr(symbol, 'aliases', ()) or ())
    return _known


def expression_errors(expression, refs):
    """What is wrong with one licence expression; empty when it is valid."""
    if expression in ('NOASSERTION', 'NONE'):
        return []
    errors = []
    tokens = [t for t in re.split(r'\s+|(\()|(\))', expression) if t]
    expect_operand, depth = True, 0
    for i, token in enumerate(tokens):
        if token == '(':
            depth += 1
            continue
        if token == ')':
            depth -= 1
            continue
        if token in ('AND', 'OR', 'WITH'):
            if expect_operand:
                errors.append(f'{expression}: operator {token} where a licence belongs')
            expect_operand = True
            continue
        if token.lower() in ('and', 'or', 'with'):
            errors.append(f'{expression}: operator {token} is not upper case')
            expect_operand = True
            continue
        if not expect_operand:
            errors.append(f'{expression}: two licences without an operator')
        if token.startswith('LicenseRef-'):
            if token not in refs:
                errors.append(f'{expression}: {token} is not defined in the document')
        elif i > 0 and tokens[i - 1] == 'WITH':
            if token not in known_identifiers():
                errors.append(f'{expression}: unknown exception {token}')
        elif token.rstrip('+') not in known_identifiers():
            errors.append(f'{expression}: {token} is not an SPDX licence identifier')
        expect_operand = False
    if depth != 0 or expect_operand:
        errors.append(f'{expression}: incomplete expression')
    return errors


def document_errors(document):
    errors = [f'document lacks {f}' for f in DOCUMENT_FIELDS if not document.get(f)]
    if document.get('spdxVersion') != 'SPDX-2.3':
        errors.append(f'spdxVersion is {document.get("spdxVersion")}')
    if document.get('dataLicense') != 'CC0-1.0' or document.get('SPDXID') != 'SPDXRef-DOCUMENT':
        errors.append('dataLicense must be CC0-1.0 and SPDXID SPDXRef-DOCUMENT')
    info = document.get('creationInfo', {})
    if not re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ', info.get('created', '')) or not info.get('creators'):
        errors.append('creationInfo needs created (UTC, to the second) and creators')
    refs = {e.get('licenseId') for e in document.get('hasExtractedLicensingInfos', [])
            if e.get('extractedText')}
    ids = {'SPDXRef-DOCUMENT'}
    for package in document.get('packages', []):
        errors += [f'package {package.get("name")} lacks {f}' for f in PACKAGE_FIELDS if not package.get(f)]
        if package.get('SPDXID') in ids:
            errors.append(f'SPDXID {package.get("SPDXID")} is used twice')
        ids.add(package.get('SPDXID'))
        for field in ('licenseConcluded', 'licenseDeclared'):
            if field not in package:
                errors.append(f'package {package.get("name")} lacks {field}')
            else:
                errors += expression_errors(package[field], refs)
    if not document.get('packages'):
        errors.append('the document holds no package')
    for r in document.get('relationships', []):
        for end in ('spdxElementId', 'relatedSpdxElement'):
            if r.get(end) not in ids:
                errors.append(f'relationship {r} names an unknown element')
    if not any(r.get('relationshipType') == 'DESCRIBES' for r in document.get('relationships', [])):
        errors.append('no DESCRIBES relationship')
    return errors
