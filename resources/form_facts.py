#!/usr/bin/env python3
"""Makes the header of the window's facts that code below the windows, the
windows themselves and their tests take from the Designer form: the title,
the size, the font, the banner's strip, the boxes' length limit and every
text the window shows when it starts. Prints the window's width and height
and the banner's, as a CMake list, for the build's and the tests' scripts.
The other makers that read the form take its reader from here.

Usage: form_facts.py FORM.ui FACTS.h
"""
import sys
import xml.etree.ElementTree as ET


def rect(widget):
    """A widget's place in its parent and its size: x, y, width, height."""
    node = widget.find("property[@name='geometry']/rect")
    return [int(node.find(k).text) for k in ("x", "y", "width", "height")]


def cxx_quoted(text):
    """The text as a C++ string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def named(form, name):
    widget = form.find(f".//widget[@name='{name}']")
    if widget is None:
        raise SystemExit(f"form_facts: the form has no {name}")
    return widget


def shown_texts(form):
    """Each text in view at start with the window-relative corner of its
    control and whether it is in the status bar: the window's own controls,
    the tab captions, and the first page's."""
    texts = []

    def add(widget, x, y, in_status_bar=False):
        text = widget.findtext("property[@name='text']/string")
        if text and widget.findtext("property[@name='visible']/bool") != "false":
            texts.append((text, x, y, in_status_bar))

    for widget in form.findall("widget"):
        x, y = rect(widget)[:2]
        if widget.get("class") == "QTabWidget":
            for page in widget.findall("widget"):
                texts.append((page.findtext("attribute[@name='title']/string"), x, y, False))
            for group in widget.find("widget").findall("widget"):
                gx, gy = rect(group)[:2]
                for child in group.findall("widget"):
                    cx, cy = rect(child)[:2]
                    add(child, x + gx + cx, y + gy + cy)
        else:
            add(widget, x, y)
            for child in widget.findall("widget"):
                add(child, x, y, widget.get("class") == "QStatusBar")
    return texts


def main(form_path, facts_path):
    form = ET.parse(form_path).getroot().find("widget")
    width, height = rect(form)[2:]
    font = form.find("property[@name='font']/font")
    # The form's points are at 96 DPI, where a point is 4/3 of a pixel.
    points = int(font.findtext("pointsize"))
    banner = rect(named(form, "Image1"))
    limit = named(form, "Edit1").findtext("property[@name='maxLength']/number")
    texts = ",\n".join(f"    {{{cxx_quoted(t)}, {x}, {y}, {str(s).lower()}}}" for t, x, y, s in shown_texts(form))
    with open(facts_path, "w", encoding="utf-8") as out:
        out.write(f"""// Made from the Designer form by form_facts.py.
#pragma once

#include <string_view>

namespace quillmar {{

// The window's title, and that of its message boxes.
inline constexpr std::string_view kWindowTitle = {cxx_quoted(form.findtext("property[@name='windowTitle']/string"))};

// The window's inside, in pixels at 96 DPI.
inline constexpr int kWindowWidth = {width};
inline constexpr int kWindowHeight = {height};

// The window's font: its face, and its size in pixels at 96 DPI.
inline constexpr std::string_view kWindowFontFace = {cxx_quoted(font.findtext("family"))};
inline constexpr int kWindowFontPixels = {points * 4 // 3};

// The banner's strip, in pixels at 96 DPI.
inline constexpr int kBannerWidth = {banner[2]};
inline constexpr int kBannerHeight = {banner[3]};

// How many characters the query box takes, as a Windows edit box does.
inline constexpr int kMaxTextLength = {limit};

// A text the window shows when it starts, at its control's corner in the
// window, and whether the status bar shows it, in the system's font.
struct ShownText {{
  std::string_view text;
  int x;
  int y;
  bool inStatusBar;
}};
inline constexpr ShownText kShownTexts[] = {{
{texts}
}};

}}  // namespace quillmar
""")
    print(f"{width};{height};{banner[2]};{banner[3]}", end="")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
