#!/usr/bin/python3
"""The file view with any file, in Debian's Chromium, headless.

Files named `dev` and `tmp` come back as the bytes the batch tool writes
for them, stored in the browser's private file storage and downloaded from
there; a large file shows its progress and is cancelled by Cancel, and
choosing another file during a run cancels the run first, so that the next
file's results are whole; a file dropped anywhere on the view is taken, a
drop elsewhere never leaves the page; leaving asks first while a file is
computed or its results are not yet downloaded; a file that can no longer
be read, and a worker that cannot load, each end in a sentence for a
person. Private storage keeps no results after Cancel, an error, leaving
the view or loading the page anew. With --in-memory, in a private window of
Firefox, which gives pages no private storage: the results held in memory
are the same bytes. Every wait is a bounded poll.

Usage: file_view_test.py [--in-memory] SITE TOOL...
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import Failure, check, poll  # noqa: E402
from engines import start_engine  # noqa: E402
from web_session import Page, Site, accessible, run_test, start_browser, version_folder  # noqa: E402

IN_MEMORY = sys.argv[1] == "--in-memory"
SITE = sys.argv[1 + IN_MEMORY]
TOOL = sys.argv[2 + IN_MEMORY:]
TITLE = "pipe-head-loss"


def tool(*arguments):
    result = subprocess.run([*TOOL, *arguments], capture_output=True, timeout=300)
    if result.returncode not in (0, 1):
        raise Failure("the batch tool failed (%d): %s" % (result.returncode,
                                                          result.stderr.decode()))
    return result.stdout


def table(path, rows):
    """A tab-separated table with a header: rows of pipes and a bad row."""
    with open(path, "w", encoding="utf-8") as file:
        file.write("flow\tdiameter\tlength\n")
        for row in range(rows):
            file.write("%d.%d\t%d\t%d\n" % (1 + row % 400, row % 10, 50 + row % 300,
                                            100 + row % 1000))
        file.write("x\t1\t1\n")


def leaving_asks(page):
    return page.script("const event = new Event('beforeunload', {cancelable: true});"
                       "dispatchEvent(event); return event.defaultPrevented")


def drop(page, target_script, name, text):
    """Drops a file with the text on the element the script returns, as the
    browser hands a dropped file to the page: dragover, then drop (with no
    name, the text itself, as text dragged from a page). Whether the page
    took the drop (so that the browser does not open the file)."""
    return page.script("""
        const target = (function() { %s })();
        const data = new DataTransfer();
        if (arguments[0]) data.items.add(new File([arguments[1]], arguments[0]));
        else data.setData('text/plain', arguments[1]);
        const over = new DragEvent('dragover', {dataTransfer: data, bubbles: true, cancelable: true});
        target.dispatchEvent(over);
        const event = new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true});
        target.dispatchEvent(event);
        return over.defaultPrevented && event.defaultPrevented;""" % target_script, name, text)


def stored_sizes(page):
    """The sizes of the files in the page's private storage."""
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
            const sizes = [];
            for await (const handle of (await navigator.storage.getDirectory()).values())
                sizes.push((await handle.getFile()).size);
            return sizes;
        })().then(done, (error) => done(String(error)));""")


def workers(page):
    """How many file view workers the browser runs for the page (beside the
    calculator's, which runs as long as the page)."""
    return [target["url"].rsplit("/", 1)[-1] for target in page.driver.execute_cdp_cmd(
        "Target.getTargets", {})["targetInfos"]
        if target["type"] == "worker"].count("batch_worker.js")


def open_view(page):
    check("the form, the page's main landmark", accessible(page, "Form1")[0], "main")
    page.control("BatchLink").click()
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    check("the file view, the page's main landmark", accessible(page, "BatchView")[:2],
          ("main", "A file of pipes"))


def nothing_stored(page, what):
    poll("private storage empty " + what, lambda: stored_sizes(page) == [], timeout=10,
         seen=lambda: stored_sizes(page))
    print("ok   private storage empty " + what)


def compute_and_download(page, path, downloads, result_name, expected):
    page.control("BatchFile").send_keys(path)
    page.control("BatchRun").click()
    link = page.results_link()
    status = page.element("BatchStatus").text
    check("the view keeps the results out of memory", "memory" in status, False)
    check("leaving before the download asks first", leaving_asks(page), True)
    check("the results in private storage (bytes)", stored_sizes(page), [len(expected)])
    downloaded = page.download(link, downloads, result_name)
    check("%s is the batch tool's, byte for byte (%d bytes)" % (result_name, len(expected)),
          downloaded == expected, True)
    check("leaving after the download asks", leaving_asks(page), False)


def check_any_name(page, folder, downloads):
    for name in ("dev", "tmp"):
        path = os.path.join(folder, name)
        table(path, 50)
        expected = tool("--decimal-mark", ".", "--header", "--keep-input", path)
        compute_and_download(page, path, downloads, name + "-results.tsv", expected)


def check_cancel(page, folder, downloads):
    big = os.path.join(folder, "big.tsv")
    table(big, 1500000)
    page.control("BatchFile").send_keys(big)
    page.control("BatchRun").click()
    poll("the progress bar moving",
         lambda: 0 < float(page.element("BatchProgress").get_attribute("value")) < 1,
         timeout=60, seen=lambda: page.element("BatchProgress").get_attribute("value"))
    check("the progress bar as a screen reader has it",
          accessible(page, "BatchProgress")[:2], ("progressbar", "Computed so far"))
    check("leaving during a run asks first", leaving_asks(page), True)
    check("a second run cannot start", page.element("BatchRun").is_enabled(), False)
    check("workers during the run", workers(page), 1)
    cancel = page.element("BatchCancel")
    check("Cancel shows during a run", cancel.is_displayed(), True)
    cancel.click()
    check("what the view says after Cancel", page.element("BatchStatus").text,
          "Cancelled: the file was not computed to the end, and nothing was kept.")
    check("the focus after Cancel", page.focused(), "BatchRun")
    check("Cancel hidden again", cancel.is_displayed(), False)
    nothing_stored(page, "after Cancel")
    check("the progress bar hidden", page.element("BatchProgress").is_displayed(), False)
    check("leaving after a cancelled run asks", leaving_asks(page), False)
    poll("the worker ended", lambda: workers(page) == 0, timeout=5, seen=lambda: workers(page))
    # The worker is gone: no result comes in later.
    deadline = time.monotonic() + 3
    shown = False
    while time.monotonic() < deadline and not shown:
        shown = page.element("BatchDownload").is_displayed()
        time.sleep(0.2)
    check("results shown in the 3 s after Cancel", shown, False)

    # Another file chosen during a run cancels the run; the other file's
    # results are then its own, whole.
    page.control("BatchRun").click()
    poll("the run under way",
         lambda: float(page.element("BatchProgress").get_attribute("value")) > 0, timeout=60)
    small = os.path.join(folder, "small.tsv")
    table(small, 30)
    page.control("BatchFile").send_keys(small)
    poll("the cancelled run's worker ended", lambda: workers(page) == 0, timeout=5,
         seen=lambda: workers(page))
    check("what the view says when another file is chosen during a run",
          page.element("BatchStatus").text,
          "The file being computed was cancelled. small.tsv: %d bytes" % os.path.getsize(small))
    nothing_stored(page, "after another file cancelled a run")
    expected = tool("--decimal-mark", ".", "--header", "--keep-input", small)
    page.control("BatchRun").click()
    downloaded = page.download(page.results_link(), downloads, "small-results.tsv")
    check("small-results.tsv is the batch tool's, byte for byte", downloaded == expected, True)


def check_drops(page):
    dropped = "flow\tdiameter\tlength\n1\t100\t10\n"
    taken = drop(page, "return document.querySelector('#BatchView > p');", "tmp", dropped)
    check("a drop beside the drop zone is taken", taken, True)
    check("the dropped file chosen", page.element("BatchStatus").text,
          "tmp: %d bytes" % len(dropped))
    page.keys(Keys.SHIFT)  # a key, so that the next focus shows as a keyboard's
    page.script("location.hash = ''")
    poll("the form again", lambda: page.element("Form1").is_displayed())
    taken = drop(page, "return document.getElementById('Label8');", "elsewhere", "1\t1\t1\n")
    check("a drop on the form is kept from the browser", taken, True)
    taken = drop(page, "return document.getElementById('Edit1');", None, "100")
    check("text dragged into a field is left to the browser", taken, False)
    check("the form's page stays", page.script("return location.pathname"), "/")
    open_view(page)
    check("the file dropped on the form was not taken", page.element("BatchStatus").text,
          "tmp: %d bytes" % len(dropped))


def check_unreadable(page, folder):
    gone = os.path.join(folder, "gone.tsv")
    table(gone, 10)
    page.control("BatchFile").send_keys(gone)
    os.remove(gone)
    page.control("BatchRun").click()
    box = poll("the error box", page.box, timeout=30)
    check("the error box for a file that is gone", box,
          (TITLE, "The file could not be computed: it could not be read."))
    page.keys(Keys.ENTER)
    poll("the error box to close", page.box_closed, timeout=10)
    nothing_stored(page, "after an error")


def check_nothing_left(page, folder, downloads):
    """Results not shown are not kept: once the view is left, and once the
    page that made them is gone."""
    path = os.path.join(folder, "kept.tsv")
    table(path, 20)
    for leave in ("the view is left", "the page is loaded anew"):
        page.control("BatchFile").send_keys(path)
        page.control("BatchRun").click()
        page.results_link()
        check("the results stored", len(stored_sizes(page)), 1)
        if leave == "the view is left":
            page.script("location.hash = ''")
            poll("the form", lambda: page.element("Form1").is_displayed())
            open_view(page)
        else:
            page.driver.refresh()
            poll("the file view loaded anew", lambda: page.script(
                "return document.readyState === 'complete'")
                and page.element("BatchView").is_displayed())
        nothing_stored(page, "once " + leave)


def check_worker_missing(folder):
    """A worker that cannot load: the page's folder without it."""
    broken = os.path.join(folder, "broken")
    shutil.copytree(SITE, broken)
    os.remove(os.path.join(broken, version_folder(SITE), "batch_worker.js"))
    site = Site(broken)
    driver = start_browser(tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder), "en-US")
    try:
        page = Page(driver)
        page.open(site.url)
        open_view(page)
        path = os.path.join(folder, "dev")
        page.control("BatchFile").send_keys(path)
        page.control("BatchRun").click()
        box = poll("the error box", page.box, timeout=30)
        check("the error box for a worker that cannot load", box,
              (TITLE, "The file could not be computed: the page's worker could not start."))
        check("no run after it", page.element("BatchRun").is_enabled(), True)
    finally:
        driver.quit()
        site.stop()


def in_memory():
    """A private window of Firefox: no private storage, results in memory."""
    with tempfile.TemporaryDirectory() as folder:
        site = Site(SITE)
        driver = start_engine("firefox", tempfile.mkdtemp(dir=folder), folder, "en-US",
                              private=True)
        try:
            page = Page(driver)
            page.open(site.url)
            page.control("BatchLink").click()
            poll("the file view", lambda: page.element("BatchView").is_displayed())
            path = os.path.join(folder, "pipes.tsv")
            table(path, 3000)
            page.control("BatchFile").send_keys(path)
            page.control("BatchRun").click()
            downloaded = page.results_file(folder, "pipes-results.tsv")
            check("the view says the results are in memory",
                  "held in memory" in page.element("BatchStatus").text, True)
            expected = tool("--decimal-mark", ".", "--header", "--keep-input", path)
            check("the results held in memory are the batch tool's, byte for byte (%d bytes)"
                  % len(expected), downloaded == expected, True)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


def main():
    if IN_MEMORY:
        in_memory()
        return
    with tempfile.TemporaryDirectory() as folder:
        site = Site(SITE)
        downloads = tempfile.mkdtemp(dir=folder)
        driver = start_browser(tempfile.mkdtemp(dir=folder), downloads, "en-US")
        try:
            page = Page(driver)
            page.open(site.url)
            open_view(page)
            check("leaving before any file asks", leaving_asks(page), False)
            check_any_name(page, folder, downloads)
            check_cancel(page, folder, downloads)
            check_drops(page)
            check_unreadable(page, folder)
            check_nothing_left(page, folder, downloads)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()
        check_worker_missing(folder)


if __name__ == "__main__":
    sys.exit(run_test(main))
