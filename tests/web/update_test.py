#!/usr/bin/python3
"""A new build served over an open page, in Debian's Chromium, headless.

The first build is served and opened; then a second build that differs is
served in its place, and the page reloaded. The page says in one line that
a new version is ready; until the user takes it, the page and its file view
compute with the first build's files; "Use it now" loads the second build,
and the first build's files are dropped; with the server gone after that,
the page still loads and computes. Every file the server sends after the
first visit goes to the service worker's check of a new version, past the
HTTP cache: the page and its workers only ever get the files of one build,
from its cache.

Usage: update_test.py SITE TOOL...
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import Failure, check, check_settled, poll  # noqa: E402
from web_session import Page, Site, run_test, start_browser  # noqa: E402

SITE = sys.argv[1]
TOOL = sys.argv[2:]
# What the second build changes: a comment in the design file and one in the
# file view's worker.
CHANGED = {"form1.ui": "\n<!-- the second build -->\n",
           "batch_worker.js": "\n// the second build\n"}


def second_build(folder):
    """A copy of the build with CHANGED appended, and its service worker's
    digests and version made anew, as the build makes them."""
    shutil.copytree(SITE, folder)
    worker_path = os.path.join(folder, "service-worker.js")
    with open(worker_path) as file:
        worker = file.read()
    for name, text in CHANGED.items():
        with open(os.path.join(folder, name), "a") as file:
            file.write(text)
    digests = ""
    for name in re.findall(r'"\./([^"]+)": "[0-9a-f]{64}"', worker):
        with open(os.path.join(folder, name), "rb") as file:
            digest = hashlib.sha256(file.read()).hexdigest()
        worker = re.sub(r'("\./%s": ")[0-9a-f]{64}' % re.escape(name), r"\g<1>" + digest, worker)
        digests += "%s %s\n" % (digest, name)
    version = hashlib.sha256(digests.encode()).hexdigest()[:16]
    worker, count = re.subn(r'"pipe-head-loss-[0-9a-f]{16}"', '"pipe-head-loss-%s"' % version,
                            worker)
    if count != 1:
        raise Failure("the service worker's version: %d places" % count)
    with open(worker_path, "w") as file:
        file.write(worker)
    return version


def tool(*arguments):
    return subprocess.run([*TOOL, *arguments], capture_output=True, timeout=120).stdout


def design_text(page):
    """form1.ui as the page gets it now."""
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch('form1.ui').then((r) => r.text()).then(done, (e) => done(String(e)));""")


def versions_kept(page):
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.keys().then((names) => done(names.filter(
            (name) => /^pipe-head-loss-[0-9a-f]{16}$/.test(name)).sort()));""")


def compute(page, expected):
    page.compute("100", "100", "1000")
    check_settled("Edit4", lambda: page.value("Edit4"), expected, timeout=10)


def compute_file(page, folder, downloads, name):
    path = os.path.join(folder, name + ".tsv")
    with open(path, "w") as file:
        file.write("flow\tdiameter\tlength\n100\t100\t1000\n0.5\t100\t1000\nx\t1\t1\n")
    expected = tool("--decimal-mark", ".", "--header", "--keep-input", path)
    page.element("BatchLink").click()
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    page.element("BatchFile").send_keys(path)
    page.element("BatchRun").click()
    downloaded = page.download(page.results_link(), downloads, name + "-results.tsv")
    check("the file view's results (%s)" % name, downloaded == expected, True)
    page.script("location.hash = ''")
    poll("the form", lambda: page.element("Form1").is_displayed())


def main():
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(SITE, "form1.ui")) as file:
            first_design = file.read()
        second = os.path.join(folder, "second")
        second_build(second)
        expected = subprocess.run([*TOOL, "--decimal-mark", "."], input=b"100\t100\t1000\n",
                                  capture_output=True, timeout=120).stdout.decode().strip()
        site = Site(SITE)
        downloads = tempfile.mkdtemp(dir=folder)
        driver = start_browser(tempfile.mkdtemp(dir=folder), downloads, "en-US")
        try:
            page = Page(driver)
            page.open(site.url)
            poll("the service worker in control",
                 lambda: page.script("return navigator.serviceWorker.controller !== null"))
            check("no notice at first", page.element("UpdateNotice").is_displayed(), False)
            first_versions = versions_kept(page)
            check("one version kept", len(first_versions), 1)

            site.serve(second)
            site.requests.clear()
            driver.refresh()
            page.wait_for_form()
            poll("the new version's notice",
                 lambda: page.element("UpdateNotice").is_displayed(), timeout=60)
            check("the notice", page.element("UpdateNotice").text,
                  "A new version of this page is ready. Use it now")
            check("before it is taken, the page has the first build's files",
                  design_text(page) == first_design, True)
            check("both versions kept while the first is open", len(versions_kept(page)), 2)
            compute(page, expected)
            compute_file(page, folder, downloads, "first")
            check("the page still on the first build", design_text(page) == first_design,
                  True)

            # A second tab takes the new version; the first keeps its own.
            first_tab = driver.current_window_handle
            driver.switch_to.new_window("tab")
            page.open(site.url)
            poll("the notice in the second tab",
                 lambda: page.element("UpdateNotice").is_displayed(), timeout=30)
            page.script("window.firstDocument = true")
            page.element("UpdateNow").click()
            poll("the page loaded anew", lambda: page.script(
                "return window.firstDocument === undefined"), timeout=30)
            page.wait_for_form()
            check("the second build's page", design_text(page).endswith(CHANGED["form1.ui"]),
                  True)
            check("no notice after the update", page.element("UpdateNotice").is_displayed(),
                  False)
            second_tab = driver.current_window_handle
            driver.switch_to.window(first_tab)
            check("the first tab still has the first build's files",
                  design_text(page) == first_design, True)
            check("both versions kept while the first tab is open",
                  len(versions_kept(page)), 2)
            compute_file(page, folder, downloads, "first-tab")
            check("the first tab still on the first build", design_text(page) == first_design,
                  True)
            driver.close()
            driver.switch_to.window(second_tab)

            def reloaded_versions():
                # The versions are sorted out as a page is loaded.
                driver.refresh()
                page.wait_for_form()
                return versions_kept(page)
            poll("the first version dropped once no page runs it (the page reloaded)",
                 lambda: len(reloaded_versions()) == 1, timeout=40,
                 seen=lambda: versions_kept(page))
            check("only the second version kept", versions_kept(page) != first_versions, True)
            compute(page, expected)
            compute_file(page, folder, downloads, "second")
            fetched = [path for path, cache in site.requests
                       if cache != "no-cache" and not path.startswith("/service-worker.js")]
            check("files sent but to the service worker's check, past the HTTP cache",
                  fetched, [])

            site.stop()
            driver.refresh()
            page.wait_for_form()
            check("offline after the update, the second build",
                  design_text(page).endswith(CHANGED["form1.ui"]), True)
            compute(page, expected)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
