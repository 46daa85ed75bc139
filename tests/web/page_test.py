#!/usr/bin/python3
"""The page in a real browser, met as a person meets it.

Serves the built folder on 127.0.0.1 and opens it in Debian's Chromium,
headless, through Selenium: the form as designed, real keys for the three
numbers, Tab and Space on 确定, the result read from Edit4, 取消, the error
box, the leave-page prompt, a reload with the server gone (the service
worker), German as the browser's language, and a file through the file view,
downloaded as a person downloads it; the page opened at its own index.html
address and reloaded with the server gone; the German visit is to a host
that redirects /index.html to /, as many do, and returns online and offline,
and a third visit to one that redirects / to /index.html, as others do,
returns alike. The rows typed are the calculations the
other suites share (tests/common/calculations.tsv): every text the page shows
must be the table's and the one the batch tool writes for the same row, and
the browser's console must stay free of errors. Every wait is a bounded poll.

Usage: page_test.py [--engine ENGINE] [--screenshot PNG] SITE TOOL...

SITE is the page's folder; TOOL the command that runs the batch tool built
from the same sources (such as node headloss.js). ENGINE is chromium (the
default), firefox or webkit; where an engine's driver cannot download, the
results are read from the link the page offers.
"""

import argparse
import html.parser
import os
import random
import subprocess
import sys
import tempfile
import urllib.request

from PIL import Image

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from calculations import read_calculations  # noqa: E402
from desktop import Failure, check, check_settled, poll  # noqa: E402
from engines import ENGINES  # noqa: E402
from web_session import SHIFT_TAB, browsing, run_test  # noqa: E402

_arguments = argparse.ArgumentParser()
_arguments.add_argument("--engine", choices=ENGINES, default="chromium")
_arguments.add_argument("--screenshot")
_arguments.add_argument("site")
_arguments.add_argument("tool", nargs="+")
OPTIONS = _arguments.parse_args()

TITLE = "pipe-head-loss"  # the error box's caption, the desktop program's title
# The design: left, top, width and height in CSS pixels, the caption, the
# font's pixel height.
DESIGN = {
    "Label1": (16, 8, 304, 29, "铸铁管路沿程损失计算         ", 24),
    "Label2": (48, 64, 105, 24, "管路流量:    ", 19),
    "Label3": (48, 104, 105, 24, "管路直径:    ", 19),
    "Label4": (48, 144, 105, 24, "管路长度:    ", 19),
    "Label5": (264, 64, 43, 20, "m3/h  ", 16),
    "Label6": (264, 104, 26, 20, "mm", 16),
    "Label7": (264, 144, 13, 20, "m", 16),
    "Label8": (16, 176, 324, 20, "_" * 36, 16),
    "Label9": (48, 280, 105, 24, "管路损失:    ", 19),
    "Label10": (264, 280, 13, 20, "m", 16),
    "Edit1": (168, 64, 73, 21, "", 11),
    "Edit2": (168, 104, 73, 21, "", 11),
    "Edit3": (168, 144, 73, 21, "", 11),
    "Button1": (64, 216, 73, 25, "取消", 19),
    "Button2": (192, 216, 73, 25, "确定", 19),
    "Edit4": (168, 280, 73, 21, "", 11),
}
FORM_SIZE = (340, 342)
# The components as the page holds them: row by row from the top, the
# controls among them in the design's tab order.
DOCUMENT_ORDER = ["Label1", "Label2", "Edit1", "Label5", "Label3", "Edit2", "Label6", "Label4",
                  "Edit3", "Label7", "Label8", "Button1", "Button2", "Label9", "Edit4", "Label10"]

# The calculations that the other suites share, each with the text the
# window shows for it: a result, or the error box's text.
TABLE = list(read_calculations().values())

# Rows typed into the form: every case of the table (results, underflow to
# zero, every kind of error, texts with blanks, Chinese and markup), and two
# more whose texts only the batch tool gives.
ROWS = [row for row, _, _ in TABLE] + [
    ("0.5", "100", "1000"),
    ("-3.5e2", "7.25", "12"),
]


def table_texts(mark):
    """The table's (text, is an error) by row as typed with the decimal mark:
    a full stop in the texts becomes the mark, in a result and in a text that
    an error quotes as typed, but not the period that ends a message. Under
    a comma a row that already holds one means another number, and is left
    to the batch tool alone."""
    texts = {}
    for row, shown, error in TABLE:
        if mark != "." and any(mark in cell for cell in row):
            continue
        typed = tuple(cell.replace(".", mark) for cell in row)
        texts[typed] = (shown[:-1].replace(".", mark) + shown[-1:] if error
                        else shown.replace(".", mark), error)
    return texts


# What the batch tool writes.

def tool(*arguments, stdin=None):
    result = subprocess.run([*OPTIONS.tool, *arguments], input=stdin, capture_output=True,
                            timeout=120)
    if result.returncode not in (0, 1):
        raise Failure("the batch tool failed (%d): %s" % (result.returncode,
                                                          result.stderr.decode()))
    return result.stdout


def expected_texts(rows, mark):
    """(text, is an error) per row, as the batch tool computes them; for a row
    of the table, the same as the table's."""
    lines = tool("--decimal-mark", mark,
                 stdin="".join("%s\t%s\t%s\n" % row for row in rows).encode())
    answers = []
    for line in lines.decode().splitlines():
        error = line.startswith("error\t")
        answers.append((line[len("error\t"):] if error else line, error))
    if len(answers) != len(rows):
        raise Failure("the batch tool answered %d rows of %d" % (len(answers), len(rows)))
    table = table_texts(mark)
    for row, answer in zip(rows, answers):
        if row in table:
            check("the batch tool's text for %s" % (row,), answer, table[row])
    return answers


# The checks.

def check_design(page):
    check("the document's title", page.driver.title, "Form1")
    form = page.script("const r = document.getElementById('Form1').getBoundingClientRect();"
                       "return [r.width, r.height]")
    check("Form1's client area", tuple(form), FORM_SIZE)
    for name, (left, top, width, height, caption, font) in DESIGN.items():
        seen = page.script("""
            const element = document.getElementById(arguments[0]);
            const form = document.getElementById('Form1').getBoundingClientRect();
            const r = element.getBoundingClientRect();
            const style = getComputedStyle(element);
            return [r.left - form.left, r.top - form.top, r.width, r.height,
                    element.tagName === 'INPUT' ? element.value : element.textContent,
                    parseFloat(style.fontSize)]""", name)
        check(name + " as designed", tuple(seen), (left, top, width, height, caption, font))
    heading = page.script("const s = getComputedStyle(document.getElementById('Label1'));"
                          "return [s.color, s.fontWeight]")
    # The design's red, darkened to the nearest red that reads at 4.5:1 on
    # the button face.
    check("the heading's colour and weight", heading, ["rgb(183, 0, 0)", "700"])


class _FormReader(html.parser.HTMLParser):
    """[(id, tag, text, inline style)] of the elements in <main id="Form1">."""

    def __init__(self):
        super().__init__()
        self.components = []
        self.inside = False
        self.current = None

    def handle_starttag(self, tag, attributes):
        attributes = dict(attributes)
        if tag == "main":
            self.inside = attributes.get("id") == "Form1"
        elif self.inside:
            self.current = [attributes.get("id"), tag, "", attributes.get("style")]
            self.components.append(self.current)

    def handle_endtag(self, tag):
        if tag == "main":
            self.inside = False
        self.current = None

    def handle_data(self, data):
        if self.inside and self.current is not None:
            self.current[2] += data


def check_served_form(site):
    """The page comes with the form in it, before any script runs: every
    component by name, in order, with its caption, and no style of its own
    (the page's policy refuses inline style)."""
    with urllib.request.urlopen(site.url) as response:
        reader = _FormReader()
        reader.feed(response.read().decode())
    served = [(name, text if tag != "input" else "", style)
              for name, tag, text, style in reader.components]
    check("the form in the page as served", served,
          [(name, DESIGN[name][4], None) for name in DOCUMENT_ORDER])


def check_free_main_thread(page):
    """The calculator's WebAssembly is loaded by its worker, never by the
    page. (Chromium lists a worker's scripts among the page's loads, as it
    fetches them for the worker, but not what the worker fetches itself.)"""
    loaded = page.script("return performance.getEntriesByType('resource')"
                         ".map((entry) => new URL(entry.name).pathname.split('/').pop())")
    check("WebAssembly loaded by the page itself",
          [name for name in loaded if name.endswith(".wasm")], [])


def check_keyboard(page, mark):
    check("the focus at the start", page.focused(), "Edit1")
    page.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)
    check("Tab from Edit1 five times, the design's order, reaches", page.focused(), "Edit4")
    page.keys(Keys.TAB)
    check("Tab from Edit4 goes on to", page.focused(), "BatchLink")
    page.keys(*[SHIFT_TAB] * 6)
    check("Shift+Tab back through the form reaches", page.focused(), "Edit1")

    previous = ""
    rows = [tuple(cell.replace(".", mark) for cell in row) for row in ROWS]
    # Enter, Space and Esc take turns to close the error box.
    closing = [Keys.ENTER, Keys.SPACE, Keys.ESCAPE]
    for row, (text, error) in zip(rows, expected_texts(rows, mark)):
        page.compute(*row)
        if not error:
            check_settled("Edit4 for %s" % (row,), lambda: page.value("Edit4"), text, timeout=10)
            previous = text
            continue
        box = poll("the error box for %s" % (row,), page.box, timeout=10)
        check("the error box for %s" % (row,), box, (TITLE, text))
        check("the fields behind the box", page.fields(), (*row, previous))
        poll("the keyboard in the error box", page.box_holds_focus, timeout=10)
        page.keys(closing[0])
        closing.append(closing.pop(0))
        poll("the error box to close", page.box_closed, timeout=10)
        # The focus goes back as the box's close event is handled, just after.
        check_settled("the focus after the box", page.focused, "Button2", timeout=10)
        check("the fields after the box", page.fields(), (*row, previous))

    # 取消, one Shift+Tab back from 确定, by Enter.
    page.keys(SHIFT_TAB, Keys.ENTER)
    check("the fields after 取消", page.fields(), ("", "", "", ""))
    check("the focus after 取消", page.focused(), "Button1")


def check_mouse(page, mark):
    text, _ = expected_texts([ROWS[0]], mark)[0]
    for name, value in zip(("Edit1", "Edit2", "Edit3"), ROWS[0]):
        page.control(name).click()
        page.keys(value)
    page.control("Button2").click()
    check_settled("Edit4 after a click on 确定", lambda: page.value("Edit4"), text, timeout=10)


def leaving_asks(page):
    """Whether the page asks the browser for its leave-page prompt: what it
    answers the event that the browser sends before leaving. (WebDriver
    accepts that prompt by itself, so the prompt is never seen here.)"""
    return page.script("const event = new Event('beforeunload', {cancelable: true});"
                       "dispatchEvent(event); return event.defaultPrevented")


def check_leaving(page):
    """Leaving asks first once something has been computed, and not before."""
    check("leaving after a calculation asks first", leaving_asks(page), True)
    page.driver.refresh()
    page.wait_for_form()
    check("leaving before any calculation asks", leaving_asks(page), False)


def check_offline(page, site, mark):
    """Once opened, the page loads and computes with the server gone."""
    poll("the service worker in control",
         lambda: page.script("return navigator.serviceWorker.controller !== null"))
    site.stop()
    page.driver.refresh()
    page.wait_for_form()
    text, _ = expected_texts([ROWS[0]], mark)[0]
    page.compute(*ROWS[0])
    check_settled("Edit4 with the server gone", lambda: page.value("Edit4"), text, timeout=10)


def check_return_visit(page, site, mark):
    """On a host that redirects /index.html to /, a return visit loads from
    the service worker, online and with the server gone."""
    poll("the service worker in control",
         lambda: page.script("return navigator.serviceWorker.controller !== null"))
    page.open(site.url)
    check("a return visit is answered by the service worker",
          page.script("return navigator.serviceWorker.controller !== null"), True)
    check_offline(page, site, mark)


def check_own_address(page, site, mark):
    """The page opened at its index.html address, as bookmarks and links
    often keep it, loads from the service worker with the server gone."""
    site.resume()
    page.open(site.url + "index.html")
    check_offline(page, site, mark)


def check_german(page):
    page.compute("100,5", "100", "1000")
    check_settled("Edit4 for 100,5 / 100 / 1000 in German", lambda: page.value("Edit4"),
                  "284,693003472222", timeout=10)


def spreadsheet(path, rows):
    """A spreadsheet's CSV with a comma for the decimal mark: a byte-order
    mark, a header, semicolons, CR LF, a quoted field and a bad row."""
    random.seed(20261216)
    lines = ["flow;diameter;length"]
    for _ in range(rows):
        lines.append("%s;%s;%s" % tuple(
            ("%.*f" % (random.randint(0, 4), random.uniform(0.1, 500))).replace(".", ",")
            for _ in range(3)))
    lines[3] = '"1,5";80;"2 000"'
    lines[7] = "x;1;1"
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write("\ufeff" + "\r\n".join(lines) + "\r\n")


def check_file_view(page, folder, downloads):
    """A file in, the table back with the bytes the batch tool writes."""
    table = os.path.join(folder, "pipes.csv")
    spreadsheet(table, 20000)
    page.control("BatchLink").click()
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    page.control("BatchFile").send_keys(table)
    check("the delimiter chosen for a .csv with decimal commas",
          page.value("BatchDelimiter"), ";")
    page.control("BatchRun").click()
    downloaded = page.results_file(downloads, "pipes-results.csv")
    expected = tool("--csv", "--delimiter", ";", "--decimal-mark", ",", "--header",
                    "--keep-input", table)
    check("the downloaded table is the batch tool's, byte for byte (%d bytes)"
          % len(expected), downloaded == expected, True)


def save_screenshot(page, path):
    """The form and the link under it, as the browser draws them."""
    bottom = page.script("return document.getElementById('Views').getBoundingClientRect().bottom")
    with tempfile.NamedTemporaryFile(suffix=".png") as whole:
        page.driver.save_screenshot(whole.name)
        Image.open(whole.name).crop((0, 0, FORM_SIZE[0], int(bottom) + 8)).save(path)


def check_console(page):
    check("errors in the browser's console", page.console_errors(), [])


def session(language, mark, folder, checks, redirect=None):
    with browsing(OPTIONS.site, folder, OPTIONS.engine, language, redirect) as (page, site,
                                                                                downloads):
        for run in checks:
            run(page, site, mark, folder, downloads)
        check_console(page)


def english(page, site, mark, folder, downloads):
    check_served_form(site)
    check_free_main_thread(page)
    check_design(page)
    check_keyboard(page, mark)
    check_mouse(page, mark)
    if OPTIONS.screenshot:
        save_screenshot(page, OPTIONS.screenshot)
    check_leaving(page)
    check_offline(page, site, mark)
    check_own_address(page, site, mark)


def german(page, site, mark, folder, downloads):
    check_german(page)
    page.keys(SHIFT_TAB, Keys.ENTER)  # 取消, to start from empty fields
    page.keys(SHIFT_TAB, SHIFT_TAB, SHIFT_TAB)  # Edit3, Edit2, Edit1
    check_keyboard(page, mark)
    check_leaving(page)
    check_file_view(page, folder, downloads)
    check_return_visit(page, site, mark)


def return_visit(page, site, mark, folder, downloads):
    check_return_visit(page, site, mark)


def main():
    with tempfile.TemporaryDirectory() as folder:
        session("en-US", ".", folder, [english])
        session("de-DE", ",", folder, [german], redirect=("/index.html", "/"))
        session("en-US", ".", folder, [return_visit], redirect=("/", "/index.html"))


if __name__ == "__main__":
    sys.exit(run_test(main))
