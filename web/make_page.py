#!/usr/bin/env python3
"""Makes the web page from the window's own definitions: its title, its texts
and the query box's limit from the Designer form, the version, host and program identifier from the build's information, and
the banner picture, so that nothing the windows show is written twice.

Usage: make_page.py [options] OUT.html (see --help)

The lookup's script is linked to beside the page (the served form) or, with
--inline, written into it together with its WebAssembly (the saved form).
"""
import argparse
import base64
import html
import os
import re
import sys
import xml.etree.ElementTree as ET


def widget_text(form, name, prop):
    node = form.find(f".//widget[@name='{name}']/property[@name='{prop}']/*")
    if node is None:
        sys.exit(f"make_page.py: the form has no {prop} for {name}")
    return node.text or ""


def cxx_constant(path, name):
    match = re.search(rf'\b{name}\s*=\s*"([^"]*)"', open(path, encoding="utf-8").read())
    if match is None:
        sys.exit(f"make_page.py: {path} defines no {name}")
    return match.group(1)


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


def preload(path, inline):
    """The served form asks for the lookup and its WebAssembly while the page is still arriving."""
    if inline:
        return ""
    script = html.escape(os.path.basename(path))
    wasm = html.escape(os.path.splitext(os.path.basename(path))[0] + ".wasm")
    return f'<link rel="preload" href="{script}" as="script">\n<link rel="preload" href="{wasm}" as="fetch" crossorigin>'


def script(path, inline):
    if not inline:
        return f'<script src="{html.escape(os.path.basename(path))}"></script>'
    code = open(path, encoding="utf-8").read()
    if "</script" in code.lower():
        sys.exit(f"make_page.py: {path} cannot be written into a page")
    return f"<script>{code}</script>"


def main():
    parser = argparse.ArgumentParser(description="Makes the Quillmar web page.")
    parser.add_argument("--template", required=True)
    parser.add_argument("--style", required=True)
    parser.add_argument("--behaviour", required=True, help="the page's own script")
    parser.add_argument("--form", required=True, help="the configured Designer form")
    parser.add_argument("--build-info", required=True)
    parser.add_argument("--banner", required=True)
    parser.add_argument("--lookup-script", required=True, help="emscripten's script of the lookup")
    parser.add_argument("--inline", action="store_true", help="write the lookup into the page")
    parser.add_argument("--download", action="append", default=[], help="a download's name")
    parser.add_argument("--sums", help="SHA256SUMS, whose sum of each download the page shows under it")
    parser.add_argument("out")
    args = parser.parse_args()

    form = ET.parse(args.form).getroot()
    host = cxx_constant(args.build_info, "kHost")
    with open(args.banner, "rb") as f:
        banner = base64.b64encode(f.read()).decode("ascii")
    escaped = {
        "TITLE": form.findtext("widget/property[@name='windowTitle']/string"),
        "BANNER_NAME": widget_text(form, "Image1", "accessibleName"),
        "BANNER_DESCRIPTION": widget_text(form, "Image1", "accessibleDescription"),
        "VERSION_LABEL": widget_text(form, "Label2", "text"),
        "VERSION": cxx_constant(args.build_info, "kVersion"),
        "PROGRAM_ID": cxx_constant(args.build_info, "kProgramId"),
        "QUERY_LABEL": widget_text(form, "Label1", "text"),
        "QUERY_LIMIT": widget_text(form, "Edit1", "maxLength"),
        "QUERY_BUTTON": widget_text(form, "Button1", "text"),
        "RESULT_NAME": widget_text(form, "Memo_show", "accessibleName"),
        "UPDATE_BUTTON": widget_text(form, "Button2", "text"),
        "STATUS": widget_text(form, "StatusPanel1", "text"),
    }
    raw = {
        "STYLE": open(args.style, encoding="utf-8").read(),
        "BEHAVIOUR": open(args.behaviour, encoding="utf-8").read(),
        "BANNER": banner,
        "DOWNLOADS": downloads(host, args.download, args.sums),
        "LOOKUP": script(args.lookup_script, args.inline),
        "PRELOAD": preload(args.lookup_script, args.inline),
    }
    values = {k: html.escape(v) for k, v in escaped.items()} | raw

    def fill(match):
        if match.group(1) not in values:
            sys.exit(f"make_page.py: {args.template} names @{match.group(1)}@, which is not known")
        return values[match.group(1)]

    page = re.sub(r"@([A-Z_]+)@", fill, open(args.template, encoding="utf-8").read())
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
