#!/usr/bin/env python3
"""Table rows for the web edition: what a first visit to the served page
fetches, gzipped, with what only a browser without WebAssembly fetches beside
it; the saved one-file form's size; and the time from navigation to the first
result, served and saved, in Chromium (also with its processor slowed 6×, as
on a low-end phone), Firefox and WebKit. Each stands beside a floor: a plain
HTML page that holds the same texts, banner and result, and no lookup. Times
are medians of paired rounds, the page and its floor in turn, with the median
and interquartile range of their ratios (bench/paired_stats).
Usage: web_page.py WEB_BUILD_DIR [ROUNDS]"""
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

# Nothing written beside the sources.
sys.dont_write_bytecode = True
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "browsers"))
from local_site import LocalSite  # noqa: E402
from webdriver import BrowserError, open_browser  # noqa: E402

# 691 is asked for once the page's own scripts have run; the first result is
# when its entry stands in the result box. A page without the lookup holds it already.
FIRST_RESULT = """() => {
  const seen = () => {
    const box = document.getElementById("Memo_show");
    if (!window.firstResult && box && box.textContent.includes("【错误 691】")) window.firstResult = performance.now();
  };
  new MutationObserver(seen).observe(document, {childList: true, subtree: true, characterData: true});
  document.addEventListener("DOMContentLoaded", () => {
    seen();
    if (window.firstResult) return;
    document.getElementById("Edit1").value = "691";
    document.getElementById("query").requestSubmit();
  });
}"""

PHONE = (390, 844, 3, True)
NAMES = {"chromium": "Chromium", "firefox": "Firefox ESR", "webkit": "WebKit"}


def gzipped(*paths):
    """Bytes on the wire, each file gzipped as a web server sends it."""
    return sum(len(gzip.compress(open(p, "rb").read(), 9)) for p in paths)


def floor_page(page, result):
    """The saved page without its scripts, the result written into its box."""
    plain = re.sub(r"<script\b.*?</script>", "", page, flags=re.S)
    return plain.replace("></output>", f">{result}</output>")


def first_result_ms(browser, url):
    browser.navigate(url)
    return browser.wait_for("window.firstResult")


def fetched(browser, url):
    """The names of the files a visit to the page fetched from its site until the first result; None without one."""
    try:
        browser.navigate(url)
        browser.wait_for("window.firstResult", timeout=10)
    except BrowserError:
        return None
    return {"index.html"} | {os.path.basename(urllib.parse.urlsplit(name).path) for name in browser.run(
        "return performance.getEntriesByType('resource').map(e => e.name)") if name.startswith(url)}


def paired(rounds, page, floor):
    """paired_stats' line for rounds of the page and its floor in turn."""
    lines = "".join(f"{page()} {floor()}\n" for _ in range(rounds))
    return subprocess.run([sys.executable, os.path.join(ROOT, "bench", "paired_stats"), "1", "2"], input=lines,
                          capture_output=True, text=True, check=True).stdout.split()


def size_rows(site, folder, saved, floor):
    floor_size = gzipped(floor)
    with_webassembly = open_browser("chromium", before_scripts=[FIRST_RESULT])
    without = open_browser("chromium", webassembly=False, before_scripts=[FIRST_RESULT])
    try:
        page = fetched(with_webassembly, site.url)
        fallback = fetched(without, site.url)
    finally:
        with_webassembly.close()
        without.close()
    rows = [("web page, served, what a first visit fetches, gzipped", page, "≤ 30 KB"),
            ("web page, served, fetched only without WebAssembly, gzipped", fallback and fallback - page, "-")]
    for what, names, goal in rows:
        size = gzipped(*(os.path.join(folder, n) for n in names)) if names is not None else None
        print(f"{what}\t{f'{size / 1000:.1f} KB' if names is not None else 'no result'}\t"
              f"plain page of the same texts\t{floor_size / 1000:.1f} KB\t"
              f"{f'{size / floor_size:.2f}' if names is not None else '-'}\t{goal}")
    print(f"web page, saved one-file form, gzipped\t{gzipped(saved) / 1000:.1f} KB\tplain page of the same texts\t"
          f"{floor_size / 1000:.1f} KB\t{gzipped(saved) / floor_size:.2f}\t-")


def time_rows(rounds, engine, site, saved, floor, slowed=1):
    browser = open_browser(engine, before_scripts=[FIRST_RESULT])
    try:
        browser.set_window_size(*PHONE)
        if slowed > 1:
            browser.throttle_cpu(slowed)
        how = f"{NAMES[engine]}, processor slowed {slowed}×" if slowed > 1 else NAMES[engine]
        for form, page, plain in [("served", site.url, site.url + "floor.html"),
                                  ("saved, through file://", "file://" + saved, "file://" + floor)]:
            value, floor_value, ratio, spread = paired(rounds, lambda: first_result_ms(browser, page),
                                                       lambda: first_result_ms(browser, plain))
            print(f"web page, first result after navigation ({form}, {how})\t{value} ms\t"
                  f"plain page of the same texts\t{floor_value} ms\t{ratio} ({spread})\t1.5")
    finally:
        browser.close()


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    with tempfile.TemporaryDirectory(prefix="quillmar-bench-") as scratch:
        # The page and its floor side by side, on one site and in one folder.
        folder = os.path.join(scratch, "served")
        shutil.copytree(os.path.join(build, "served"), folder)
        saved = shutil.copy(os.path.join(build, "quillmar.html"), scratch)
        site = LocalSite(folder)
        try:
            browser = open_browser("chromium", before_scripts=[FIRST_RESULT])
            try:
                first_result_ms(browser, "file://" + saved)
                result = browser.run("return document.getElementById('Memo_show').innerHTML")
            finally:
                browser.close()
            with open(saved, encoding="utf-8") as f:
                plain = floor_page(f.read(), result)
            floor = os.path.join(scratch, "floor.html")
            for path in (floor, os.path.join(folder, "floor.html")):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(plain)
            size_rows(site, folder, saved, floor)
            for engine, slowed in [("chromium", 1), ("chromium", 6), ("firefox", 1), ("webkit", 1)]:
                time_rows(rounds, engine, site, saved, floor, slowed)
        finally:
            site.shutdown()


if __name__ == "__main__":
    main()
