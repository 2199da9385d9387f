#!/usr/bin/env python3
"""Prints the version resource of a Windows program, read from its PE file as Explorer reads it:
the fixed file and product versions, then each string of the string table as KEY=VALUE lines.

    read_version.py quillet.exe
    FixedFileVersion=2.2.0.0
    FixedProductVersion=2.2.0.0
    FileVersion=2.2
    ...
Exits non-zero when the file has no version resource.
"""
import struct
import sys

RT_VERSION = 16


def sections(pe, offset):
    count = struct.unpack_from("<H", pe, offset + 6)[0]
    optional_size = struct.unpack_from("<H", pe, offset + 20)[0]
    table = offset + 24 + optional_size
    for i in range(count):
        vsize, vaddr, rsize, raddr = struct.unpack_from("<IIII", pe, table + 40 * i + 8)
        yield vaddr, max(vsize, rsize), raddr


def file_offset(pe, offset, rva):
    for vaddr, size, raddr in sections(pe, offset):
        if vaddr <= rva < vaddr + size:
            return rva - vaddr + raddr
    raise ValueError(f"address {rva:#x} lies in no section")


def resource_root(pe):
    if pe[:2] != b"MZ":
        raise ValueError("not a PE file")
    offset = struct.unpack_from("<I", pe, 0x3C)[0]
    if pe[offset:offset + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    magic = struct.unpack_from("<H", pe, offset + 24)[0]
    directories = offset + 24 + (96 if magic == 0x10B else 112)  # PE32 or PE32+
    rva, size = struct.unpack_from("<II", pe, directories + 2 * 8)  # the resource directory
    if size == 0:
        raise ValueError("no resources")
    return offset, file_offset(pe, offset, rva)


def entries(pe, root, directory):
    named, ids = struct.unpack_from("<HH", pe, directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", pe, directory + 16 + 8 * i)
        yield name, target


def version_block(pe):
    """The bytes of the first RT_VERSION resource."""
    offset, root = resource_root(pe)
    node = root
    for level in range(3):  # type, name, language
        for name, target in entries(pe, root, node):
            if level > 0 or name == RT_VERSION:
                if target & 0x80000000:
                    node = root + (target & 0x7FFFFFFF)
                else:
                    rva, size = struct.unpack_from("<II", pe, root + target)
                    start = file_offset(pe, offset, rva)
                    return pe[start:start + size]
                break
        else:
            raise ValueError("no version resource")
    raise ValueError("no version resource")


def align(n):
    return (n + 3) & ~3


def parse_node(block, start):
    """One VS_VERSIONINFO-shaped node: (key, value bytes, is text, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, start)
    end = start + length
    key_end = start + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[start + 6:key_end].decode("utf-16-le")
    value_start = align(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = block[value_start:value_start + value_bytes]
    children = []
    child = align(value_start + value_bytes)
    while child < end:
        node = parse_node(block, child)
        children.append(node)
        child = align(node[4])
    return key, value, kind == 1, children, end


def read_version(pe):
    block = version_block(pe)
    key, value, _, children, _ = parse_node(block, 0)
    if key != "VS_VERSION_INFO" or len(value) < 52 or struct.unpack_from("<I", value, 0)[0] != 0xFEEF04BD:
        raise ValueError("malformed version resource")
    fms, fls, pms, pls = struct.unpack_from("<IIII", value, 8)
    result = [("FixedFileVersion", f"{fms >> 16}.{fms & 0xFFFF}.{fls >> 16}.{fls & 0xFFFF}"),
              ("FixedProductVersion", f"{pms >> 16}.{pms & 0xFFFF}.{pls >> 16}.{pls & 0xFFFF}")]
    for child in children:
        if child[0] != "StringFileInfo":
            continue
        for table in child[3]:
            for name, text, _, _, _ in table[3]:
                result.append((name, text.decode("utf-16-le").rstrip("\0")))
    return result


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        pe = f.read()
    try:
        pairs = read_version(pe)
    except (ValueError, struct.error) as error:
        sys.exit(f"{sys.argv[1]}: {error}")
    for name, value in pairs:
        print(f"{name}={value}")


if __name__ == "__main__":
    main()
