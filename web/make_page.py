#!/usr/bin/env python3
"""Makes the web page from the window's own definitions: its title, its texts,
the query box's limit and the banner's places from the Designer form, the
version, host and program identifier as the build has them, and the banner
picture, so that nothing the windows show is written twice.

Usage: make_page.py [options] OUT.html (see --help)

The page's script is held in it; the served form finds its WebAssembly beside
it and writes csp-header.txt there, the header that lets a site's policy run
it; with --inline, the page holds the WebAssembly too (the saved form). Each
form carries the policy that lets only its own scripts run.
"""
import argparse
import base64
import hashlib
import html
import os
import re
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from form_facts import named, rect  # noqa: E402


def widget_text(form, name, prop):
    node = form.find(f".//widget[@name='{name}']/property[@name='{prop}']/*")
    if node is None:
        sys.exit(f"make_page.py: the form has no {prop} for {name}")
    return node.text or ""


def read_sums(path):
    """The SHA-256 of each file SHA256SUMS lists, by name, as sha256sum writes it."""
    sums = {}
    for line in open(path, encoding="utf-8"):
        match = re.fullmatch(r"([0-9a-f]{64}) [ *](.+)\n?", line)
        if match is None:
            sys.exit(f"make_page.py: {path} has a line sha256sum does not write: {line!r}")
        sums[os.path.basename(match.group(2))] = match.group(1)
    return sums


def download_item(host, name, sha256):
    link = f'<a href="http://{html.escape(host)}/{html.escape(name)}">{html.escape(name)}</a>'
    return f"<li>{link}" + (f'<code aria-label="SHA-256">{sha256}</code>' if sha256 else "") + "</li>"


def downloads(host, names, sums_path):
    sums = read_sums(sums_path) if sums_path else {}
    missing = [name for name in names if sums_path and name not in sums]
    if missing:
        sys.exit(f"make_page.py: {sums_path} has no sum for {', '.join(missing)}")
    return "\n".join(download_item(host, name, sums.get(name)) for name in names)


def banner_columns(form):
    """The banner's columns, in the form's proportions: before the version's
    label, the label, the version's box and after it. The label and the version
    take at least their text's width, which on a narrow screen moves them left."""
    banner = rect(named(form, "Image1"))
    label = rect(named(form, "Label2"))
    version = rect(named(form, "Edit_Softver"))
    widths = [label[0], version[0] - label[0], version[2], banner[2] - version[0] - version[2]]
    return " ".join(f"minmax({least}, {width}fr)" for least, width in zip(["0", "max-content", "max-content", "0"], widths))


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def held_script(path):
    code = open(path, encoding="utf-8").read()
    if "</script" in code.lower():
        sys.exit(f"make_page.py: {path} cannot be written into a page")
    return code


class Scripts:
    """The page's script, which begins with the lookup's so that both come
    at once, held in the page and let run by its hash. In the served form the
    build has joined the two, and the page finds the WebAssembly by name; a
    rescue script from the site's own files runs the same script from its file
    where a site's policy of 'self' alone refuses the held one. The saved form
    holds the fallback too. The names are in the scripts' data- attributes."""

    def __init__(self, behaviour, lookup, fallback, rescue, inline):
        self.inline = inline
        self.names = {"fallback": os.path.basename(fallback)}
        if inline:
            self.code = held_script(lookup) + "\n" + held_script(behaviour)
            self.held = {self.names["fallback"]: held_script(fallback)}
        else:
            self.names["wasm"] = os.path.splitext(os.path.basename(lookup))[0] + ".wasm"
            self.code = held_script(behaviour)
            self.held = {}
            self.rescue = {"src": os.path.basename(rescue), "data-page": os.path.basename(behaviour)}

    def head(self):
        """The page's script runs before the rest of the page is read, so that the lookup loads
        meanwhile; the served form asks for the WebAssembly while the page is still arriving."""
        held = "".join(f'<script type="text/plain" data-file="{html.escape(name)}">{code}</script>\n'
                       for name, code in self.held.items())
        preload = "" if self.inline else \
            f'<link rel="preload" href="{html.escape(self.names["wasm"])}" as="fetch" crossorigin>\n'
        return f"{preload}{held}<script {self.data()}>{self.code}</script>"

    def body(self):
        """What ends the served page's body: after the page's script, so that it runs, if at all, once that has."""
        if self.inline:
            return ""
        rescue = " ".join(f'{k}="{html.escape(v)}"' for k, v in self.rescue.items())
        return f"<script {rescue} async {self.data()}></script>"

    def data(self):
        return " ".join(f'data-{k}="{html.escape(v)}"' for k, v in self.names.items())

    def script_sources(self):
        hashes = " ".join(digest(code) for code in [self.code, *self.held.values()])
        return hashes if self.inline else f"'self' {hashes}"

    def policy(self, style):
        fetched = "" if self.inline else " connect-src 'self';"
        return (f"default-src 'none'; script-src {self.script_sources()} 'wasm-unsafe-eval';{fetched}"
                f" style-src {digest(style)}; img-src data:; base-uri 'none'; form-action 'none'")

    def site_header(self):
        """The header that lets a site's policy run what the served page runs."""
        return f"Content-Security-Policy: script-src {self.script_sources()} 'wasm-unsafe-eval'\n"


def main():
    parser = argparse.ArgumentParser(description="Makes the Quillmar web page.")
    parser.add_argument("--template", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--form", required=True, help="the configured Designer form")
    parser.add_argument("--banner", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--host", required=True, help="the maker's web host, where the downloads are")
    parser.add_argument("--program-id", required=True, help="what the update button's address names the program by")
    parser.add_argument("--behaviour", required=True,
                        help="the page's own script; in the served form, already joined to the lookup's")
    parser.add_argument("--lookup-script", required=True,
                        help="emscripten's script of the lookup, held before the page's (or, served, beside its WebAssembly)")
    parser.add_argument("--fallback-script", required=True, help="the lookup compiled to JavaScript alone")
    parser.add_argument("--rescue-script", help="served: what runs the page's script from its file where it is refused")
    parser.add_argument("--inline", action="store_true", help="hold the scripts in the page")
    parser.add_argument("--download", action="append", default=[], help="a download's name")
    parser.add_argument("--sums", help="SHA256SUMS, whose sum of each download the page shows under it")
    parser.add_argument("out")
    args = parser.parse_args()

    form = ET.parse(args.form).getroot()
    banner = rect(named(form, "Image1"))
    with open(args.banner, "rb") as f:
        picture = base64.b64encode(f.read()).decode("ascii")
    if not args.inline and not args.rescue_script:
        sys.exit("make_page.py: the served page needs --rescue-script")
    scripts = Scripts(args.behaviour, args.lookup_script, args.fallback_script, args.rescue_script, args.inline)
    escaped = {
        "TITLE": form.findtext("widget/property[@name='windowTitle']/string"),
        "BANNER_NAME": widget_text(form, "Image1", "accessibleName"),
        "BANNER_DESCRIPTION": widget_text(form, "Image1", "accessibleDescription"),
        "VERSION_LABEL": widget_text(form, "Label2", "text"),
        "VERSION": args.version,
        "PROGRAM_ID": args.program_id,
        "QUERY_LABEL": widget_text(form, "Label1", "text"),
        "QUERY_LIMIT": widget_text(form, "Edit1", "maxLength"),
        "QUERY_BUTTON": widget_text(form, "Button1", "text"),
        "RESULT_NAME": widget_text(form, "Memo_show", "accessibleName"),
        "UPDATE_BUTTON": widget_text(form, "Button2", "text"),
        "STATUS": widget_text(form, "StatusPanel1", "text"),
    }
    shared = {"BANNER_WIDTH": str(banner[2]), "BANNER_HEIGHT": str(banner[3]), "BANNER_COLUMNS": banner_columns(form)}
    style = filled(args.style, shared)
    raw = shared | {
        "STYLE": style,
        # Quoted in the attribute by '"', which it never holds.
        "POLICY": html.escape(scripts.policy(style), quote=False),
        "BANNER": picture,
        "DOWNLOADS": downloads(args.host, args.download, args.sums),
        "BODY_SCRIPTS": scripts.body(),
        "HEAD_SCRIPTS": scripts.head(),
    }
    page = filled(args.template, {k: html.escape(v) for k, v in escaped.items()} | raw)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)
    if not args.inline:
        with open(os.path.join(os.path.dirname(os.path.abspath(args.out)), "csp-header.txt"), "w",
                  encoding="utf-8") as f:
            f.write(scripts.site_header())


def filled(path, values):
    """The file with each @NAME@ replaced by its value."""
    def fill(match):
        if match.group(1) not in values:
            sys.exit(f"make_page.py: {path} names @{match.group(1)}@, which is not known")
        return values[match.group(1)]

    return re.sub(r"@([A-Z_]+)@", fill, open(path, encoding="utf-8").read())


if __name__ == "__main__":
    main()
