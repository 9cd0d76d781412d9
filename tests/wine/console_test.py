#!/usr/bin/env python3
"""quillmar-lookup.exe in a real console: wine on a terminal, as a user at the
command prompt sees it: alone in code pages 437, 936 and 65001, and with
Windows' own text tools reading its output through a pipe or a file in 936
and 65001. Its Chinese must read exactly as the Linux program's.

Usage: console_test.py WINE LOOKUP_EXE HOST_LOOKUP   (WINEPREFIX set)
"""
import fcntl
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

wine, exe, host = sys.argv[1:4]
folder, program = os.path.split(os.path.abspath(exe))


# Said after the command line's own output, through the same console: once it
# shows, everything before it has been written.
END = "quillmar-console-test-end"


def at_prompt(code_page, line):
    """What the console shows for a command line typed at cmd's prompt after chcp."""
    leader, follower = pty.openpty()
    # Wide enough that the console wraps no entry, tall enough that more never pauses.
    fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 4000, 0, 0))
    started = subprocess.Popen([wine, "cmd", "/c", f"chcp {code_page} >nul & {line} & echo {END}"],
                               stdin=follower, stdout=follower, stderr=follower, start_new_session=True, cwd=folder)
    os.close(follower)
    data = b""
    deadline = time.monotonic() + 60
    while END.encode() not in data and time.monotonic() < deadline:
        ready, _, _ = select.select([leader], [], [], 0.2)
        if ready:
            try:
                chunk = os.read(leader, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
    started.wait(timeout=30)
    os.close(leader)
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", data).replace(b"\r", b"")
    return text.decode("utf-8", "replace").split(END)[0].strip("\n")


def host_says(*args):
    done = subprocess.run([host, *args], capture_output=True)
    return (done.stdout + done.stderr).decode("utf-8").strip("\n")


failures = []


def check(what, shown, expected):
    if shown != expected:
        failures.append(f"{what} shows:\n{shown[:400]}\ninstead of:\n{expected[:400]}")


# The console itself shows the text right whatever its code page, 437 too.
for args in (["691"], ["999"], ["PPPoE"], ["691", "错误"]):
    for code_page in (437, 936, 65001):
        check(f"{code_page}: 'quillmar-lookup {' '.join(args)}'", at_prompt(code_page, " ".join([program, *args])),
              host_says(*args))

# Wine's find matches ASCII alone and takes quotes as part of the text, so its
# pattern is a bare ASCII word that picks Chinese lines; its findstr may be a
# stub that prints nothing, so findstr is checked where it finds a probe.
isp_lines = "\n".join(line for line in host_says("错误").split("\n") if "ISP" in line)
findstr_works = at_prompt(65001, "echo probe| findstr probe").strip() == "probe"
if not findstr_works:
    print("console_test: this wine's findstr finds nothing; findstr is not checked")
scratch = tempfile.mkdtemp(prefix="quillmar-console-")
windows_scratch = "Z:" + scratch.replace("/", "\\")
for code_page, encoding in ((936, "cp936"), (65001, "utf-8")):
    check(f"{code_page}: '691 | more'", at_prompt(code_page, f"{program} 691 | more"), host_says("691"))
    check(f"{code_page}: '错误 | find ISP'", at_prompt(code_page, f"{program} 错误 | find ISP"), isp_lines)
    if findstr_works:
        check(f"{code_page}: '错误 | findstr ISP'", at_prompt(code_page, f"{program} 错误 | findstr ISP"), isp_lines)
    at_prompt(code_page, f"{program} 691 > {windows_scratch}\\text.txt & {program} --json 691 > {windows_scratch}\\json.txt")
    for name, args, wanted in (("text.txt", ["691"], encoding), ("json.txt", ["--json", "691"], "utf-8")):
        with open(os.path.join(scratch, name), "rb") as written:
            check(f"{code_page}: 'quillmar-lookup {' '.join(args)} > {name}' as {wanted}",
                  written.read().decode(wanted, "replace").strip("\n"), host_says(*args))

# Where the code page cannot hold the entries, the file still gets them, each
# character the page lacks as "?" or as the page's nearest one ("," for "，"),
# and the console is told once how many were lost, and what to do.
for args, exit_code in ((["691"], 0), (["999"], 1), (["--list"], 0)):
    line = " ".join([program, *args])
    shown = at_prompt(437, f"{line} > {windows_scratch}\\lossy.txt & echo exit %errorlevel%")
    with open(os.path.join(scratch, "lossy.txt"), "rb") as written:
        text = written.read().decode("cp437").replace("\r", "").strip("\n")
    meant = host_says(*args)
    lacking = [c.encode("cp437", "replace") == b"?" for c in meant]
    check(f"437: '{line} > lossy.txt' as cp437", "".join(
        c if c == m or not lack else m for c, m, lack in zip(text, meant, lacking)) if len(text) == len(meant) else text,
        meant)
    lost = sum(1 for c, m in zip(text, meant) if c == "?" != m)
    check(f"437: '{line} > lossy.txt'", shown,
          f"quillmar-lookup: code page 437 cannot show {lost} characters of the output: they were written as "
          f'"?"; to see them, run chcp 65001 or chcp 936 first, or use --json\nexit {exit_code}')

shutil.rmtree(scratch)
if failures:
    print("console_test: " + "\n\nconsole_test: ".join(failures), file=sys.stderr)
    sys.exit(1)
print("quillmar-lookup.exe reads right in a console and through Windows' text tools")
