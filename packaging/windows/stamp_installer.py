#!/usr/bin/env python3
"""Stamps the installer's PE header with SOURCE_DATE_EPOCH instead of the time
NSIS's prebuilt stub carries. The uninstaller it writes takes its header from
the installer, stamp included. NSIS's integrity check leaves out the file's
first 512 bytes, where the header lies, so the installer still passes it.

Usage: stamp_installer.py INSTALLER SOURCE_DATE_EPOCH
"""
import struct
import sys

UNCHECKED = 512


def main(installer, epoch):
    with open(installer, "r+b") as exe:
        head = bytearray(exe.read(UNCHECKED))
        pe = struct.unpack_from("<I", head, 0x3C)[0]
        stamp = pe + 8
        if head[:2] != b"MZ" or head[pe:pe + 4] != b"PE\0\0" or stamp + 4 > UNCHECKED:
            sys.exit(f"stamp_installer: {installer} has no PE header in its first {UNCHECKED} bytes")
        struct.pack_into("<I", head, stamp, int(epoch))
        exe.seek(0)
        exe.write(head)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(*sys.argv[1:])
