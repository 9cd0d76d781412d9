#!/usr/bin/env python3
"""Makes the Windows window's dialog templates and its pixel layout from the
Designer form, so that every caption and place is written once.

Usage: dialog_from_ui.py FORM.ui DIALOG.rc LAYOUT.h IDS.h

DIALOG.rc holds the window and its two pages as dialog templates, with the
tab captions and screen-reader names in a string table. IDS.h names the
window, its pages and every control for the resource script and the code:
the window's controls from 1001, each page's from 1001 plus a hundred times
its number, in the form's order. LAYOUT.h holds every control's place and
size in pixels at 96 DPI, which the window scales exactly to the screen's
DPI, and every control's and page's name in the form; the template's dialog
units only place the controls until then, and so are rounded freely.
"""
import os
import sys
import xml.etree.ElementTree as ET

# The form's reader, shared with the other makers; the build writes nothing
# into the source tree, compiled Python neither.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from form_facts import cxx_quoted, rect  # noqa: E402

# The form's font is Chinese: a Latin character, which a dialog unit is a
# quarter of across, is half as wide as the face is high, a dialog unit an
# eighth of that height. Its points are at 96 DPI, four thirds of a pixel each.
def pixels_per_unit(points):
    return points * 4 / 3 / 8


def prop(widget, name, kind):
    """A property's value; Designer leaves out one at its default, read as ""."""
    node = widget.find(f"property[@name='{name}']/{kind}")
    return "" if node is None else (node.text or "")


def ident(widget):
    return "IDC_" + widget.get("name").upper()


def quoted(text):
    """The text as a resource script's string literal, which doubles a quote."""
    return '"' + text.replace("\\", "\\\\").replace('"', '""') + '"'


def is_picture(widget):
    """A label the form marks as a picture shows a bitmap instead of text."""
    return widget.get("class") == "QLabel" and prop(widget, "picture", "bool") == "true"


def buddies(form):
    """Each control a label names, by name, with that label."""
    return {w.find("property[@name='buddy']/cstring").text: w for w in form.iter("widget")
            if w.find("property[@name='buddy']") is not None}


def units(box, per_unit):
    return ", ".join(str(round(v / per_unit)) for v in box)


def control(widget, per_unit):
    """The template line of one control: caption, class and styles."""
    kind = widget.get("class")
    text = prop(widget, "text", "string")
    styles = []
    if is_picture(widget):
        window_class = '"Static"'
        styles += ["SS_BITMAP", "WS_CLIPSIBLINGS"]
    elif kind == "QLabel":
        window_class = '"Static"'
        styles.append("SS_LEFT")
    elif kind == "QPushButton":
        window_class = '"Button"'
        styles += ["BS_PUSHBUTTON", "WS_TABSTOP"]
    elif kind == "QGroupBox":
        window_class = '"Button"'
        styles.append("BS_GROUPBOX")
        text = prop(widget, "title", "string")
    elif kind == "QTabWidget":
        window_class = "WC_TABCONTROLA"
        styles.append("WS_TABSTOP")
    elif kind == "QStatusBar":
        window_class = "STATUSCLASSNAMEA"
        styles += ["CCS_NOPARENTALIGN", "CCS_NORESIZE", "CCS_NODIVIDER"]
        text = prop(widget.find("widget"), "text", "string")
    elif kind in ("QLineEdit", "QPlainTextEdit"):
        window_class = '"Edit"'
        if prop(widget, "frame", "bool") != "false":
            styles.append("WS_BORDER")
        if prop(widget, "readOnly", "bool") == "true":
            styles.append("ES_READONLY")
        if kind == "QLineEdit" or prop(widget, "lineWrapMode", "enum").endswith("NoWrap"):
            styles.append("ES_AUTOHSCROLL")
        if kind == "QPlainTextEdit":
            styles += ["ES_MULTILINE", "ES_AUTOVSCROLL"]
            if prop(widget, "verticalScrollBarPolicy", "enum").endswith("AlwaysOn"):
                styles.append("WS_VSCROLL")
            if prop(widget, "horizontalScrollBarPolicy", "enum").endswith("AlwaysOn"):
                styles.append("WS_HSCROLL")
        if prop(widget, "visible", "bool") == "false":
            styles.append("NOT WS_VISIBLE")
        elif kind == "QPlainTextEdit":
            styles.append("ES_WANTRETURN")  # Enter starts a new line
        if prop(widget, "focusPolicy", "enum") != "Qt::NoFocus":
            styles.append("WS_TABSTOP")
    else:
        raise SystemExit(f"dialog_from_ui: no Windows control for {kind} {widget.get('name')}")
    return (f"  CONTROL {quoted(text)}, {ident(widget)}, {window_class}, "
            f"{' | '.join(styles)}, {units(rect(widget), per_unit)}")


def in_creation_order(widgets, labels):
    """The widgets as the dialog creates them: a label that names a control
    (its buddy) right before that control, where screen readers look for it."""
    ordered = []
    for widget in widgets:
        if widget in labels.values():
            continue
        if widget.get("name") in labels:
            ordered.append(labels[widget.get("name")])
        ordered.append(widget)
    return ordered


def page_box(tabs, page_size):
    """Where a page sits in the window: at the foot of the tab control, inset
    on the sides and below by the same border."""
    x, y, width, height = rect(tabs)
    border = (width - page_size[0]) // 2
    return (x + border, y + height - border - page_size[1], *page_size)


def identifiers(form):
    """The ids header: the window and its pages, then every control."""
    lines = ["#define IDD_FORM1 100"]
    controls = [(0, widget) for widget in form.findall("widget")]
    for tabs in form.findall("widget[@class='QTabWidget']"):
        for number, page in enumerate(tabs.findall("widget"), start=1):
            lines.append(f"#define IDD_TABSHEET{number} {100 + number}")
            for child in page.findall("widget"):
                controls += [(number, child)] + [(number, grandchild) for grandchild in child.findall("widget")]
    lines.append("")
    counts = {}
    for number, widget in controls:
        counts[number] = counts.get(number, 0) + 1
        lines.append(f"#define {ident(widget)} {1000 + 100 * number + counts[number]}")
    return "\n".join(lines) + "\n"


def with_promotions_resolved(ui):
    """The form's top widget, each widget of a class of the window's own taken
    as the Qt class it extends, which is what Windows gets."""
    extends = {c.findtext("class"): c.findtext("extends") for c in ui.iter("customwidget")}
    for widget in ui.iter("widget"):
        widget.set("class", extends.get(widget.get("class"), widget.get("class")))
    return ui.find("widget")


def main(form_path, dialog_path, layout_path, ids_path):
    form = with_promotions_resolved(ET.parse(form_path).getroot())
    labels = buddies(form)
    face = form.findtext("property[@name='font']/font/family")
    points = int(form.findtext("property[@name='font']/font/pointsize"))
    per_unit = pixels_per_unit(points)
    dialogs, strings, spoken, places, pages, names = [], [], [], [], [], []

    def template(ident_, box, style, caption, children):
        head = [f"{ident_} DIALOGEX 0, 0, {units(box[2:], per_unit)}", f"STYLE DS_SETFONT | {style}"]
        if caption is not None:
            head += ["EXSTYLE WS_EX_APPWINDOW | WS_EX_CONTROLPARENT", f"CAPTION {quoted(caption)}",
                     "CLASS FORM1_CLASS"]
        else:
            head.append("EXSTYLE WS_EX_CONTROLPARENT")
        dialogs.append("\n".join(head + [f"FONT {points}, {quoted(face)}, 400, 0, 134", "BEGIN", *children, "END", ""]))

    def speak(ident_, name):
        strings.append(f"  {ident_} {quoted(name)}")
        spoken.append(f"    {{{ident_}, u{cxx_quoted(name)}}},")

    def add(widget, parent, lines):
        name = prop(widget, "accessibleName", "string")
        if name and widget.get("name") not in labels:
            speak(ident(widget), name)
        autosized = widget.get("class") == "QLabel" and not is_picture(widget)
        buddy = widget.find("property[@name='buddy']/cstring")
        places.append(f"    {{{ident(widget)}, {parent}, {{{', '.join(map(str, rect(widget)))}}}, "
                      f"{'true' if autosized else 'false'}, {'IDC_' + buddy.text.upper() if buddy is not None else 0}}},")
        names.append(f"    {{{ident(widget)}, {quoted(widget.get('name'))}}},")
        lines.append(control(widget, per_unit))

    top = []
    for widget in in_creation_order(form.findall("widget"), labels):
        add(widget, 0, top)
        if widget.get("class") != "QTabWidget":
            continue
        for number, page in enumerate(widget.findall("widget"), start=1):
            children = []
            contents = page.findall("widget")
            size = rect(contents[0])[2:]
            pages.append(f"    {{{', '.join(map(str, page_box(widget, size)))}}},")
            names.append(f"    {{IDD_TABSHEET{number}, {quoted(page.get('name'))}}},")
            for child in contents:
                add(child, number, children)
                for grandchild in in_creation_order(child.findall("widget"), labels):
                    add(grandchild, number, children)
            speak(f"IDD_TABSHEET{number}", page.find('attribute/string').text)
            template(f"IDD_TABSHEET{number}", (0, 0, *size), "DS_CONTROL | WS_CHILD", None, children)
    template("IDD_FORM1", rect(form),
             "DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX",
             prop(form, "windowTitle", "string"), top)
    dialogs.insert(0, dialogs.pop())  # the window first, then its pages

    with open(dialog_path, "w", encoding="utf-8") as out:
        out.write("// Made from the Designer form by dialog_from_ui.py.\n")
        out.write("\n".join(dialogs))
        out.write("\nSTRINGTABLE\nBEGIN\n" + "\n".join(strings) + "\nEND\n")
    with open(ids_path, "w", encoding="utf-8") as out:
        out.write("// Made from the Designer form by dialog_from_ui.py.\n#pragma once\n"
                  '#include "resource_ids.h"\n\n' + identifiers(form))
    client = rect(form)[2:]
    with open(layout_path, "w", encoding="utf-8") as out:
        out.write("// Made from the Designer form by dialog_from_ui.py.\n#pragma once\n\n"
                  '#include "form1_ids.h"\n#include "placement.h"\n\n'
                  "namespace quillmar::win32 {\n\n"
                  f"inline constexpr Size kClientSize{{{client[0]}, {client[1]}}};\n\n"
                  "// The pages' places in the window.\n"
                  f"inline constexpr Box kPageBoxes[] = {{\n{chr(10).join(pages)}\n}};\n\n"
                  "// Every control: its parent (0 the window, else the page's number), its\n"
                  "// box inside that parent, whether it sizes itself to its caption, and the\n"
                  "// control it names, if any.\n"
                  f"inline constexpr Placement kPlacements[] = {{\n{chr(10).join(places)}\n}};\n\n"
                  "// Every control's and page's name in the form, by its id.\n"
                  f"inline constexpr FormName kFormNames[] = {{\n{chr(10).join(names)}\n}};\n\n"
                  "// What a screen reader says for each control no label names, and each\n"
                  "// page, by its id, as the string table gives it to the window.\n"
                  f"inline constexpr SpokenName kSpokenNames[] = {{\n{chr(10).join(spoken)}\n}};\n\n"
                  "}  // namespace quillmar::win32\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
