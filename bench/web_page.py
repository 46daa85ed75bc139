#!/usr/bin/python3
"""The page in the browsers: in headless Chromium, from navigation to the
first result, against a static page of the same size without WebAssembly;
a million and ten million rows through the file view in each engine
(Chromium, Firefox, WebKit), with the growth of the resident memory of that
browser's own processes and where the view kept the results (the browser's
private file storage, or memory); and Lighthouse's performance score,
three times with its mobile settings and once with its desktop settings
(its reports saved under build/web/audits, where the audit test's `npm ci`
put it).

Usage: web_page.py [--parts PART,...] [--engines ENGINE,...] [--rows N,...] SITE TOOL...

PART is navigation, file-view or lighthouse; every part, every engine and
1000000,10000000 rows unless told.
"""

import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import websocket
from selenium.common.exceptions import WebDriverException

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", folder) for folder in ("web", "common")]
from engines import ENGINES, start_engine  # noqa: E402
from web_session import Page, Site, start_browser  # noqa: E402

PARTS = ("navigation", "file-view", "lighthouse")


def listed(choices=None, kind=str):
    """An option's comma-separated values, each one of choices if given."""
    def parse(text):
        values = [kind(value) for value in text.split(",")]
        if choices and not set(values) <= set(choices):
            raise argparse.ArgumentTypeError("one of " + ", ".join(choices))
        return values
    return parse


_arguments = argparse.ArgumentParser()
_arguments.add_argument("--parts", type=listed(PARTS), default=list(PARTS))
_arguments.add_argument("--engines", type=listed(ENGINES), default=list(ENGINES))
_arguments.add_argument("--rows", type=listed(kind=int), default=[1_000_000, 10_000_000])
_arguments.add_argument("site")
_arguments.add_argument("tool", nargs="+")
OPTIONS = _arguments.parse_args()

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


# The first process of each engine's browser; the rest of the browser are
# its descendants (renderers, content and web processes, helpers).
BROWSER = {"chromium": "chromium", "firefox": "firefox-esr", "webkit": "MiniBrowser"}


def processes():
    """{pid: (parent's pid, name, resident KB)} for every process."""
    table = {}
    page_kb = os.sysconf("SC_PAGE_SIZE") // 1024
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as file:
                stat = file.read()
            with open("/proc/%s/statm" % entry) as file:
                resident = int(file.read().split()[1])
        except (OSError, IndexError, ValueError):
            continue  # ended meanwhile
        # The name is in parentheses and may hold spaces and parentheses.
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        table[int(entry)] = (parent, name, resident * page_kb)
    return table


def descendants(table, root):
    children = {}
    for pid, (parent, _, _) in table.items():
        children.setdefault(parent, []).append(pid)
    found, pending = [], [root]
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending += children.get(pid, [])
    return found


def browser_processes(engine):
    """{pid: resident KB} of the engine's browser started by this process:
    its first process and all it started; not other browsers on the
    machine, nor the drivers or the X server."""
    table = processes()
    name = BROWSER[engine]
    roots = [pid for pid in descendants(table, os.getpid())
             if table[pid][1] == name and table.get(table[pid][0], (0, ""))[1] != name]
    return {pid: table[pid][2] for root in roots for pid in descendants(table, root)}


def browser_kb(engine):
    return sum(browser_processes(engine).values())


def settle(engine, quiet=5, limit=60):
    """Waits until the browser has started or ended no process for quiet
    seconds: a browser that has just started or opened a page starts spare
    processes for later pages (Firefox's take some 70 MB each), which are
    none of the run's memory."""
    pids, since, started = None, time.monotonic(), time.monotonic()
    while time.monotonic() - since < quiet and time.monotonic() - started < limit:
        now = set(browser_processes(engine))
        if now != pids:
            pids, since = now, time.monotonic()
        time.sleep(0.5)


def write_table(path, rows):
    random.seed(1)
    with open(path, "w") as file:
        for _ in range(rows):
            file.write("%.3f\t%d\t%d\n" % (random.uniform(0.1, 500), random.randint(50, 1200),
                                            random.randint(1, 5000)))


# The run as the view shows it: [results offered, the error box's text or
# null, the progress bar's value, the status line].
RUN_STATE = """
const $ = (id) => document.getElementById(id);
return [!$('BatchDownload').hidden, $('ErrorBox').open ? $('ErrorText').innerText.trim() : null,
        $('BatchProgress').value, $('BatchStatus').innerText.trim()];
"""


def wait_for_run(page, stall=180, limit=3600):
    """How the run ended: (None, status line) once the results are offered,
    otherwise (what went wrong, status line); a run whose progress stays
    put for stall seconds has stalled."""
    progress, moved, started = None, time.monotonic(), time.monotonic()
    while True:
        try:
            done, error, now, status = page.script(RUN_STATE)
        except (WebDriverException, websocket.WebSocketException, OSError) as failure:
            return "the browser: %s" % (getattr(failure, "msg", None) or failure), ""
        if done:
            return None, status
        if error:
            return "the page's error box: %s" % error, status
        if now != progress:
            progress, moved = now, time.monotonic()
        if time.monotonic() - moved > stall or time.monotonic() - started > limit:
            return "stalled at %.1f %% of the file" % (100 * float(progress or 0)), status
        time.sleep(0.5)


def measured_run(engine, page):
    """Runs the chosen file: (seconds, the browser's resident memory in MB
    at the start, at its peak and at the end, what went wrong or None, the
    status line)."""
    settle(engine)
    base = browser_kb(engine)
    peak = [base]
    running = [True]

    def sample():
        while running[0]:
            peak[0] = max(peak[0], browser_kb(engine))
            time.sleep(0.3)
    sampler = threading.Thread(target=sample)
    sampler.start()
    started = time.monotonic()
    page.element("BatchRun").click()
    try:
        failure, status = wait_for_run(page)
    finally:
        seconds = time.monotonic() - started
        running[0] = False
        sampler.join()
    return seconds, base / 1024, peak[0] / 1024, browser_kb(engine) / 1024, failure, status


def rows_through_file_view(engine, folder, table):
    """measured_run for the table, in a browser of the engine started for
    it alone, so that nothing an earlier run left counts."""
    site = Site(OPTIONS.site)
    driver = start_engine(engine, tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder),
                          "en-US")
    try:
        page = Page(driver)
        page.open(site.url)
        page.element("BatchLink").click()
        page.element("BatchFile").send_keys(table)
        return measured_run(engine, page)
    finally:
        driver.quit()
        site.stop()


def storage_path(status):
    """Where the view kept the results, as its status line tells."""
    if "held in memory" in status:
        return "results held in memory"
    return "results in the browser's private storage (OPFS)"


def file_view(folder):
    """Each row count through each engine's file view, one line each; an
    engine that fails a table is not given the larger ones after it."""
    tables = {}
    for rows in OPTIONS.rows:
        tables[rows] = os.path.join(folder, "rows-%d.tsv" % rows)
        write_table(tables[rows], rows)
    for engine in OPTIONS.engines:
        for rows, table in tables.items():
            seconds, base, peak, end, failure, status = rows_through_file_view(engine, folder,
                                                                               table)
            head = "%s, %d rows (%d bytes) through the file view: " % (
                engine, rows, os.path.getsize(table))
            memory = "resident memory at most %.0f MB above its start (%.0f MB)" % (peak - base,
                                                                                   base)
            if failure:
                print(head + "FAILED after %.1f s: %s (status line: %r); %s, %.0f MB above it at"
                      " the end" % (seconds, failure, status, memory, end - base), flush=True)
                break
            print(head + "%.1f s, %s, %s" % (seconds, memory, storage_path(status)), flush=True)


def lighthouse(cli, url, report, flags):
    """Lighthouse's performance report for the page, as saved in report."""
    subprocess.run(["node", cli, url, "--quiet", "--output=json", "--output-path=" + report,
                    "--only-categories=performance",
                    "--chrome-flags=--headless=new --no-sandbox --disable-gpu", *flags],
                   env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"), check=True, timeout=600)
    with open(report) as file:
        return json.load(file)


def score(result):
    return round(result["categories"]["performance"]["score"] * 100)


def blocking_ms(result):
    return result["audits"]["total-blocking-time"]["numericValue"]


def lighthouse_scores():
    """Lighthouse's performance score and timings: the mobile settings three
    times (a score on a busy machine varies from run to run), the medians
    and each run; the desktop settings once."""
    audits = os.path.normpath(os.path.join(HERE, "..", "build", "web", "audits"))
    cli = os.path.join(audits, "node_modules", "lighthouse", "cli", "index.js")
    if not os.path.exists(cli):
        print("Lighthouse: not installed (ctest --preset web -R page_audits installs it)")
        return
    site = Site(OPTIONS.site)
    try:
        mobile = [lighthouse(cli, site.url, os.path.join(
            audits, "lighthouse-performance-mobile-%d.json" % run), []) for run in (1, 2, 3)]
        print("Lighthouse performance, mobile settings: median %d (%s), total blocking time"
              " median %.0f ms (%s ms); reports %s"
              % (statistics.median(map(score, mobile)), ", ".join(str(score(r)) for r in mobile),
                 statistics.median(map(blocking_ms, mobile)),
                 ", ".join("%.0f" % blocking_ms(r) for r in mobile),
                 os.path.join(audits, "lighthouse-performance-mobile-{1,2,3}.json")))
        report = os.path.join(audits, "lighthouse-performance-desktop.json")
        desktop = lighthouse(cli, site.url, report, ["--preset=desktop"])
        timing = lambda name: desktop["audits"][name]["displayValue"]  # noqa: E731
        print("Lighthouse performance, desktop settings: %d (first contentful paint %s, largest"
              " %s, total blocking time %s, speed index %s; report %s)"
              % (score(desktop), timing("first-contentful-paint"),
                 timing("largest-contentful-paint"), timing("total-blocking-time"),
                 timing("speed-index"), report))
    finally:
        site.stop()


def navigation(folder):
    driver = start_browser(tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder), "en-US")
    try:
        size = site_bytes(OPTIONS.site)
        twin = tempfile.mkdtemp(dir=folder)
        static_twin(twin, size)
        page_ms = first_result_ms(driver, OPTIONS.site)
        twin_ms = first_result_ms(driver, twin)
        print("navigation to the first result: %.0f ms, a static page of the same size"
              " (%d bytes): %.0f ms, ratio %.1f (medians of %d)"
              % (page_ms, size, twin_ms, page_ms / twin_ms, RUNS), flush=True)
    finally:
        driver.quit()


def main():
    with tempfile.TemporaryDirectory() as folder:
        if "navigation" in OPTIONS.parts:
            navigation(folder)
        if "file-view" in OPTIONS.parts:
            file_view(folder)
    if "lighthouse" in OPTIONS.parts:
        lighthouse_scores()


if __name__ == "__main__":
    main()
