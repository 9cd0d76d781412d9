#!/usr/bin/python3
"""The box that says why the window cannot start, as a screen reader meets
it through the AT-SPI accessibility bus: when the lock's directory is not
private, it speaks Chinese throughout, what happened and what the user can
do, its button included, in the C locale and in a Chinese one. Runs under
dbus-run-session and Xvfb.
Usage: lock_refusal_test.py QUILLMAR"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Its bus and its walk over the accessible tree.
from screen_reader_test import pyatspi, walk


def find_shown(name, roles, deadline):
    """The names of the showing nodes of these roles in the application, once it has some."""
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.name != name:
                continue
            found = [n for n in walk(app) if n.getRoleName() in roles and n.getState().contains(pyatspi.STATE_SHOWING)]
            if any(n.getRoleName() == "push button" for n in found):
                return [(n.getRoleName(), n.name) for n in found]
        time.sleep(0.2)
    return None


def check(program, locale):
    scratch = tempfile.mkdtemp()
    shared = os.path.join(scratch, f"quillmar-{os.geteuid()}")
    os.mkdir(shared)
    os.chmod(shared, 0o770)
    env = dict(os.environ, XDG_RUNTIME_DIR="", TMPDIR=scratch, LC_ALL=locale, LANG=locale,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    shown = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        nodes = find_shown("Quillmar", {"label", "push button"}, time.time() + 20)
        if nodes is None:
            return [f"{locale}: no box with a button appeared"]
        failures = []
        for role, text in nodes:
            read = text.replace(shared, "").replace("Quillmar", "")
            if re.search("[A-Za-z]", read):
                failures.append(f"{locale}: a {role} is not all Chinese: {text!r}")
        texts = " ".join(text for _, text in nodes)
        for said in ("无法启动", shared, "请删除"):
            if said not in texts:
                failures.append(f"{locale}: the box does not say {said!r}: {texts!r}")
        return failures
    finally:
        shown.terminate()
        shown.wait(10)
        shutil.rmtree(scratch)


def main():
    failures = [f for locale in ("C", "zh_CN.UTF-8") for f in check(sys.argv[1], locale)]
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the lock-refusal box is Chinese throughout")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
