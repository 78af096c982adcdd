#!/usr/bin/env python3
"""Checks the resources embedded in tavrilo.exe: check_resources.py EXE VERSION

- an icon group with every size from 16 to 256 pixels;
- version information: ProductName Tavrilo, FileDescription 随机抽号, FileVersion and
  ProductVersion equal to VERSION;
- a manifest asking for per-monitor DPI awareness v2, common controls 6, Windows 10/11
  and no elevation.
Exits non-zero, naming what is missing."""
import struct
import sys

RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 14, 16, 24


def resources(pe: bytes) -> dict[int, list[bytes]]:
    """Every resource's data, by resource type."""
    (pe_offset,) = struct.unpack_from("<I", pe, 0x3C)
    if pe[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections_count, optional_size = struct.unpack_from("<H12xH", pe, pe_offset + 6)
    optional = pe_offset + 24
    if struct.unpack_from("<H", pe, optional)[0] != 0x20B:
        raise ValueError("not a 64-bit program")
    resource_rva, _ = struct.unpack_from("<II", pe, optional + 112 + 2 * 8)
    sections = []
    for i in range(sections_count):
        size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", pe, optional + optional_size + 40 * i + 8)
        sections.append((rva, max(size, raw_size), raw_offset))

    def offset(rva):
        for start, size, raw in sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    base = offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<12xHH", pe, base + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", pe, base + directory + 16 + 8 * i)
            yield name, target

    found: dict[int, list[bytes]] = {}
    for kind, names in entries(0):
        for _, languages in entries(names & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", pe, base + leaf)
                found.setdefault(kind, []).append(pe[offset(rva):offset(rva) + size])
    return found


def version_value(block: bytes, key: str) -> str:
    """The value of a string in version information: the key, zero padding, the value."""
    text = block.decode("utf-16-le", errors="replace")
    at = text.find(key + "\0")
    if at < 0:
        return ""
    rest = text[at + len(key):].lstrip("\0")
    return rest.split("\0", 1)[0]


def main(path: str, version: str) -> int:
    with open(path, "rb") as f:
        found = resources(f.read())
    problems = []

    sizes = set()
    for group in found.get(RT_GROUP_ICON, []):
        (count,) = struct.unpack_from("<4xH", group)
        for i in range(count):
            width = group[6 + 14 * i]
            sizes.add(width or 256)
    for wanted in (16, 24, 32, 48, 64, 128, 256):
        if wanted not in sizes:
            problems.append(f"no {wanted}-pixel icon (sizes: {sorted(sizes)})")

    info = b"".join(found.get(RT_VERSION, []))
    for key, wanted in (("ProductName", "Tavrilo"), ("FileDescription", "随机抽号"),
                        ("FileVersion", version), ("ProductVersion", version)):
        value = version_value(info, key)
        if value != wanted:
            problems.append(f"version information: {key} is {value!r}, not {wanted!r}")

    manifest = b"".join(found.get(RT_MANIFEST, [])).decode("utf-8", errors="replace")
    for needle in ("<dpiAwareness", "PerMonitorV2", "Microsoft.Windows.Common-Controls",
                   'version="6.0.0.0"', "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", 'level="asInvoker"'):
        if needle not in manifest:
            problems.append(f"manifest lacks {needle}")

    for problem in problems:
        print(f"check_resources: {path}: {problem}", file=sys.stderr)
    if not problems:
        print(f"check_resources: icon sizes {sorted(sizes)}, version {version}, manifest complete")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
