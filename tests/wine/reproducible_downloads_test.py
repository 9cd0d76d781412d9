#!/usr/bin/env python3
"""The Windows downloads are the same bytes from every build of one commit.

  times EPOCH INSTALLER ZIP...
      every time the downloads carry is SOURCE_DATE_EPOCH: the PE time stamps
      (header, resources, debug and export data) of the installer and of every
      program in the zips, the time of every file the installer unpacks, and
      every zip entry's times
  installed EPOCH WINE INSTALLER   (WINEPREFIX set, on a display)
      a silent install dates each file it writes by SOURCE_DATE_EPOCH, and the
      uninstaller it writes carries it in its PE header and in every file it
      unpacks
  rebuild CMAKE SOURCE BINARY_DIR PROGRAM TARGET WORK CMAKE_ARG...
      the program built again from a copy of the source in another folder, at
      another time, in another time zone and under another umask, is byte for
      byte the same
  sums CMAKE SOURCE BINARY_DIR PACK WORK CMAKE_ARG...
      every download in SHA256SUMS is byte for byte the same when PACK packs it
      from BINARY_DIR and from a Linux build made again as above, dated alike,
      with the same Windows downloads
"""
import lzma
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

failures = []


def fail(what):
    failures.append(what)


# PE: the file header's stamp, then the stamps of the data directories that hold one.
EXPORT, RESOURCE, DEBUG = 0, 2, 6


def pe_times(data):
    """(where, stamp) for every time stamp of a PE image."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    sections, stamp = struct.unpack_from("<HI", data, pe + 6)
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    count = struct.unpack_from("<I", data, directories - 4)[0]
    table = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(count)]
    layout = []
    for i in range(sections):
        entry = optional + optional_size + 40 * i
        virtual_size, address, raw_size, raw = struct.unpack_from("<IIII", data, entry + 8)
        layout.append((address, max(virtual_size, raw_size), raw))

    def offset(rva):
        return next(raw + rva - address for address, size, raw in layout if address <= rva < address + size)

    found = [("header", stamp)]
    if len(table) > EXPORT and table[EXPORT][0]:
        found.append(("export directory", struct.unpack_from("<I", data, offset(table[EXPORT][0]) + 4)[0]))
    if len(table) > RESOURCE and table[RESOURCE][0]:
        base = offset(table[RESOURCE][0])
        pending = [0]
        while pending:
            node = base + pending.pop()
            found.append(("resource directory", struct.unpack_from("<I", data, node + 4)[0]))
            named, numbered = struct.unpack_from("<HH", data, node + 12)
            for k in range(named + numbered):
                target = struct.unpack_from("<I", data, node + 16 + 8 * k + 4)[0]
                if target & 0x80000000:
                    pending.append(target & 0x7FFFFFFF)
    if len(table) > DEBUG and table[DEBUG][0]:
        start = offset(table[DEBUG][0])
        for k in range(table[DEBUG][1] // 28):
            found.append(("debug directory", struct.unpack_from("<I", data, start + 28 * k + 4)[0]))
    return found


def check_program(name, data, epoch):
    try:
        stamps = pe_times(data)
    except (ValueError, struct.error, StopIteration) as error:
        return fail(f"{name}: cannot read its PE header ({error})")
    for where, stamp in stamps:
        # A resource or debug directory may carry no time at all.
        if stamp != epoch and not (where != "header" and stamp == 0):
            fail(f"{name}: {where} time stamp {stamp} ({time.ctime(stamp)}), not {epoch}")


# An NSIS installer (and the uninstaller it writes): after the stub, a first
# header, then, compressed as one LZMA stream, the script's header and the
# files. Each file the script unpacks is an entry of opcode EXTRACT_FILE
# whose fourth and fifth values are the FILETIME the file gets.
FIRST_HEADER = b"\xef\xbe\xad\xdeNullsoftInst"
ENTRIES_BLOCK, STRINGS_BLOCK, ENTRY_SIZE, EXTRACT_FILE = 2, 3, 28, 20
NTFS_EPOCH = 11644473600  # seconds from 1601, where Windows' clock starts, to 1970
NO_TIME = (0xFFFFFFFF, 0xFFFFFFFF)  # what NSIS stores for a file it leaves undated


def in_two_second_steps(epoch):
    """The time as a zip and NSIS keep a file's, which drop an odd second."""
    return epoch - epoch % 2


def nsis_times(data):
    """(name, time in seconds since 1970) of every file the installer unpacks."""
    start = data.find(FIRST_HEADER) - 4
    if start < 0:
        raise ValueError("no NSIS first header")
    stream = data[start + 28:]
    properties, dictionary = stream[0], struct.unpack_from("<I", stream, 1)[0]
    lzma1 = {"id": lzma.FILTER_LZMA1, "dict_size": dictionary,
             "lc": properties % 9, "lp": properties // 9 % 5, "pb": properties // 45}
    decompressor = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[lzma1])
    unpacked = decompressor.decompress(stream[5:], max_length=4)
    size = struct.unpack("<I", unpacked)[0]
    header = b""
    while len(header) < size and not decompressor.eof:
        header += decompressor.decompress(b"", max_length=size - len(header))
    offset, count = struct.unpack_from("<II", header, 4 + 8 * ENTRIES_BLOCK)
    strings = struct.unpack_from("<I", header, 4 + 8 * STRINGS_BLOCK)[0]

    def text(at):
        # UTF-16, where a variable is a code of NSIS's own and the variable's number.
        start = strings + 2 * at
        end = next(i for i in range(start, len(header) - 1, 2) if header[i:i + 2] == b"\0\0")
        return re.sub("[\x01-\x04].", "$…", header[start:end].decode("utf-16-le", "replace"), flags=re.S)

    for k in range(count):
        opcode, *values = struct.unpack_from("<7I", header, offset + ENTRY_SIZE * k)
        if opcode == EXTRACT_FILE and tuple(values[3:5]) != NO_TIME:
            yield text(values[1]), (values[4] << 32 | values[3]) // 10**7 - NTFS_EPOCH


def check_installer(name, data, epoch):
    check_program(name, data, epoch)
    try:
        stamps = list(nsis_times(data))
    except (ValueError, struct.error, lzma.LZMAError, StopIteration) as error:
        return fail(f"{name}: cannot read its NSIS header ({error})")
    if not stamps:
        fail(f"{name}: no file to unpack found in its NSIS header")
    kept = in_two_second_steps(epoch)
    for file, stamp in stamps:
        if stamp != kept:
            fail(f"{name}: unpacks {file} dated {stamp} ({time.ctime(stamp)}), not {kept}")


# Extra fields of a zip entry that hold times: Info-ZIP's Unix times and NTFS's.
EXTENDED_TIME, NTFS = 0x5455, 0x000A


def extra_times(extra):
    while len(extra) >= 4:
        kind, size = struct.unpack_from("<HH", extra)
        body = extra[4:4 + size]
        if kind == EXTENDED_TIME:
            flags, times = body[0], body[1:]
            for bit, label in enumerate(("modified", "accessed", "created")):
                if flags & (1 << bit) and len(times) >= 4:
                    yield label, struct.unpack_from("<I", times)[0]
                    times = times[4:]
        elif kind == NTFS:
            for k in range(3):
                ticks = struct.unpack_from("<Q", body, 8 + 8 * k)[0]
                yield ("modified", "accessed", "created")[k], ticks // 10**7 - NTFS_EPOCH
        extra = extra[4 + size:]


def check_zip(path, epoch):
    date = time.gmtime(in_two_second_steps(epoch))[:6]
    name = os.path.basename(path)
    with zipfile.ZipFile(path) as archive:
        for entry in archive.infolist():
            where = f"{name}: {entry.filename}"
            if entry.date_time != date:
                fail(f"{where} dated {entry.date_time}, not {date}")
            for label, stamp in extra_times(entry.extra):
                if stamp != epoch:
                    fail(f"{where} {label} {stamp} in its extra field, not {epoch}")
            if entry.filename.lower().endswith(".exe"):
                check_program(where, archive.read(entry), epoch)


def times(epoch, installer, *zips):
    epoch = int(epoch)
    with open(installer, "rb") as exe:
        check_installer(os.path.basename(installer), exe.read(), epoch)
    for path in zips:
        check_zip(path, epoch)


def installed(epoch, wine, installer):
    epoch = int(epoch)
    folder = "Reproducible"
    target = os.path.join(os.environ["WINEPREFIX"], "drive_c", folder)
    shutil.rmtree(target, ignore_errors=True)
    code = subprocess.run([wine, installer, "/S", f"/D=C:\\{folder}"]).returncode
    subprocess.run([os.path.join(os.path.dirname(wine), "wineserver"), "-w"])
    if code:
        return fail(f"the installer exited with {code}")
    uninstaller = os.path.join(target, "Uninstall.exe")
    if not os.path.isfile(uninstaller):
        return fail(f"the installer wrote no {uninstaller}")
    with open(uninstaller, "rb") as exe:
        check_installer("the installed Uninstall.exe", exe.read(), epoch)
    kept = in_two_second_steps(epoch)
    for parent, _, files in os.walk(target):
        for name in files:
            path = os.path.join(parent, name)
            stamp = int(os.stat(path).st_mtime)
            # The uninstaller is written at install time, not unpacked.
            if path != uninstaller and stamp != kept:
                fail(f"installed {os.path.relpath(path, target)} dated {stamp}, not {kept}")


def build_again(cmake, source, binary_dir, work, target, cmake_args):
    """The build made again from a copy of the source in WORK, at another time,
    in another time zone and under another umask: its folder, or None."""
    source, binary_dir, work = (os.path.realpath(p) for p in (source, binary_dir, work))
    copy, build = os.path.join(work, "source"), os.path.join(work, "build")
    shutil.rmtree(work, ignore_errors=True)
    left_out = {os.path.join(source, ".git"), os.path.join(source, "build"), binary_dir}
    shutil.copytree(source, copy, symlinks=True,
                    ignore=lambda folder, names: [n for n in names if os.path.join(folder, n) in left_out])
    def in_copy(arg):
        name, _, path = arg.partition("=")
        inside = path.startswith(source + os.sep) and not any(path.startswith(p + os.sep) for p in left_out)
        return f"{name}={copy}{path[len(source):]}" if inside else arg

    # What names a file of the source names the copy's (the libraries stay the build's).
    args = [in_copy(arg) for arg in cmake_args]
    os.environ.pop("SOURCE_DATE_EPOCH", None)
    os.environ["TZ"] = "Pacific/Kiritimati"
    os.umask(0o077)
    for step in ([cmake, "-S", copy, "-B", build, "-G", "Ninja", *args],
                 [cmake, "--build", build, "--target", target]):
        if not run(step):
            return None
    return build


def run(command):
    made = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if made.returncode:
        fail(f"{' '.join(command[:3])} failed:\n{made.stdout[-4000:]}")
    return made.returncode == 0


def same_bytes(name, first, second):
    with open(first, "rb") as one, open(second, "rb") as other:
        built, again = one.read(), other.read()
    if built != again:
        differ = [i for i in range(min(len(built), len(again))) if built[i] != again[i]]
        fail(f"{name} built again in {os.path.dirname(second)} differs: sizes {len(built)} and {len(again)}, "
             f"{len(differ)} bytes differ, the first at offset {differ[0] if differ else min(len(built), len(again))}")
    return built == again


def rebuild(cmake, source, binary_dir, program, target, work, *cmake_args):
    build = build_again(cmake, source, binary_dir, work, target, cmake_args)
    if build:
        relative = os.path.relpath(program, os.path.realpath(binary_dir))
        if same_bytes(relative, program, os.path.join(build, relative)):
            shutil.rmtree(work)


def sums(cmake, source, binary_dir, pack, work, *cmake_args):
    # The Windows downloads are checked above, and made again by their own
    # sub-builds; the rest are packed from a Linux build made again from scratch,
    # dated as this build dated its downloads when it packed them.
    if not run([pack, binary_dir]):
        return
    with open(os.path.join(binary_dir, "web", "CMakeCache.txt")) as cache:
        dated = [line.strip() for line in cache if line.startswith("QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH:")]
    if not dated:
        return fail(f"{binary_dir}/web/CMakeCache.txt holds no QUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH")
    epoch = dated[0].partition("=")[2]
    build = build_again(cmake, source, binary_dir, work, "all",
                        [*cmake_args, f"-DQUILLMAR_DOWNLOADS_SOURCE_DATE_EPOCH={epoch}"])
    if not build:
        return
    packages = os.path.join(binary_dir, "windows", "packages")
    again = os.path.join(build, "windows", "packages")
    os.makedirs(again, exist_ok=True)
    for name in os.listdir(packages):
        if re.fullmatch(r"quillmar-.*-windows-(setup\.exe|x64\.zip|x86\.zip)", name):
            shutil.copy(os.path.join(packages, name), again)
    if not run([pack, build]):
        return
    with open(os.path.join(packages, "SHA256SUMS")) as listed:
        names = [line.split(None, 1)[1].strip().lstrip("*") for line in listed if line.strip()]
    if not names:
        return fail(f"{packages}/SHA256SUMS lists no download")
    differing = [name for name in names + ["SHA256SUMS"]
                 if not same_bytes(name, os.path.join(packages, name), os.path.join(again, name))]
    if not differing:
        shutil.rmtree(work)


if __name__ == "__main__":
    checks = {"times": times, "installed": installed, "rebuild": rebuild, "sums": sums}
    if len(sys.argv) < 2 or sys.argv[1] not in checks:
        sys.exit(__doc__)
    checks[sys.argv[1]](*sys.argv[2:])
    for failure in failures:
        print(f"reproducible_downloads_test {sys.argv[1]}: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)
