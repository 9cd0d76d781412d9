#!/usr/bin/env python3
"""Table rows for the web edition: the whole page's size gzipped, and the time
from navigation to the first result in headless Chromium, each beside a floor:
a plain HTML page that holds the same texts, banner and result, and no lookup.
Times are medians of paired rounds, the page and its floor in turn, with the
interquartile range of their ratios.
Usage: bench_page.py CHROMIUM WEB_BUILD_DIR [ROUNDS]"""
import gzip
import os
import re
import statistics
import sys
import tempfile

# Nothing written beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from chromium import Chromium  # noqa: E402
from local_site import LocalSite  # noqa: E402

# As soon as the query box exists, 691 is asked for; the first result is when
# an entry stands in the result box. A page without the lookup holds it already.
FIRST_RESULT = """
new MutationObserver((changes, observer) => {
  const box = document.getElementById("Memo_show");
  if (box && !window.asked && window.Module) {
    window.asked = true;
    document.getElementById("Edit1").value = "691";
    document.getElementById("query").requestSubmit();
  }
  if (box && box.firstElementChild) {
    window.firstResult = performance.now();
    observer.disconnect();
  }
}).observe(document, {childList: true, subtree: true});
"""


def gzipped(*paths):
    return len(gzip.compress(b"".join(open(p, "rb").read() for p in paths), 9))


def floor_page(saved, result):
    """The saved page without its scripts, the result written into its box."""
    page = re.sub(r"<script>.*?</script>", "", open(saved, encoding="utf-8").read(), flags=re.S)
    return page.replace("></output>", f"><div>{result}</div></output>")


def first_result_ms(browser, url):
    browser.events()
    browser.page("Page.navigate", url=url)
    browser.event("Page.loadEventFired")
    return browser.wait_for("window.firstResult")


def paired(rounds, measure, floor):
    pairs = [(measure(), floor()) for _ in range(rounds)]
    ratios = [a / b for a, b in pairs]
    q = statistics.quantiles(ratios, n=4)
    return (statistics.median(a for a, _ in pairs), statistics.median(b for _, b in pairs),
            f"{statistics.median(ratios):.2f} ({q[0]:.2f}–{q[2]:.2f})")


def main():
    chromium, build = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    served, saved = os.path.join(build, "served"), os.path.join(build, "quillmar.html")
    with tempfile.TemporaryDirectory() as scratch:
        floor = os.path.join(scratch, "floor.html")
        # The 691 entry, as the page shows it.
        with open(floor, "w", encoding="utf-8") as f:
            f.write(floor_page(saved, "【错误 691】【问题】输入的用户名和密码不对，无法建立连接【原因】用户名和密码错误，"
                                      "ISP服务器故障【解决】使用正确的用户名和密码."))
        floor_size = gzipped(floor)
        whole = [os.path.join(served, n) for n in ("index.html", "quillmar.js", "quillmar.wasm")]
        for what, size in [("web page, served files, gzipped", gzipped(*whole)),
                           ("web page, saved one-file form, gzipped", gzipped(saved))]:
            print(f"{what}\t{size / 1000:.1f} KB\tplain page of the same texts\t{floor_size / 1000:.1f} KB\t"
                  f"{size / floor_size:.2f}\t≤ 30 KB")

        site = LocalSite(served)
        browser = Chromium(chromium)
        try:
            for domain in ("Page", "Network"):
                browser.page(f"{domain}.enable")
            browser.page("Network.setCacheDisabled", cacheDisabled=True)
            browser.page("Page.addScriptToEvaluateOnNewDocument", source=FIRST_RESULT)
            for what, page in [("served", site.url), ("saved, through file://", "file://" + os.path.abspath(saved))]:
                value, floor_value, ratio = paired(rounds, lambda: first_result_ms(browser, page),
                                                   lambda: first_result_ms(browser, "file://" + floor))
                print(f"web page, first result after navigation ({what})\t{value:.0f} ms\t"
                      f"plain page of the same texts\t{floor_value:.0f} ms\t{ratio}\t≤ 100 ms")
        finally:
            browser.close()
            site.shutdown()


if __name__ == "__main__":
    main()
