#!/usr/bin/env python3
"""quillmar-lookup.exe in a real console: wine on a terminal, as a user at the
command prompt sees it. Its Chinese must read exactly as the Linux program's.

Usage: console_test.py WINE LOOKUP_EXE HOST_LOOKUP   (WINEPREFIX set)
"""
import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import termios
import time

wine, exe, host = sys.argv[1:4]


def shown_in_console(args):
    leader, follower = pty.openpty()
    # Wide enough that the console wraps no entry.
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 4000, 0, 0))
    program = subprocess.Popen([wine, exe, *args], stdin=follower, stdout=follower, stderr=follower,
                               start_new_session=True)
    os.close(follower)
    data = b""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        ready, _, _ = select.select([leader], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(leader, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        elif program.poll() is not None:
            break
    program.wait(timeout=30)
    os.close(leader)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", data).replace(b"\r", b"")
    return text.decode("utf-8", "replace").rstrip("\n")


for args in (["691"], ["999"], ["PPPoE"]):
    expected = subprocess.run([host, *args], capture_output=True, text=True).stdout.rstrip("\n")
    shown = shown_in_console(args)
    if shown != expected:
        print(f"console_test: 'quillmar-lookup {' '.join(args)}' shows in a console:\n{shown[:400]}", file=sys.stderr)
        sys.exit(1)
print("quillmar-lookup.exe reads right in a console")
