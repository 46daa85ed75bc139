#!/usr/bin/python3
"""The page on a phone's narrow screen, in Debian's Chromium's mobile
emulation with touch, 320 and 360 CSS pixels wide: the whole form is seen,
no label or field overlaps another (their rectangles compared, the labels'
by their text), nothing scrolls sideways, and the fields ask for a decimal
keyboard. The same at 200 % zoom of a 640-pixel window. In Firefox and
WebKit, whose drivers emulate no phone, the same in a page 320 and 360
pixels wide.

Usage: phones_test.py [--engine ENGINE] SITE
"""

import argparse
import os
import sys
import tempfile


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import check, poll  # noqa: E402
from engines import ENGINES, set_viewport, start_engine  # noqa: E402
from web_session import Page, Site, run_test  # noqa: E402

_arguments = argparse.ArgumentParser()
_arguments.add_argument("--engine", choices=ENGINES, default="chromium")
_arguments.add_argument("site")
OPTIONS = _arguments.parse_args()

# The rectangle of each component as it is seen: a label's by its text
# without its trailing spaces, a field's or a button's by its box.
RECTANGLES = """
const seen = {};
for (const element of document.getElementById('Form1').children) {
    if (element.getAttribute('aria-hidden') === 'true') continue;
    let r = element.getBoundingClientRect();
    if (element.tagName === 'LABEL' || element.tagName === 'H1') {
        const text = element.firstChild;
        const range = document.createRange();
        range.setStart(text, 0);
        range.setEnd(text, text.textContent.trimEnd().length);
        r = range.getBoundingClientRect();
    }
    seen[element.id] = [r.left, r.top, r.right, r.bottom];
}
return seen;
"""


def overlaps(one, other):
    return one[0] < other[2] and other[0] < one[2] and one[1] < other[3] and other[1] < one[3]


def check_screen(page, what):
    width = page.script("return document.documentElement.clientWidth")
    # The form is scaled to a new width in the frame after it.
    poll("%s: nothing to scroll sideways" % what,
         lambda: page.script("return document.documentElement.scrollWidth") <= width,
         timeout=5, seen=lambda: page.script("return document.documentElement.scrollWidth"))
    print("ok   %s: nothing scrolls sideways" % what)
    rectangles = page.script(RECTANGLES)
    outside = [name for name, (left, top, right, bottom) in rectangles.items()
               if left < 0 or right > width + 0.5]
    check("%s: components beyond the screen's width" % what, outside, [])
    names = sorted(rectangles)
    crossing = [(one, other) for i, one in enumerate(names) for other in names[i + 1:]
                if overlaps(rectangles[one], rectangles[other])]
    check("%s: components that overlap" % what, crossing, [])
    check("%s: the fields ask for a decimal keyboard" % what, page.script(
        "return [...document.querySelectorAll('#Form1 input')].every("
        "(f) => f.inputMode === 'decimal')"), True)


def on_phones(driver, page, site):
    for width in (320, 360):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        page.open(site.url)
        check_screen(page, "%d px wide" % width)
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
    driver.set_window_size(640, 700)
    page.open(site.url)
    # Zoom as the browser's own Ctrl and + does it: the page's CSS
    # pixels twice the size.
    driver.execute_cdp_cmd("Emulation.setPageScaleFactor", {"pageScaleFactor": 1})
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 320, "height": 350, "deviceScaleFactor": 2, "mobile": False})
    poll("the zoomed page", lambda: page.script("return innerWidth") == 320)
    check_screen(page, "200 % of 640 px")


def in_narrow_pages(driver, page, site):
    for width in (320, 360):
        set_viewport(driver, width, 640)
        page.open(site.url)
        check("the page's width", page.script("return innerWidth"), width)
        check_screen(page, "%d px wide" % width)


def main():
    with tempfile.TemporaryDirectory() as folder:
        site = Site(OPTIONS.site)
        driver = start_engine(OPTIONS.engine, tempfile.mkdtemp(dir=folder),
                              tempfile.mkdtemp(dir=folder), "en-US")
        try:
            page = Page(driver)
            (on_phones if OPTIONS.engine == "chromium" else in_narrow_pages)(driver, page, site)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
