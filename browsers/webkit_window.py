#!/usr/bin/python3
"""The window WebKitWebDriver opens pages in: one WebKitGTK view filling a
window with nothing else in it, so that the window's size is the page's, with
the reader's settings given when it starts.
Usage: webkit_window.py --automation [--font-size=PX] [--no-scripts]
                        [--block=URL_PATTERN]... [--before-scripts=FUNCTION]..."""
import argparse
import json
import os
import re
import tempfile

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def blocking(patterns, content):
    """Requests for addresses like these fail, as a dropped connection does; '*' stands for anything."""
    rules = [{"trigger": {"url-filter": ".*".join(map(re.escape, p.split("*")))}, "action": {"type": "block"}}
             for p in patterns]
    store = WebKit2.UserContentFilterStore.new(tempfile.mkdtemp(prefix="quillmar-filters-"))
    loop = GLib.MainLoop()

    def saved(_, result):
        content.add_filter(store.save_finish(result))
        loop.quit()

    store.save("blocked", GLib.Bytes.new(json.dumps(rules).encode()), None, saved)
    loop.run()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--automation", action="store_true")
    parser.add_argument("--font-size", type=int)
    parser.add_argument("--no-scripts", action="store_true")
    parser.add_argument("--block", action="append", default=[])
    parser.add_argument("--before-scripts", action="append", default=[])
    options, _ = parser.parse_known_args()

    context = WebKit2.WebContext.get_default()
    context.set_automation_allowed(True)
    content = WebKit2.UserContentManager()
    for script in options.before_scripts:
        content.add_script(WebKit2.UserScript.new(f"({script})()", WebKit2.UserContentInjectedFrames.ALL_FRAMES,
                                                  WebKit2.UserScriptInjectionTime.START, None, None))
    if options.block:
        blocking(options.block, content)
    settings = WebKit2.Settings(javascript_can_access_clipboard=True)
    if options.font_size:
        settings.set_default_font_size(options.font_size)
    # The reader's switch, as Safari's: the page's scripts off and its <noscript> shown; WebDriver's still run.
    settings.set_enable_javascript(not options.no_scripts)

    def new_view(_):
        view = WebKit2.WebView(web_context=context, user_content_manager=content, settings=settings,
                               is_controlled_by_automation=True)
        window = Gtk.Window()
        window.add(view)
        view.connect("close", lambda _: window.destroy())
        window.show_all()
        return view

    def started(_, session):
        about = WebKit2.ApplicationInfo()
        about.set_name("Quillmar WebKit window")
        about.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
        session.set_application_info(about)
        session.connect("create-web-view", new_view)

    context.connect("automation-started", started)
    Gtk.main()


if __name__ == "__main__":
    os.environ.setdefault("GDK_BACKEND", "x11")
    main()
