#!/usr/bin/python3
"""The page in headless Chromium: from navigation to the first result,
against a static page of the same size without WebAssembly, a million and
ten million rows through the file view with the browser's peak growth in
resident memory, and Lighthouse's performance score with its mobile and its
desktop settings (its reports saved under build/web/audits, where the audit
test's `npm ci` put it).

Usage: web_page.py SITE TOOL...
"""

import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import page_test  # noqa: E402  (reads SITE and TOOL from the command line)
from desktop import poll  # noqa: E402  (tests/common, on page_test's path)
from web_session import Page, Site, start_browser  # noqa: E402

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


def chromium_rss_kb():
    """The resident memory of every Chromium process, summed, in KB."""
    result = subprocess.run(["ps", "-C", "chromium", "-o", "rss="], capture_output=True, text=True)
    return sum(int(line) for line in result.stdout.split())


def rows_through_file_view(driver, folder, rows):
    """(seconds, bytes of the table, peak growth of Chromium's resident
    memory in MB) for a table of that many rows."""
    table = os.path.join(folder, "rows.tsv")
    random.seed(1)
    with open(table, "w") as file:
        for _ in range(rows):
            file.write("%.3f\t%d\t%d\n" % (random.uniform(0.1, 500), random.randint(50, 1200),
                                            random.randint(1, 5000)))
    site = Site(page_test.OPTIONS.site)
    try:
        page = Page(driver)
        page.open(site.url)
        page.element("BatchLink").click()
        page.element("BatchFile").send_keys(table)
        base = chromium_rss_kb()
        peak = [base]
        running = [True]

        def sample():
            while running[0]:
                peak[0] = max(peak[0], chromium_rss_kb())
                time.sleep(0.3)
        sampler = threading.Thread(target=sample)
        sampler.start()
        started = time.monotonic()
        page.element("BatchRun").click()
        try:
            poll("the rows", lambda: page.element("BatchDownload").is_displayed(), timeout=1800)
        finally:
            seconds = time.monotonic() - started
            running[0] = False
            sampler.join()
        return seconds, os.path.getsize(table), (peak[0] - base) / 1024
    finally:
        site.stop()
        os.remove(table)


def lighthouse_scores(folder):
    """Lighthouse's performance score and timings, mobile and desktop."""
    audits = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "web",
                          "audits")
    cli = os.path.join(audits, "node_modules", "lighthouse", "cli", "index.js")
    if not os.path.exists(cli):
        print("Lighthouse: not installed (ctest --preset web -R page_audits installs it)")
        return
    site = Site(page_test.OPTIONS.site)
    try:
        for form, flags in (("mobile", []), ("desktop", ["--preset=desktop"])):
            report = os.path.join(audits, "lighthouse-performance-%s.json" % form)
            subprocess.run(["node", cli, site.url, "--quiet", "--output=json",
                            "--output-path=" + report, "--only-categories=performance",
                            "--chrome-flags=--headless=new --no-sandbox --disable-gpu", *flags],
                           env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"), check=True,
                           timeout=600)
            with open(report) as file:
                result = json.load(file)
            timing = lambda name: result["audits"][name]["displayValue"]  # noqa: E731
            print("Lighthouse performance, %s settings: %d (first contentful paint %s, largest %s,"
                  " total blocking time %s, speed index %s; report %s)"
                  % (form, round(result["categories"]["performance"]["score"] * 100),
                     timing("first-contentful-paint"), timing("largest-contentful-paint"),
                     timing("total-blocking-time"), timing("speed-index"), report))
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
            for rows in (1_000_000, 10_000_000):
                seconds, table_bytes, peak = rows_through_file_view(driver, folder, rows)
                print("%d rows (%d bytes) through the file view: %.1f s, Chromium's resident"
                      " memory at most %.0f MB above where it started"
                      % (rows, table_bytes, seconds, peak))
        finally:
            driver.quit()
        lighthouse_scores(folder)


if __name__ == "__main__":
    main()
