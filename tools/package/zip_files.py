#!/usr/bin/env python3
"""Writes a ZIP archive whose bytes follow from the files' names and contents alone.

Usage: zip_files.py ARCHIVE SECONDS NAME=PATH...

Entries in name order, each dated SECONDS after 1970 (UTC, as the ZIP format keeps it: to two
seconds, not before 1980), marked as made on Unix with mode 644 (755 for a .exe) and deflated at
level 9; no extra fields.
"""
import sys
import time
import zipfile


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    archive, seconds, entries = argv[1], int(argv[2]), argv[3:]
    date_time = max(time.gmtime(seconds)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(archive, "w") as out:
        for name, path in sorted(entry.split("=", 1) for entry in entries):
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3
            mode = 0o755 if name.lower().endswith(".exe") else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                out.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main(sys.argv)
