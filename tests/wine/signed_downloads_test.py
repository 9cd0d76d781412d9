#!/usr/bin/env python3
"""The Windows downloads packed with a certificate are signed and still work.

Every program in the signed zips and the signed installer verify against the
certificate's authority, and a program's signature is all that sets it apart
from the unsigned one; the unsigned downloads carry none. Under wine
(WINEPREFIX set, on a display), each signed quillmar-lookup.exe prints what
the unsigned one prints, the signed installer installs, every program it
writes verifies, the uninstaller too, and the uninstaller uninstalls.

Usage: signed_downloads_test.py WINE64 WINE CA SIGNED_FOLDER UNSIGNED_FOLDER
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

failures = []


def fail(what):
    failures.append(what)


def verified(ca, path):
    """Whether PATH's Authenticode signature verifies against the authority in CA."""
    checked = subprocess.run(["osslsigncode", "verify", "-CAfile", ca, "-in", path],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return checked.returncode == 0, checked.stdout.strip().splitlines()[-3:]


def unsigned_copy(path, out):
    """PATH with its signature taken off, as OUT."""
    subprocess.run(["osslsigncode", "remove-signature", "-in", path, "-out", out],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return out


def download(folder, suffix):
    found = glob.glob(os.path.join(folder, f"quillmar-*-windows-{suffix}"))
    if len(found) != 1:
        fail(f"{folder} holds {len(found)} quillmar-*-windows-{suffix}")
    return found[0] if found else None


def unpacked(zip_path, into):
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(into)
        return sorted(name for name in archive.namelist() if not name.endswith("/"))


def looked_up(wine, program, work):
    """What PROGRAM writes for 691 into a file, and its exit code."""
    out = os.path.join(work, "lookup.out")
    with open(out, "wb") as written:
        code = subprocess.run([wine, program, "691"], stdout=written, stderr=subprocess.DEVNULL).returncode
    with open(out, "rb") as written:
        return written.read(), code


def check_zips(ca, wine_of, signed, unsigned, work):
    for arch, wine in wine_of.items():
        signed_zip, unsigned_zip = download(signed, f"{arch}.zip"), download(unsigned, f"{arch}.zip")
        if not signed_zip or not unsigned_zip:
            continue
        mine, theirs = os.path.join(work, "signed", arch), os.path.join(work, "unsigned", arch)
        names = unpacked(signed_zip, mine)
        if names != unpacked(unsigned_zip, theirs):
            fail(f"{os.path.basename(signed_zip)} holds other files than the unsigned zip")
            continue
        for name in names:
            path, plain = os.path.join(mine, name), os.path.join(theirs, name)
            with open(plain, "rb") as original:
                plain_bytes = original.read()
            if not name.endswith(".exe"):
                with open(path, "rb") as copy:
                    if copy.read() != plain_bytes:
                        fail(f"{arch} {name} differs from the unsigned zip's")
                continue
            ok, said = verified(ca, path)
            if not ok:
                fail(f"{arch} {name} does not verify: {' '.join(said)}")
            if verified(ca, plain)[0]:
                fail(f"the unsigned zip's {arch} {name} carries a signature")
            with open(unsigned_copy(path, path + ".bare"), "rb") as bare:
                if bare.read() != plain_bytes:
                    fail(f"{arch} {name} without its signature is not the unsigned program")
        program = os.path.join(mine, os.path.dirname(names[0]), "quillmar-lookup.exe")
        said, code = looked_up(wine, program, work)
        expected = looked_up(wine, os.path.join(theirs, os.path.dirname(names[0]), "quillmar-lookup.exe"), work)
        if code or b"691" not in said or (said, code) != expected:
            fail(f"the signed {arch} quillmar-lookup.exe printed {said[:200]!r} with exit {code}, "
                 f"the unsigned one {expected[0][:200]!r} with exit {expected[1]}")


def check_installer(ca, wine, signed, unsigned):
    installer, plain = download(signed, "setup.exe"), download(unsigned, "setup.exe")
    if not installer or not plain:
        return
    ok, said = verified(ca, installer)
    if not ok:
        fail(f"the signed installer does not verify: {' '.join(said)}")
    if verified(ca, plain)[0]:
        fail("the unsigned installer carries a signature")
    folder = "Signed"
    target = os.path.join(os.environ["WINEPREFIX"], "drive_c", folder)
    shutil.rmtree(target, ignore_errors=True)
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    code = subprocess.run([wine, installer, "/S", f"/D=C:\\{folder}"]).returncode
    subprocess.run([wineserver, "-w"])
    uninstaller = os.path.join(target, "Uninstall.exe")
    if code or not os.path.isfile(os.path.join(target, "quillmar-lookup.exe")) or not os.path.isfile(uninstaller):
        return fail(f"the signed installer exited with {code} and left {sorted(os.listdir(target)) if os.path.isdir(target) else 'no folder'}")
    for name in sorted(os.listdir(target)):
        if name.lower().endswith(".exe"):
            ok, said = verified(ca, os.path.join(target, name))
            if not ok:
                fail(f"the installed {name} does not verify: {' '.join(said)}")
    code = subprocess.run([wine, uninstaller, "/S"]).returncode
    subprocess.run([wineserver, "-w"])
    if code or os.path.exists(os.path.join(target, "quillmar-lookup.exe")):
        fail(f"the signed uninstaller exited with {code} and left {sorted(os.listdir(target))}")


def main(wine64, wine, ca, signed, unsigned):
    with tempfile.TemporaryDirectory() as work:
        check_zips(ca, {"x64": wine64, "x86": wine}, signed, unsigned, work)
    check_installer(ca, wine, signed, unsigned)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(*sys.argv[1:])
    for failure in failures:
        print(f"signed_downloads_test: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)
