#!/usr/bin/env python3
"""Packs FOLDER (a Windows copy, or the web edition's files) into FOLDER.zip,
the same bytes from every build of one commit: entries in name order, each
dated by SOURCE_DATE_EPOCH, with no owner, permissions or access time of the
build machine. Also dates every file of the folder by it, for the installer
made from the same folder, which keeps each file's time.

Usage: zip_folder.py FOLDER SOURCE_DATE_EPOCH
"""
import os
import sys
import time
import zipfile

# What Windows marks a file that was never backed up, and a folder.
ARCHIVE, DIRECTORY = 0x20, 0x10


def entry(name, date, attributes):
    info = zipfile.ZipInfo(name, date)
    info.create_system = 0  # MS-DOS and Windows: the attributes are Windows' own
    info.external_attr = attributes
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(folder, epoch):
    epoch = int(epoch)
    # A zip's times are two-second steps of an unzoned clock, read as UTC.
    date = time.gmtime(epoch)[:6]
    folder = os.path.normpath(folder)
    top = os.path.basename(folder)
    paths = []
    for parent, folders, files in os.walk(folder):
        folders.sort()
        paths.append(parent)
        paths += [os.path.join(parent, name) for name in sorted(files)]
    with zipfile.ZipFile(folder + ".zip", "w") as archive:
        for path in paths:
            os.utime(path, (epoch, epoch), follow_symlinks=False)
            name = os.path.join(top, os.path.relpath(path, folder)).replace(os.sep, "/")
            if os.path.isdir(path):
                archive.writestr(entry(os.path.normpath(name) + "/", date, DIRECTORY), b"")
            else:
                with open(path, "rb") as source:
                    archive.writestr(entry(name, date, ARCHIVE), source.read())


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(*sys.argv[1:])
