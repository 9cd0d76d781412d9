#!/usr/bin/python3
"""The window as a screen reader meets it: through the AT-SPI accessibility
bus, every control a user can reach by keyboard has a name, and the hidden
catalogue box is not one of them. Runs under dbus-run-session and Xvfb.
Usage: screen_reader_test.py QUILLMAR FORM   (the window's configured Designer form)"""
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

import pyatspi

# The role a screen reader gives each kind of control the keyboard reaches.
ROLES = {"QTabWidget": "filler", "QPushButton": "push button", "QLineEdit": "text", "quillmar::ResultBox": "text"}


def reachable(form_path):
    """What a user reaches by keyboard, as the form names it: name and role.
    A control a label names is called by the label's caption, another by its
    own name or caption; each page by its tab's caption."""
    form = ET.parse(form_path).getroot()
    labels = {w.findtext("property[@name='buddy']/cstring"): w.findtext("property[@name='text']/string")
              for w in form.iter("widget") if w.find("property[@name='buddy']") is not None}
    controls = set()
    for widget in form.iter("widget"):
        role = ROLES.get(widget.get("class"))
        if role is None or widget.findtext("property[@name='focusPolicy']/enum") == "Qt::NoFocus":
            continue
        name = (labels.get(widget.get("name")) or widget.findtext("property[@name='accessibleName']/string")
                or widget.findtext("property[@name='text']/string"))
        controls.add((name, role))
        if widget.get("class") == "QTabWidget":
            controls |= {(page.findtext("attribute[@name='title']/string"), "page tab") for page in widget.findall("widget")}
    return controls


def find_application(name, deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def check(app, expected):
    """The failures of one walk of the tree, and the controls it reached."""
    failures = []
    reached = set()
    for node in walk(app):
        states = node.getState()
        if not states.contains(pyatspi.STATE_FOCUSABLE) or not states.contains(pyatspi.STATE_SHOWING):
            continue
        role = node.getRoleName()
        if not node.name:
            failures.append(f"a focusable {role} has no name (in {node.parent.getRoleName()} {node.parent.name!r}, {node.childCount} children)")
        reached.add((node.name, role))
        if "Memo_Data" in (node.description or "") or node.name.startswith("【错误"):
            failures.append("the hidden catalogue box can be reached")
    for name, role in sorted(expected - reached):
        failures.append(f"no {role} named {name!r}")
    return failures, reached


def main():
    expected = reachable(sys.argv[2])
    runtime = tempfile.TemporaryDirectory()
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime.name, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        app = find_application("Quillmar", time.time() + 20)
        if app is None:
            print("FAIL: Quillmar never appeared on the accessibility bus")
            return 1
        # The tree fills in as the window comes up: walk it until it holds
        # every expected control, or the deadline has passed.
        deadline = time.time() + 20
        while True:
            failures, reached = check(app, expected)
            if not failures or time.time() > deadline:
                break
            time.sleep(0.2)
        for failure in failures:
            print("FAIL:", failure)
        if not failures:
            print(f"{len(reached)} focusable controls, each named: " + ", ".join(n for n, _ in sorted(reached)))
        return 1 if failures else 0
    finally:
        program.terminate()
        program.wait(10)
        runtime.cleanup()


if __name__ == "__main__":
    sys.exit(main())
