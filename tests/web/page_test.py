#!/usr/bin/env python3
"""The web edition in one browser engine, driven as a person uses it, its
results compared with quillmar-lookup's.

Usage: page_test.py ENGINE QUILLMAR_LOOKUP PAGE_DIR FORM BUILD_INFO BANNER [unittest options]

ENGINE is chromium, firefox or webkit;
PAGE_DIR holds served/ (index.html, quillmar.js, quillmar.wasm),
quillmar.html and the lookup's one-file script quillmar-inline.js; FORM is
the configured form the page's texts come from, BUILD_INFO the header that
gives the version and the program's identifier, and BANNER the drawn banner.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

# Nothing written beside the sources.
sys.dont_write_bytecode = True
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path[:0] = [os.path.join(SOURCES, "browsers"), os.path.join(SOURCES, "web")]
from local_site import LocalSite  # noqa: E402
from make_page import cxx_constant, widget_text  # noqa: E402
from webdriver import open_browser  # noqa: E402

ENGINE, LOOKUP, PAGE_DIR, FORM, BUILD_INFO, BANNER = sys.argv[1:7]
del sys.argv[1:7]
VERSION = cxx_constant(BUILD_INFO, "kVersion")
PROGRAM_ID = cxx_constant(BUILD_INFO, "kProgramId")
FORM_ROOT = ET.parse(FORM).getroot()
LIMIT = int(widget_text(FORM_ROOT, "Edit1", "maxLength"))

# The command line's own table of queries, and the lookup's edge cases.
QUERIES = ["691", "61", "56k", "【错误 797】", "999", "", "-691", "错误 691",
           "PPPoE", "pppoe", "62", " 691", "691 ", "６９１", "?号", "😀691"]

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


def command_line(query):
    """quillmar-lookup's lines for a query."""
    done = subprocess.run([LOOKUP, "--", query], capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"),
                          check=False)
    assert done.returncode in (0, 1), done.stderr
    return done.stdout.decode("utf-8").splitlines()


def setUpModule():
    global browser, server
    browser = open_browser(ENGINE)
    server = LocalSite(os.path.join(PAGE_DIR, "served"))


def tearDownModule():
    browser.close()
    server.shutdown()


def open_page(url, metrics=PHONE):
    """What went wrong in the page from the navigation until the lookup is ready."""
    browser.set_window_size(metrics["width"], metrics["height"], metrics["deviceScaleFactor"], metrics["mobile"])
    browser.navigate(url)
    browser.wait_for("Module.calledRun")
    return browser.errors()


def result_lines():
    return browser.run("return [...document.getElementById('Memo_show').children].map(e => e.innerText)")


def focus_query_box(text=""):
    browser.run(f"const b = document.getElementById('Edit1'); b.value = {js(text)}; b.focus()")


def js(text):
    """A JavaScript string literal; unlike JSON, keeps unpaired surrogates."""
    return '"' + "".join(f"\\u{unit:04x}" for unit in utf16_units(text)) + '"'


def utf16_units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def press_enter():
    browser.press("Enter")


def results_after(how):
    """The result lines that asking as `how` does puts in the emptied result box."""
    browser.run("document.getElementById('Memo_show').replaceChildren()")
    how()
    browser.wait_for("document.getElementById('Memo_show').children.length")
    return result_lines()


def look_up_by(how, query):
    """The result lines after typing the query and asking as `how` does."""
    focus_query_box()
    browser.type_keys(query)
    return results_after(how)


class LookupPage:
    """Both forms of the page; a subclass says where it is opened from."""

    url = None

    def setUp(self):
        self.assertEqual(open_page(self.url), [])

    def test_enter_gives_the_command_lines_results(self):
        for query in QUERIES:
            with self.subTest(query=query):
                self.assertEqual(look_up_by(press_enter, query), command_line(query))

    def test_tapping_the_button_gives_the_command_lines_results(self):
        for query in QUERIES:
            with self.subTest(query=query):
                self.assertEqual(look_up_by(lambda: browser.click("#Button1"), query), command_line(query))

    def test_typing_alone_looks_nothing_up(self):
        focus_query_box()
        browser.type_keys("6911")
        browser.wait_for("document.getElementById('Edit1').value === '6911'")
        self.assertEqual(result_lines(), [])

    def test_a_second_lookup_replaces_the_first(self):
        look_up_by(press_enter, "61")
        self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))

    def test_unpaired_surrogates_match_nothing(self):
        # Written as '?', as a careless conversion would, the query would find entry 29.
        for query in ["\ud800号", "691\udc00", "\udbff"]:
            with self.subTest(query=ascii(query)):
                focus_query_box(query)
                self.assertEqual(results_after(press_enter), command_line(""))

    def test_pastes_go_in_as_into_the_windows_box(self):
        cases = [
            ("691\n678", "691"),
            ("691\r\n678\r\n", "691"),
            ("\n", ""),
            ("691\u2028678", "691"),
            ("6" * (LIMIT + 1000), "6" * LIMIT),
            ("x" + "6" * LIMIT + "\n691", "x" + "6" * (LIMIT - 1)),
            # Never half a character at the limit.
            ("😀" * LIMIT, "😀" * (LIMIT // 2)),
        ]
        for pasted, kept in cases:
            with self.subTest(pasted=pasted[:12], length=len(pasted)):
                focus_query_box()
                browser.paste(pasted)
                self.assertEqual(browser.run("return document.getElementById('Edit1').value"), kept)
                self.assertEqual(results_after(press_enter), command_line(kept))

    def test_screen_reader_finds_the_box_by_its_label(self):
        for element, role, name in [("Edit1", "textbox", widget_text(FORM_ROOT, "Label1", "text")),
                                    ("Memo_show", "status", widget_text(FORM_ROOT, "Memo_show", "accessibleName"))]:
            with self.subTest(element=element):
                self.assertEqual(browser.found_by_role(role, name), [element])

    def test_the_result_can_be_selected(self):
        look_up_by(press_enter, "691")
        selected = browser.run("const s = getSelection(); s.selectAllChildren(document.getElementById('Memo_show'));"
                               "return s.toString()")
        # WebKit ends the text of a last block with a line break of its own.
        self.assertEqual(selected.removesuffix("\n"), "\n".join(command_line("691")))

    def test_shows_the_windows_texts(self):
        expected = [widget_text(FORM_ROOT, name, prop) for name, prop in
                    [("Label1", "text"), ("Button1", "text"), ("StatusPanel1", "text")]]
        shown = browser.run("return ['label[for=Edit1]', '#Button1', '#StatusBar1']"
                            ".map(s => document.querySelector(s).innerText)")
        self.assertEqual(shown, expected)
        self.assertEqual(browser.run("return document.documentElement.lang"), "zh-CN")


class ServedPage(LookupPage, unittest.TestCase):
    @property
    def url(self):
        return server.url


class SavedPage(LookupPage, unittest.TestCase):
    """The one-file form, opened from the disk as a saved page is."""

    url = "file://" + urllib.parse.quote(os.path.abspath(os.path.join(PAGE_DIR, "quillmar.html")))

    def test_needs_no_other_file(self):
        # Alone in a folder, where any other file it asked for would be missing.
        with tempfile.TemporaryDirectory(prefix="quillmar-saved-") as alone:
            page = shutil.copy(os.path.join(PAGE_DIR, "quillmar.html"), alone)
            url = "file://" + urllib.parse.quote(page)
            self.assertEqual(open_page(url), [])
            asked = browser.run("return performance.getEntriesByType('resource').map(e => e.name)")
            self.assertEqual([name for name in asked if not name.startswith("data:")], [])
            self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))


class UpdatePage(unittest.TestCase):
    """What the page says to the address the update button opens."""

    def answer_to(self, query):
        self.opened = open_page(server.url + query)
        # The page has answered by the time the lookup is ready: its script ran first.
        return browser.run("const a = document.getElementById('answer'); return a.hidden ? null : a.innerText")

    def test_answers_whether_the_version_is_the_newest(self):
        newest = f"您的 Quillmar {VERSION} 已是最新版本。"
        older = f"您的 Quillmar 1.0.20100101 不是最新版本，请下载最新版本 {VERSION}。"
        cases = [
            (f"?qq={PROGRAM_ID}{VERSION}", newest),
            (f"?qq={PROGRAM_ID}1.0.20100101", older),
            (f"?qq={PROGRAM_ID}1.0.20100101&from=update", older),
            # Missing, unknown or malformed: the page without an answer.
            ("", None), ("?qq=", None), (f"?qq={PROGRAM_ID}", None), (f"?qq={PROGRAM_ID}1.0.x", None),
            (f"?qq=Other{VERSION}", None), (f"?qq={PROGRAM_ID}99.0", None), ("?qq=%E0%A4%A", None),
            (f"?qq={PROGRAM_ID}%3Cb%3E1", None), ("?qq=a&qq=b", None), ("?q%q=1", None),
        ]
        for query, answer in cases:
            with self.subTest(query=query):
                self.assertEqual(self.answer_to(query), answer)
                self.assertEqual(self.opened, [])
                self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))

    def test_offers_the_downloads(self):
        self.answer_to(f"?qq={PROGRAM_ID}1.0.20100101")
        names = browser.run("return [...document.querySelectorAll('#downloads a')].map(a => a.innerText)")
        self.assertEqual(names, DOWNLOADS)


DOWNLOADS = [f"quillmar-{VERSION}-windows-setup.exe", f"quillmar-{VERSION}-windows-x64.zip",
             f"quillmar-{VERSION}-windows-x86.zip", "quillmar_{}_{}.deb".format(
                 VERSION, subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                                         check=True).stdout.strip())]


def packaged_page(sums_lines, out):
    """make_page.py's one-file page, as packaging makes it, with SHA256SUMS of these lines."""
    sums = os.path.join(os.path.dirname(out), "SHA256SUMS")
    with open(sums, "w", encoding="utf-8") as f:
        f.writelines(line + "\n" for line in sums_lines)
    web = os.path.join(SOURCES, "web")
    return subprocess.run(
        [sys.executable, os.path.join(web, "make_page.py"), "--template", os.path.join(web, "page.html.in"),
         "--style", os.path.join(web, "page.css"), "--behaviour", os.path.join(web, "page.js"), "--form", FORM,
         "--build-info", BUILD_INFO,
         "--banner", BANNER, "--lookup-script", os.path.join(PAGE_DIR, "quillmar-inline.js"), "--inline",
         *(f"--download={name}" for name in DOWNLOADS), f"--sums={sums}", out],
        capture_output=True, text=True, check=False)


class PackagedPage(unittest.TestCase):
    """The page packaging makes gives each download's sum from SHA256SUMS."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="quillmar-page-")
        self.page = os.path.join(self.scratch.name, "quillmar.html")

    def tearDown(self):
        self.scratch.cleanup()

    def test_shows_each_downloads_sum_under_it(self):
        sums = {name: f"{i:x}" * 64 for i, name in enumerate(DOWNLOADS, start=10)}
        # sha256sum marks binary files with '*'; the web packages, listed too, are not offered.
        lines = [f"{sums[DOWNLOADS[0]]} *{DOWNLOADS[0]}", f"{'0' * 64}  quillmar-{VERSION}-web.zip",
                 *(f"{sums[name]}  {name}" for name in reversed(DOWNLOADS[1:]))]
        made = packaged_page(lines, self.page)
        self.assertEqual(made.returncode, 0, made.stderr)
        open_page("file://" + urllib.parse.quote(self.page))
        shown = browser.run("return [...document.querySelectorAll('#downloads li')]"
                            ".map(li => [li.querySelector('a').innerText, li.querySelector('code').innerText])")
        self.assertEqual(shown, [[name, sums[name]] for name in DOWNLOADS])
        self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))

    def test_a_download_missing_from_the_sums_stops_the_page(self):
        made = packaged_page([f"{'a' * 64}  {name}" for name in DOWNLOADS[:-1]], self.page)
        self.assertNotEqual(made.returncode, 0)
        self.assertIn(DOWNLOADS[-1], made.stderr)
        self.assertFalse(os.path.exists(self.page))


class Fit(unittest.TestCase):
    """The page at a phone's widths and a desktop's: nothing wider than the screen."""

    def test_no_sideways_scrolling(self):
        for width, mobile in [(320, True), (390, True), (430, True), (1280, False)]:
            with self.subTest(width=width):
                open_page(server.url + f"?qq={PROGRAM_ID}1.0.20100101",
                          {"width": width, "height": 800, "deviceScaleFactor": 2 if mobile else 1, "mobile": mobile})
                self.assertEqual(look_up_by(press_enter, "PPPoE"), command_line("PPPoE"))
                self.assertLessEqual(browser.run("return document.documentElement.scrollWidth"), width)


if __name__ == "__main__":
    unittest.main()
