#!/usr/bin/env python3
"""The web edition in one browser engine, driven as a person uses it, its
results compared with quillmar-lookup's.

Usage: page_test.py ENGINE QUILLMAR_LOOKUP PAGE_DIR FORM VERSION PROGRAM_ID HOST BANNER [unittest options]

ENGINE is chromium, firefox or webkit;
PAGE_DIR holds served/ (index.html and the scripts and WebAssembly beside it),
quillmar.html and the lookup's one-file script quillmar-inline.js; FORM is
the configured form the page's texts come from, VERSION, PROGRAM_ID and HOST
the build's, and BANNER the drawn banner.
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

# Nothing written beside the sources.
sys.dont_write_bytecode = True
SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path[:0] = [os.path.join(SOURCES, "browsers"), os.path.join(SOURCES, "web")]
from make_page import widget_text  # noqa: E402
from troubled_site import TroubledSite  # noqa: E402
from webdriver import open_browser  # noqa: E402

ENGINE, LOOKUP, PAGE_DIR, FORM, VERSION, PROGRAM_ID, HOST, BANNER = sys.argv[1:9]
del sys.argv[1:9]
FORM_ROOT = ET.parse(FORM).getroot()
LIMIT = int(widget_text(FORM_ROOT, "Edit1", "maxLength"))

# The command line's own table of queries, and the lookup's edge cases.
QUERIES = ["691", "61", "56k", "【错误 797】", "999", "", "-691", "错误 691",
           "PPPoE", "pppoe", "62", " 691", "691 ", "６９１", "?号", "😀691"]

FALLBACK = "quillmar-fallback.js"
# What the page says while its lookup loads, when it could not be fetched, and with scripts off.
LOADING = "正在载入查询，马上就好……"
NOT_FETCHED = "查询所需的文件没能下载（网络中断或文件缺失）。您输入的内容还在，请稍后重试。"
NO_SCRIPTS = "查询需要 JavaScript：请在浏览器的设置中允许本页运行 JavaScript，然后重新打开本页。"
SHOWN_STATE = "!document.getElementById('state').hidden && document.getElementById('state-text').innerText"
RESULT_SHOWN = "document.getElementById('Memo_show').children.length"
# The result box is busy from when the page's script starts until the lookup is loaded, or could not be.
LOOKUP_LOADED = "!document.getElementById('Memo_show').hasAttribute('aria-busy')"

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
    server = TroubledSite(os.path.join(PAGE_DIR, "served"))


def tearDownModule():
    browser.close()
    server.shutdown()


@contextlib.contextmanager
def browser_with(**settings):
    """The tests inside run in a browser started with these settings."""
    global browser
    usual, browser = browser, open_browser(ENGINE, **settings)
    try:
        yield
    finally:
        browser.close()
        browser = usual


def open_page(url, metrics=PHONE, until=LOOKUP_LOADED):
    """What went wrong in the page from the navigation until `until` holds."""
    browser.set_window_size(metrics["width"], metrics["height"], metrics["deviceScaleFactor"], metrics["mobile"])
    browser.navigate(url)
    browser.wait_for(until)
    return browser.errors()


def phone(width):
    return {"width": width, "height": 800, "deviceScaleFactor": 2, "mobile": True}


def fetched_files():
    """The names of the files the page has asked the server for."""
    return browser.run("return performance.getEntriesByType('resource').map(e => new URL(e.name).pathname"
                       ".split('/').pop())")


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

    def test_a_value_past_the_boxs_limit_is_looked_up_as_far_as_the_box_goes(self):
        # As a script or an extension may set it: 18 MB of UTF-16, more than the lookup's memory.
        browser.run("const b = document.getElementById('Edit1'); b.value = '691'.repeat(3000000); b.focus()")
        self.assertEqual(results_after(press_enter), command_line(("691" * 3000000)[:LIMIT]))
        self.assertEqual(browser.errors(), [])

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

    def test_without_webassembly_the_same_core_answers(self):
        self.assertNotIn(FALLBACK, fetched_files())
        with browser_with(webassembly=False):
            self.assertEqual(open_page(self.url), [])
            self.assertEqual(browser.run("return typeof WebAssembly"), "undefined")
            for query in QUERIES:
                with self.subTest(query=query):
                    self.assertEqual(look_up_by(press_enter, query), command_line(query))
            self.assertEqual(browser.errors(), [])

    def test_lets_only_its_own_scripts_run_and_breaks_none_of_its_rules(self):
        policy = browser.run("return document.querySelector('meta[http-equiv=Content-Security-Policy]')?.content")
        self.assertIsNotNone(policy, "the page carries no policy")
        scripts = re.search(r"script-src ([^;]*)", policy).group(1).split()
        self.assertNotIn("'unsafe-inline'", scripts)
        self.assertIn("'wasm-unsafe-eval'", scripts)
        self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))
        # Each refusal of the policy's is recorded as an error.
        self.assertEqual(browser.errors(), [])
        self.assertNotIn(FALLBACK, fetched_files())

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

    def tearDown(self):
        server.mend()

    def test_answers_under_a_site_policy_of_its_own_scripts(self):
        # Without WebAssembly allowed, the lookup runs as JavaScript.
        for policy, falls_back in [("script-src 'self'", True), ("script-src 'self' 'wasm-unsafe-eval'", False)]:
            with self.subTest(policy=policy):
                server.headers["Content-Security-Policy"] = policy
                open_page(server.fresh())
                self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))
                self.assertEqual(FALLBACK in fetched_files(), falls_back)

    def test_under_the_header_the_build_wrote_its_held_script_answers(self):
        with open(os.path.join(PAGE_DIR, "served", "csp-header.txt"), encoding="utf-8") as f:
            name, policy = f.read().rstrip("\n").split(": ", 1)
        server.headers[name] = policy
        self.assertEqual(open_page(server.fresh()), [])
        self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))
        # Neither the page's script from its file nor the fallback: what the page holds ran.
        self.assertEqual([name for name in fetched_files() if name.endswith(".js")], ["quillmar-rescue.js"])
        self.assertEqual(browser.errors(), [])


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
            (f"?qq={PROGRAM_ID}99.0", f"您的 Quillmar 99.0 比本页提供的版本新；本页提供的是 {VERSION}。"),
            (f"?qq=Other{VERSION}", None), ("?qq=%E0%A4%A", None),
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
    return made_page(out, f"--sums={sums}")


def made_page(out, *options, form=FORM):
    """make_page.py's one-file page of the form, with these options added."""
    web = os.path.join(SOURCES, "web")
    return subprocess.run(
        [sys.executable, os.path.join(web, "make_page.py"), "--template", os.path.join(web, "page.html.in"),
         "--style", os.path.join(web, "page.css"), "--behaviour", os.path.join(web, "page.js"), "--form", form,
         "--version", VERSION, "--program-id", PROGRAM_ID, "--host", HOST, "--banner", BANNER,
         "--lookup-script", os.path.join(PAGE_DIR, "quillmar-inline.js"),
         "--fallback-script", os.path.join(PAGE_DIR, "served", FALLBACK), "--inline",
         *(f"--download={name}" for name in DOWNLOADS), *options, out],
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
    """The page at a phone's widths and a desktop's, and with a larger font:
    nothing wider than the screen, and all of it large enough to read and tap."""

    def test_no_sideways_scrolling(self):
        older, long = f"?qq={PROGRAM_ID}1.0.20100101", f"?qq={PROGRAM_ID}0." + "9" * 80
        for width, mobile, query in [(320, True, older), (390, True, older), (430, True, older),
                                     (1280, False, older), (320, True, long)]:
            with self.subTest(width=width, query=query):
                open_page(server.url + query,
                          {"width": width, "height": 800, "deviceScaleFactor": 2 if mobile else 1, "mobile": mobile})
                self.assertEqual(look_up_by(press_enter, "PPPoE"), command_line("PPPoE"))
                self.assertLessEqual(browser.run("return document.documentElement.scrollWidth"), width)

    def test_text_follows_the_browsers_font_size(self):
        with browser_with(font_size=32):
            open_page(server.url + f"?qq={PROGRAM_ID}1.0.20100101", phone(320))
            sizes = browser.run("return ['label[for=Edit1]', '#Edit1', '#Button1', '#answer', '#StatusBar1']"
                                ".map(s => [s, parseFloat(getComputedStyle(document.querySelector(s)).fontSize)])")
            self.assertEqual([name for name, size in sizes if size < 24], [])
            self.assertEqual(look_up_by(press_enter, "691"), command_line("691"))
            self.assertLessEqual(browser.run("return document.documentElement.scrollWidth"), 320)

    def test_what_a_thumb_taps_is_44_px_at_least(self):
        for width in (320, 360, 430):
            with self.subTest(width=width):
                open_page(server.url + f"?qq={PROGRAM_ID}1.0.20100101", phone(width))
                sizes = browser.run("return [...document.querySelectorAll('a, button')].filter(e => e.getClientRects()"
                                    ".length).map(e => (r => [e.innerText, r.width, r.height])"
                                    "(e.getBoundingClientRect()))")
                self.assertEqual(len(sizes), len(DOWNLOADS) + 1)
                self.assertEqual([size for size in sizes if min(size[1:]) < 44], [])

    def test_a_large_font_puts_the_version_under_the_banners_picture(self):
        # Over the picture, its text would cover the name drawn on the banner's left.
        under = ("return (p => ['Label2', 'Edit_Softver'].map(n => document.getElementById(n).getBoundingClientRect()"
                 ".top >= p.bottom))(document.querySelector('#Image1 img').getBoundingClientRect())")
        for font_size, expected in [(None, [False, False]), (32, [True, True])]:
            with browser_with(font_size=font_size) if font_size else contextlib.nullcontext():
                for width in (320, 390, 430):
                    with self.subTest(font_size=font_size, width=width):
                        open_page(server.url, phone(width))
                        self.assertEqual(browser.run(under), expected)

    def test_the_version_on_the_banner_reads_at_12_px_at_least(self):
        # The size it is drawn at, drawn into a picture (an SVG's text) or not.
        drawn = ("return [...document.querySelectorAll('#Image1 *')].filter(e => e.textContent === arguments[0])"
                 ".map(e => [parseFloat(getComputedStyle(e).fontSize) * (e.getScreenCTM ? e.getScreenCTM().a : 1),"
                 " (r => (b => r.left >= b.left && r.right <= b.right && r.top >= b.top && r.bottom <= b.bottom)"
                 "(document.getElementById('Image1').getBoundingClientRect()))(e.getBoundingClientRect())])")
        for width in (320, 360, 390, 430):
            with self.subTest(width=width):
                open_page(server.url, phone(width))
                [(size, inside)] = browser.run(drawn, VERSION)
                self.assertGreaterEqual(size, 12)
                self.assertTrue(inside, "the version is not on the banner")


class BannerFromTheForm(unittest.TestCase):
    """The banner's size and the version's places are the form's."""

    def test_a_changed_form_changes_the_page(self):
        moved = {"Image1": {"width": "500"}, "Label2": {"x": "300"}, "Edit_Softver": {"x": "330"}}
        with tempfile.TemporaryDirectory(prefix="quillmar-page-") as scratch:
            for changes in [{}, moved]:
                with self.subTest(changes=changes):
                    tree = ET.parse(FORM)
                    for name, values in changes.items():
                        for field, value in values.items():
                            tree.find(f".//widget[@name='{name}']/property[@name='geometry']/rect/{field}").text = value
                    form, page = os.path.join(scratch, "form1.ui"), os.path.join(scratch, "quillmar.html")
                    tree.write(form, encoding="utf-8")
                    made = made_page(page, form=form)
                    self.assertEqual(made.returncode, 0, made.stderr)
                    open_page("file://" + urllib.parse.quote(page),
                              {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
                    shown = browser.run(
                        "const b = document.querySelector('#Image1 img').getBoundingClientRect();"
                        "return [b.width, b.height, ...['Label2', 'Edit_Softver'].map(id =>"
                        " document.getElementById(id).getBoundingClientRect().left - b.left),"
                        " parseFloat(getComputedStyle(document.body).maxWidth)]")
                    banner = rect_of(tree, "Image1")
                    expected = [banner[2], banner[3], rect_of(tree, "Label2")[0], rect_of(tree, "Edit_Softver")[0],
                                banner[2] + 16]
                    self.assertEqual([round(x, 1) for x in shown], expected)


def rect_of(tree, name):
    node = tree.find(f".//widget[@name='{name}']/property[@name='geometry']/rect")
    return [int(node.findtext(k)) for k in ("x", "y", "width", "height")]


def ask_691():
    focus_query_box()
    browser.type_keys("691")
    press_enter()


class UnreachableLookup(unittest.TestCase):
    """The served page when what its lookup needs cannot be fetched, or not yet."""

    def tearDown(self):
        server.mend()

    def fails_then_answers(self, trouble, name):
        """The page when `name` cannot be fetched, and once it can again."""
        server.trouble[name] = trouble
        open_page(server.fresh())
        ask_691()
        self.assertEqual(browser.wait_for(SHOWN_STATE), NOT_FETCHED)
        self.assertEqual(browser.run("return document.getElementById('Edit1').value"), "691")
        self.assertEqual(result_lines(), [])
        retry = browser.run("const b = document.getElementById('retry'), r = b.getBoundingClientRect();"
                            "return [b.innerText, r.width, r.height]")
        self.assertEqual(retry[0], "重试")
        self.assertGreaterEqual(min(retry[1:]), 44)
        server.mend()
        browser.click("#retry")
        browser.wait_for(RESULT_SHOWN)
        self.assertEqual(result_lines(), command_line("691"))
        self.assertTrue(browser.run("return document.getElementById('state').hidden"))

    def test_says_so_keeps_the_query_and_tries_again(self):
        for trouble in ("missing", "cut off"):
            with self.subTest(trouble=trouble):
                self.fails_then_answers(trouble, "quillmar.wasm")

    def test_without_webassembly_too(self):
        with browser_with(webassembly=False):
            for trouble in ("missing", "cut off"):
                with self.subTest(trouble=trouble):
                    self.fails_then_answers(trouble, FALLBACK)

    def test_a_lookup_asked_for_while_loading_says_so_then_runs(self):
        # Held on the second try, once the page has loaded.
        server.trouble["quillmar.wasm"] = "missing"
        open_page(server.fresh())
        browser.wait_for(SHOWN_STATE)
        held = server.trouble["quillmar.wasm"] = threading.Event()
        browser.click("#retry")
        browser.wait_for("document.getElementById('Memo_show').getAttribute('aria-busy') === 'true'")
        ask_691()
        self.assertEqual(browser.wait_for(SHOWN_STATE), LOADING)
        self.assertEqual(result_lines(), [])
        held.set()
        browser.wait_for(RESULT_SHOWN)
        self.assertEqual(result_lines(), command_line("691"))
        self.assertTrue(browser.run("return document.getElementById('state').hidden"))


class ScriptsOff(unittest.TestCase):
    """Both forms with the browser's scripts off: a line says why nothing is looked up, and nothing typed is lost."""

    def test_says_the_lookup_needs_javascript_and_keeps_what_was_typed(self):
        with browser_with(scripts=False):
            for url in [server.url, SavedPage.url]:
                with self.subTest(url=url):
                    server.requested.clear()
                    open_page(url, until="document.readyState === 'complete'")
                    self.assertEqual(browser.run("const p = document.querySelector('noscript p');"
                                                 "return p && p.getClientRects().length && p.innerText"), NO_SCRIPTS)
                    ask_691()
                    # Then a page of its own: by the time it has loaded, a reload the key asked for would have begun.
                    self.assertEqual(browser.run("return [location.href, document.getElementById('Edit1').value]"),
                                     [url, "691"])
                    if url == server.url:
                        browser.navigate(server.url + "?after")
                        self.assertEqual([path for path in server.requested if "?" in path], ["/?after"])
if __name__ == "__main__":
    unittest.main()
