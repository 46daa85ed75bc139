#!/usr/bin/python3
"""The page in headless Chromium: from navigation to the first result,
against a static page of the same size without WebAssembly, and a million
rows through the file view.

Usage: web_page.py SITE TOOL...
"""

import os
import random
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_test  # noqa: E402  (reads SITE and TOOL from the command line)
from page_test import Page, Site, poll, start_browser  # noqa: E402

RUNS = 5

# Waits until the form can compute, computes the worked example and returns
# the milliseconds since navigation began.
FIRST_RESULT = """
const done = arguments[arguments.length - 1];
const ready = () => document.activeElement && document.activeElement.id === 'Edit1';
(function attempt() {
    if (!ready()) return requestAnimationFrame(attempt);
    const field = (id) => document.getElementById(id);
    field('Edit1').value = '100'; field('Edit2').value = '100'; field('Edit3').value = '1000';
    field('Button2').click();
    if (field('Edit4').value === '') return requestAnimationFrame(attempt);
    done(performance.now());
})();
"""


def site_bytes(folder):
    return sum(os.path.getsize(os.path.join(root, name))
               for root, _, names in os.walk(folder) for name in names)


def static_twin(folder, size):
    """A page of the given size that shows the same result without any
    computing: the bytes are a comment."""
    page = ("<!DOCTYPE html><title>Form1</title><link rel=icon href=data:,>"
            "<input id=Edit1 autofocus><input id=Edit2><input id=Edit3>"
            "<button id=Button2>确定</button><input id=Edit4 value=281.867283950617>")
    padding = size - len(page.encode()) - len("<!---->")
    with open(os.path.join(folder, "index.html"), "w") as file:
        file.write(page + "<!--" + "x" * max(0, padding) + "-->")


def first_result_ms(driver, folder):
    times = []
    for _ in range(RUNS):
        site = Site(folder)  # a new port each time: nothing cached
        try:
            driver.get(site.url)
            times.append(driver.execute_async_script(FIRST_RESULT))
        finally:
            site.stop()
    return statistics.median(times)


def million_rows(driver, folder):
    table = os.path.join(folder, "million.tsv")
    random.seed(1)
    with open(table, "w") as file:
        for _ in range(1_000_000):
            file.write("%.3f\t%d\t%d\n" % (random.uniform(0.1, 500), random.randint(50, 1200),
                                            random.randint(1, 5000)))
    site = Site(page_test.OPTIONS.site)
    try:
        page = Page(driver)
        page.open(site.url)
        page.element("BatchLink").click()
        page.element("BatchFile").send_keys(table)
        started = time.monotonic()
        page.element("BatchRun").click()
        poll("the million rows", lambda: page.element("BatchDownload").is_displayed(), timeout=600)
        return time.monotonic() - started, os.path.getsize(table)
    finally:
        site.stop()


def main():
    with tempfile.TemporaryDirectory() as folder:
        driver = start_browser(tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder), "en-US")
        try:
            size = site_bytes(page_test.OPTIONS.site)
            twin = tempfile.mkdtemp(dir=folder)
            static_twin(twin, size)
            page_ms = first_result_ms(driver, page_test.OPTIONS.site)
            twin_ms = first_result_ms(driver, twin)
            print("navigation to the first result: %.0f ms, a static page of the same size"
                  " (%d bytes): %.0f ms, ratio %.1f (medians of %d)"
                  % (page_ms, size, twin_ms, page_ms / twin_ms, RUNS))
            seconds, table_bytes = million_rows(driver, folder)
            print("a million rows (%d bytes) through the file view: %.1f s" % (table_bytes, seconds))
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
