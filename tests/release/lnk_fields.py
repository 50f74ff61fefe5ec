#!/usr/bin/env python3
"""Prints a shell link's (.lnk) target and working folder, read from the file itself:
target=PATH (the link information's local base path) and working_folder=PATH (the string data's
working folder), one a line. Fails on a file that is not a shell link.
Usage: lnk_fields.py FILE.lnk"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 32, 64, 128
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def fields(data):
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C or data[4:20] != LINK_CLSID:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _, base_offset = struct.unpack_from("<5I", data, at)
        if header_size >= 0x24:
            unicode_offset = struct.unpack_from("<I", data, at + 0x1C)[0]
            start = end = at + unicode_offset
            while data[end:end + 2] != b"\0\0":
                end += 2
            target = data[start:end].decode("utf-16-le")
        elif info_flags & 1:
            target = data[at + base_offset:data.index(b"\0", at + base_offset)].decode("cp1252")
        at += size
    # The string data, in this order, each present when its flag is set.
    strings = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_folder"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        at += 2
        width = 2 if flags & IS_UNICODE else 1
        raw = data[at:at + count * width]
        # Not terminated by the format; Wine's writer counts a terminating NUL in.
        strings[name] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
        at += count * width
    return target, strings.get("working_folder", "")


def main():
    with open(sys.argv[1], "rb") as link:
        target, working_folder = fields(link.read())
    print(f"target={target}")
    print(f"working_folder={working_folder}")


if __name__ == "__main__":
    main()
