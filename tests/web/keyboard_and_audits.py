#!/usr/bin/python3
"""The page as a keyboard user and a screen reader meet it, and the headers
it is served with.

Real keys in Debian's Chromium, headless: Tab and Shift+Tab through the
form in the design's order and on out of it, never trapped; a visible focus
on every control, at 3:1 at least against what surrounds it; each field
named by its label and described by its unit, the heading a heading, the
underline row silent (all as Chromium's accessibility tree has them); the focus on the new view's heading or first
field after a view change; the heading's colour at 4.5:1, at 7:1 where more
contrast is asked for, and the system's colours under forced colours. The
server sends exactly the headers of the page's _headers file, and the page
runs under them with a clean console.

Usage: keyboard_and_audits.py SITE
"""

import os
import sys
import tempfile
import urllib.request

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import Failure, check, poll  # noqa: E402
from web_session import (Page, SHIFT_TAB, Site, accessible, read_headers, run_test,  # noqa: E402
                         start_browser, version_folder)

SITE = sys.argv[1]

# Every control of the page's first view, in the order Tab reaches them.
TAB_ORDER = ["Edit1", "Edit2", "Edit3", "Button1", "Button2", "Edit4", "BatchLink"]

# Name, description and role of each field and of the heading as a screen
# reader gets them: the labels' captions (the browser folds their trailing
# spaces into one, or drops them), the units beside the fields.
ACCESSIBLE = {
    "Label1": ("heading", "铸铁管路沿程损失计算 ", ""),
    "Edit1": ("textbox", "管路流量:", "m3/h"),
    "Edit2": ("textbox", "管路直径:", "mm"),
    "Edit3": ("textbox", "管路长度:", "m"),
    "Edit4": ("textbox", "管路损失:", "m"),
    "Button1": ("button", "取消", ""),
    "Button2": ("button", "确定", ""),
}

# The colour maths, as WCAG defines it, done in the page.
CONTRAST = """
const rgb = (css) => css.match(/[\\d.]+/g).slice(0, 3).map(Number);
const luminance = (c) => {
    const [r, g, b] = c.map((v) => { v /= 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const ratio = (one, other) => {
    const [l, d] = [luminance(rgb(one)), luminance(rgb(other))].sort((a, b) => b - a);
    return (l + 0.05) / (d + 0.05);
};
"""


def focus_ring(page):
    """(outline style, width in px, contrast of its colour against the
    colour around it) for the focused element."""
    return page.script(CONTRAST + """
        const element = document.activeElement;
        const style = getComputedStyle(element);
        // An outline drawn inside a control stands on the control's face,
        // one drawn outside it on its parent's.
        let around = parseFloat(style.outlineOffset) < 0 ? element : element.parentElement;
        while (getComputedStyle(around).backgroundColor === 'rgba(0, 0, 0, 0)')
            around = around.parentElement || document.documentElement;
        return [style.outlineStyle, parseFloat(style.outlineWidth),
                Math.round(ratio(style.outlineColor, getComputedStyle(around).backgroundColor) * 100) / 100];
    """)


def heading_contrast(page):
    return page.script(CONTRAST + """
        const heading = document.getElementById('Label1');
        const style = getComputedStyle(heading);
        return Math.round(ratio(style.color, style.backgroundColor) * 100) / 100;""")


def check_tab_order(page):
    """Tab goes through the form in the design's order and on to the page's
    link; one more Tab leaves the page (the browser's own controls take the
    focus), and Tab comes back in at the first field. Shift+Tab the same way
    back, and out of the form before the first field."""
    check("the focus at the start", page.focused(), "Edit1")
    seen = ["Edit1"]
    for _ in TAB_ORDER[1:]:
        page.keys(Keys.TAB)
        seen.append(page.focused())
    check("the stops of Tab", seen, TAB_ORDER)
    page.keys(Keys.TAB)
    check("Tab after the last control leaves the page's controls",
          page.script("return document.activeElement === document.body || "
                      "!document.hasFocus()"), True)
    page.keys(Keys.TAB)
    check("Tab again comes back in at", page.focused(), "Edit1")
    seen = []
    page.keys(*[Keys.TAB] * 6)
    for _ in TAB_ORDER[:-1]:
        page.keys(SHIFT_TAB)
        seen.append(page.focused())
    check("the stops of Shift+Tab", seen, TAB_ORDER[-2::-1])
    # Before the page's first control, the browser's own: headless Chromium
    # has none, and goes round the document to its last control.
    page.keys(SHIFT_TAB)
    check("Shift+Tab before the first field leaves the form",
          page.script("return !document.getElementById('Form1').contains("
                      "document.activeElement)"), True)


def check_selection_on_tab(page):
    """A field entered by Tab, either way, has its text selected."""
    page.keys(*[SHIFT_TAB] * 6)
    check("back at", page.focused(), "Edit1")
    page.keys("12.5", Keys.TAB, "80", SHIFT_TAB)
    check("Edit1 entered by Shift+Tab selects",
          page.script("const f = document.activeElement;"
                      "return [f.id, f.selectionStart, f.selectionEnd]"), ["Edit1", 0, 4])
    page.keys(Keys.TAB)
    check("Edit2 entered by Tab selects",
          page.script("const f = document.activeElement;"
                      "return [f.id, f.selectionStart, f.selectionEnd]"), ["Edit2", 0, 2])


def check_focus_visible(page):
    """Every control shows its focus when reached by the keyboard: a solid
    ring (a dotted one inside a button) at 3:1 at least."""
    page.keys(SHIFT_TAB)
    check("back at", page.focused(), "Edit1")
    for name in TAB_ORDER:
        style, width, contrast = focus_ring(page)
        check("%s's focus is drawn" % name, style != "none" and width >= 1, True)
        check("%s's focus stands out at 3:1 or more" % name, contrast >= 3, True)
        page.keys(Keys.TAB)
    page.keys(SHIFT_TAB)


def check_accessibility_tree(page):
    for name, expected in ACCESSIBLE.items():
        check("%s as a screen reader has it" % name, accessible(page, name), expected)
    check("the underline row is silent", accessible(page, "Label8"), None)
    check("the heading's level", page.script(
        "const h = document.getElementById('Label1'); return h.tagName"), "H1")
    check("fields ask for a decimal keyboard", page.script(
        "return [...document.querySelectorAll('#Form1 input')].map((f) => f.inputMode)"),
        ["decimal"] * 4)
    check("no attribute outside ARIA 1.2", page.script(
        "return document.querySelectorAll('[aria-description]').length"), 0)


def check_views(page):
    """The link, by Enter: the file view's heading has the focus; its back
    link, by Enter: the form's first field."""
    page.control("Edit1").click()
    page.keys(*[Keys.TAB] * 6)
    check("before the view changes", page.focused(), "BatchLink")
    page.keys(Keys.ENTER)
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    poll("the focus on the file view's heading", lambda: page.focused() == "BatchHeading",
         seen=page.focused)
    # The back link is the view's last control.
    page.keys(*[SHIFT_TAB] * 2)
    while page.script("return document.activeElement.getAttribute('href')") != "#":
        page.keys(Keys.TAB)
    page.keys(Keys.ENTER)
    poll("the form again", lambda: page.element("Form1").is_displayed())
    poll("the focus on the form's first field", lambda: page.focused() == "Edit1",
         seen=page.focused)


def check_colours(page):
    page.control("Edit1").click()
    check("the heading's contrast reaches 4.5:1", heading_contrast(page) >= 4.5, True)
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-contrast", "value": "more"}]})
    poll("the heading at 7:1 where more contrast is asked for",
         lambda: heading_contrast(page) >= 7, seen=lambda: heading_contrast(page))
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "forced-colors", "value": "active"}]})
    page.keys(Keys.TAB)
    style, width, contrast = focus_ring(page)
    check("under forced colours, the focus is drawn", style != "none" and width >= 1, True)
    check("under forced colours, the focus stands out at 3:1 or more", contrast >= 3, True)
    check("under forced colours, the heading at 4.5:1 or more",
          heading_contrast(page) >= 4.5, True)
    page.keys(SHIFT_TAB)
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    colour = lambda: page.script(  # noqa: E731
        "return [getComputedStyle(document.getElementById('Label1')).color,"
        " matchMedia('(prefers-contrast: more)').matches]")
    poll("the heading's own colour again", lambda: colour()[0] == "rgb(183, 0, 0)", seen=colour)


def check_headers(site):
    """The server sends each header of _headers; the rules ask for the
    policy users need."""
    rules = read_headers(SITE)
    wanted = dict(site.headers_for("/"))
    policy = wanted.get("Content-Security-Policy", "")
    for directive in ("frame-ancestors 'none'", "require-trusted-types-for 'script'",
                      "object-src 'none'", "script-src 'self' 'wasm-unsafe-eval'"):
        check("the policy has %s" % directive, directive in policy, True)
    check("no guessing of types", wanted.get("X-Content-Type-Options"), "nosniff")
    check("a referrer policy", "Referrer-Policy" in wanted, True)
    files = "/" + version_folder(SITE)
    for path in ("/", "/index.html", "/service-worker.js", "/manifest.webmanifest",
                 files + "/main.js", files + "/batch_worker.js",
                 files + "/headloss-page.wasm", files + "/form.css"):
        with urllib.request.urlopen(site.url + path[1:]) as response:
            sent = {name: response.headers.get(name) for name, _ in site.headers_for(path)}
        if sent != dict(site.headers_for(path)):
            raise Failure("the headers sent with %s: %r, expected %r"
                          % (path, sent, dict(site.headers_for(path))))
        print("ok   the headers sent with %s: %s" % (path, ", ".join(sorted(sent))))
        check("%s revalidated every time" % path,
              dict(site.headers_for(path)).get("Cache-Control"), "no-cache")
    check("rules in _headers", len(rules) > 0, True)
    try:
        urllib.request.urlopen(site.url + "_headers")
        served = True
    except urllib.error.HTTPError:
        served = False
    check("the rules themselves are not served", served, False)
    # The <meta> policy says the same, but for what only a header can say.
    with urllib.request.urlopen(site.url) as response:
        page = response.read().decode()
    check("the page's <meta> policy is the header's, framing aside",
          policy.replace(" frame-ancestors 'none';", "") in page, True)


def main():
    with tempfile.TemporaryDirectory() as folder:
        site = Site(SITE)
        driver = start_browser(tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder),
                               "en-US")
        try:
            check_headers(site)
            page = Page(driver)
            page.open(site.url)
            check_tab_order(page)
            check_selection_on_tab(page)
            check_focus_visible(page)
            check_accessibility_tree(page)
            check_views(page)
            check_colours(page)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
