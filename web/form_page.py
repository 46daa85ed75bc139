#!/usr/bin/python3
"""Lays Form1 out from the window's own design file (form1.ui) at build
time, so that the page paints the form with its first response and cannot
drift from the window: each component becomes one element whose id is its
name, and a stylesheet of its own puts it at its designed place and size in
CSS pixels, with its font's pixel height and its colour. What the window
says to a screen reader the page says too: each field is named by its label
and described by its unit, the bold caption on top is the heading, a row of
underscores is decoration.

Usage: form_page.py DESIGN STYLE PAGE PAGE_OUT CSS_OUT

STYLE is the page's stylesheet, whose --face is the button face the form is
drawn on; PAGE the page's template, whose <main id="Form1"> gets the form.
"""

import html
import math
import re
import sys
import xml.etree.ElementTree as ElementTree

ELEMENTS = {"QLabel": "label", "QLineEdit": "input", "QPushButton": "button"}


def prop(widget, name):
    return widget.find("property[@name='%s']" % name)


def text(widget, name):
    """The value of a property: the text of its one element (<string>,
    <cstring>, <number>, ...)."""
    found = prop(widget, name)
    if found is None or len(found) == 0:
        return None
    return found[0].text or ""


def geometry(widget):
    rect = prop(widget, "geometry").find("rect")
    return tuple(int(rect.find(name).text) for name in ("x", "y", "width", "height"))


def bold(widget):
    font = prop(widget, "font")
    return font is not None and font.findtext("font/bold") == "true"


def text_colour(widget):
    """The colour of the text where the design gives one of its own."""
    palette = prop(widget, "palette")
    if palette is None:
        return None
    colour = palette.find("palette/active/colorrole[@role='WindowText']/brush/color")
    if colour is None:
        return None
    return [int(colour.find(name).text) for name in ("red", "green", "blue")]


# The relative luminance of an sRGB colour, as WCAG defines it, and the
# contrast ratio of two colours.
def luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(channel) for channel in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    light, dark = sorted((luminance(one), luminance(other)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def readable(rgb, background, ratio):
    """The design's colour where it reads against the background; otherwise
    the nearest colour of the same hue that does: its channels scaled down
    together, one step at a time, until the contrast reaches the ratio."""
    top = max(rgb)
    for level in range(top, 0, -1):
        # Halves round up.
        shade = [math.floor(channel * level / top + 0.5) for channel in rgb]
        if contrast(shade, background) >= ratio:
            return shade
    return [0, 0, 0]


def face(style):
    """The button face as the page's stylesheet names it (--face: #rrggbb)."""
    found = re.search(r"--face:\s*#([0-9a-fA-F]{6})\s*;", style)
    if not found:
        raise SystemExit("the stylesheet names no --face")
    return [int(found.group(1)[at:at + 2], 16) for at in (0, 2, 4)]


def lay_out(design, background):
    """(the form's markup, its stylesheet)."""
    root = ElementTree.fromstring(design)
    form = root.find("widget")
    _, _, width, height = geometry(form)
    rules = ["#Form1 { width: %dpx; height: %dpx; font-size: %spx; }"
             % (width, height, text(form, "characterHeight"))]
    more_contrast = []
    background_rgb = background
    client_area = form.find(".//widget[@name='ClientArea']")
    widgets = client_area.findall("widget")
    components = {}
    for widget in widgets:
        kind = widget.get("class")
        if kind not in ELEMENTS:
            raise SystemExit("the design holds a %s, which the page cannot show" % kind)
        name = widget.get("name")
        caption = text(widget, "text")
        buddy = text(widget, "buddy")
        # A bold caption that labels no field heads the form.
        heading = kind == "QLabel" and not buddy and bold(widget)
        left, top, w, h = geometry(widget)
        rule = "left: %dpx; top: %dpx; width: %dpx; height: %dpx;" % (left, top, w, h)
        size = text(widget, "characterHeight")
        if size is not None:
            rule += " font-size: %spx;" % size
        if bold(widget):
            rule += " font-weight: bold;"
        colour = text_colour(widget)
        if colour:
            # Readable against the form: 4.5:1, or 7:1 where the user asks
            # for more contrast.
            rule += " color: rgb(%d, %d, %d);" % tuple(readable(colour, background_rgb, 4.5))
            more_contrast.append("#Form1 > #%s { color: rgb(%d, %d, %d); }"
                                 % ((name,) + tuple(readable(colour, background_rgb, 7))))
        # Above the page's rules for every component of the form.
        rules.append("#Form1 > #%s { %s }" % (name, rule))
        components[name] = {"widget": widget, "kind": kind, "heading": heading,
                            "caption": caption, "buddy": buddy, "span": (top, top + h),
                            "at": (top, left)}

    labels = {name: c for name, c in components.items() if c["kind"] == "QLabel"}
    attributes = {}
    for name, component in components.items():
        widget, kind = component["widget"], component["kind"]
        attrs = [("id", name)]
        if kind == "QLabel":
            if component["buddy"]:
                attrs.append(("for", component["buddy"]))
            # A caption without a letter or a digit is a line drawn in text.
            if not any(ch.isalnum() for ch in component["caption"]):
                attrs.append(("aria-hidden", "true"))
        elif kind == "QPushButton":
            attrs.append(("type", "button"))
        else:
            attrs += [("type", "text"), ("inputmode", "decimal"), ("autocomplete", "off"),
                      ("spellcheck", "false")]
            # Named by its buddy label, or by the design's accessible name
            # where no label has it for a buddy; described by the label
            # beside it that shows its accessible description (its unit).
            top, bottom = component["span"]
            accessible = text(widget, "accessibleName")
            if accessible and not any(label["buddy"] == name for label in labels.values()):
                attrs.append(("aria-label", accessible))
            description = text(widget, "accessibleDescription")
            unit = next((label_name for label_name, label in labels.items()
                         if not label["buddy"] and label["caption"].strip() == description
                         and label["span"][0] < bottom and label["span"][1] > top), None)
            if unit:
                attrs.append(("aria-describedby", unit))
        attributes[name] = attrs

    # The document reads as the form does, row by row from the top, and the
    # controls, in that order, take the design's tab order: the browser's
    # own Tab then follows it, and goes on out of the form after the last.
    tab_order = [stop.text for stop in root.findall("tabstops/tabstop")]
    reading = sorted(components, key=lambda name: components[name]["at"])
    stops = iter(tab_order)
    order = [next(stops) if name in tab_order else name for name in reading]

    markup = []
    for name in order:
        component = components[name]
        tag = "h1" if component["heading"] else ELEMENTS[component["kind"]]
        opening = "<%s %s>" % (tag, " ".join('%s="%s"' % (key, html.escape(value))
                                             for key, value in attributes[name]))
        if tag == "input":
            markup.append(opening)
        else:
            markup.append("%s%s</%s>" % (opening, html.escape(component["caption"], quote=False),
                                         tag))
    title = text(form, "windowTitle")
    style = ("/* Form1 as its design lays it out, written by form_page.py from form1.ui. */\n"
             + "\n".join(rules) + "\n@media (prefers-contrast: more) {\n"
             + "".join("    %s\n" % rule for rule in more_contrast) + "}\n")
    return title, width, "\n".join(markup), style


def main():
    design_path, style_path, page_path, page_out, css_out = sys.argv[1:]
    with open(design_path, "rb") as file:
        design = file.read()
    with open(style_path, encoding="utf-8") as file:
        background = face(file.read())
    with open(page_path, encoding="utf-8") as file:
        page = file.read()
    title, width, markup, style = lay_out(design, background)
    form = '<main id="Form1"></main>'
    if page.count(form) != 1 or len(re.findall("<title>[^<]*</title>", page)) != 1:
        raise SystemExit("%s: no place for the form" % page_path)
    # Its width goes with it for the script that fits it to a narrow page,
    # which thus never has to ask for a layout.
    page = page.replace(form, '<main id="Form1" data-width="%d">\n%s\n</main>' % (width, markup))
    page = re.sub("<title>[^<]*</title>", lambda _: "<title>%s</title>" % html.escape(title), page)
    for path, content in ((page_out, page), (css_out, style)):
        with open(path, "w", encoding="utf-8") as file:
            file.write(content)


if __name__ == "__main__":
    main()
