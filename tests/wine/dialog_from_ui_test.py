#!/usr/bin/env python3
"""The Windows dialog maker on small forms: what Designer leaves out, what
the resource compiler must read literally, which label is a picture, the
ids it gives and the names it gives them.

Usage: dialog_from_ui_test.py DIALOG_FROM_UI.py
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

MAKER = sys.argv.pop(1) if len(sys.argv) > 1 else None


def widget(kind, name, box, *properties):
    x, y, width, height = box
    return (f'<widget class="{kind}" name="{name}"><property name="geometry"><rect><x>{x}</x><y>{y}</y>'
            f'<width>{width}</width><height>{height}</height></rect></property>{"".join(properties)}</widget>')


def string(name, text):
    return f'<property name="{name}"><string>{text}</string></property>'


PICTURE = '<property name="picture" stdset="0"><bool>true</bool></property>'


def font(family, points):
    return f'<property name="font"><font><family>{family}</family><pointsize>{points}</pointsize></font></property>'


def form(*children, face=font("宋体", 9)):
    page = widget("QWidget", "Page", (0, 0, 100, 50), widget("QGroupBox", "Group", (0, 0, 100, 50), *children))
    return ('<ui version="4.0"><class>Form1</class>'
            + widget("QWidget", "Form1", (0, 0, 200, 150), string("windowTitle", "T"), face,
                     widget("QLabel", "Banner", (0, 0, 200, 20), PICTURE),
                     widget("QTabWidget", "Tabs", (0, 20, 200, 100),
                            page[:-len("</widget>")] + '<attribute name="title"><string>P</string></attribute></widget>'))
            + "</ui>")


def made(ui):
    with tempfile.TemporaryDirectory() as directory:
        paths = [os.path.join(directory, name) for name in ("form.ui", "dialog.rc", "layout.h", "ids.h")]
        with open(paths[0], "w", encoding="utf-8") as out:
            out.write(ui)
        subprocess.run([sys.executable, MAKER, *paths], check=True, capture_output=True, text=True)
        return [pathlib.Path(path).read_text(encoding="utf-8") for path in paths[1:]]


class DialogFromUi(unittest.TestCase):
    def test_takes_what_designer_leaves_at_its_default(self):
        dialog, _, _ = made(form(widget("QPlainTextEdit", "Memo", (8, 8, 80, 30))))
        self.assertIn('CONTROL "", IDC_MEMO, "Edit", WS_BORDER | ES_MULTILINE', dialog)

    def test_captions_reach_the_resource_compiler_literally(self):
        cases = [("C:\\Temp", '"C:\\\\Temp"'), ('say "hi"', '"say ""hi"""'), ("a\\\\b", '"a\\\\\\\\b"')]
        for caption, written in cases:
            with self.subTest(caption=caption):
                dialog, _, _ = made(form(widget("QPushButton", "Go", (8, 8, 40, 20), string("text", caption))))
                self.assertIn(f"CONTROL {written}, IDC_GO,", dialog)

    def test_a_picture_is_what_the_form_marks_and_an_empty_label_stays_a_label(self):
        dialog, layout, _ = made(form(widget("QLabel", "Empty", (8, 8, 40, 12))))
        self.assertIn('IDC_BANNER, "Static", SS_BITMAP | WS_CLIPSIBLINGS', dialog)
        self.assertIn('IDC_EMPTY, "Static", SS_LEFT', dialog)
        self.assertIn("{IDC_BANNER, 0, {0, 0, 200, 20}, false, 0}", layout)
        self.assertIn("{IDC_EMPTY, 1, {8, 8, 40, 12}, true, 0}", layout)

    def test_ids_count_the_window_from_1001_and_each_page_from_its_hundred(self):
        _, _, ids = made(form(widget("QLabel", "Caption", (8, 8, 40, 12), string("text", "c"),
                                     '<property name="buddy"><cstring>Box</cstring></property>'),
                              widget("QLineEdit", "Box", (50, 8, 40, 12))))
        for line in ("#define IDD_FORM1 100", "#define IDD_TABSHEET1 101", "#define IDC_BANNER 1001",
                     "#define IDC_TABS 1002", "#define IDC_GROUP 1101", "#define IDC_CAPTION 1102",
                     "#define IDC_BOX 1103"):
            self.assertIn(line + "\n", ids)
        self.assertIn('#include "resource_ids.h"', ids)

    def test_the_dialogs_are_in_the_forms_font_and_placed_in_its_units(self):
        cases = [(font("宋体", 9), 'FONT 9, "宋体"', "IDD_FORM1 DIALOGEX 0, 0, 133, 100"),
                 (font("Tahoma", 12), 'FONT 12, "Tahoma"', "IDD_FORM1 DIALOGEX 0, 0, 100, 75")]
        for face, line, size in cases:
            with self.subTest(font=line):
                dialog, _, _ = made(form(face=face))
                self.assertEqual(dialog.count(line + ", 400, 0, 134\n"), 2)
                self.assertIn(size + "\n", dialog)

    def test_gives_the_spoken_names_by_id_to_the_string_table_and_the_code(self):
        _, layout, _ = made(form(widget("QPushButton", "Go", (8, 8, 40, 20), string("accessibleName", 'say "去"')),
                                 widget("QLabel", "Caption", (8, 30, 40, 12), string("text", "c"),
                                        '<property name="buddy"><cstring>Box</cstring></property>'),
                                 widget("QLineEdit", "Box", (50, 30, 40, 12), string("accessibleName", "unsaid"))))
        self.assertIn('{IDC_GO, u"say \\"去\\""},\n', layout)
        self.assertIn('{IDD_TABSHEET1, u"P"},\n', layout)
        self.assertNotIn("unsaid", layout)

    def test_names_every_control_and_page_by_its_id(self):
        _, layout, _ = made(form(widget("QPushButton", "Go", (8, 8, 40, 20))))
        for line in ('{IDC_BANNER, "Banner"}', '{IDC_TABS, "Tabs"}', '{IDD_TABSHEET1, "Page"}',
                     '{IDC_GROUP, "Group"}', '{IDC_GO, "Go"}'):
            self.assertIn(line + ",\n", layout)


if __name__ == "__main__":
    unittest.main()
