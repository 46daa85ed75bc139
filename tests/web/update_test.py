#!/usr/bin/python3
"""Two new builds served over open pages, in Debian's Chromium, Firefox or
WebKit.

The first build is served and opened in a tab that is never reloaded until
the end. A second build is served; a second tab opens, both tabs say that
a new version is ready, and the second takes it with "Use it now". Then a
third build is served, a third tab takes it, and the first tab's "Use it
now" loads it though another tab took it first. Until then each tab and
the file view's worker it starts run their own build's files only, each
from its version's folder; the versions no tab runs are dropped; with the
server gone, the page still loads and computes. Every file the server sends
after the first visit goes to the service worker's check of a new version,
past the HTTP cache.

Usage: update_test.py [--engine ENGINE] SITE STAGE LAY_OUT_SITE TOOL...
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from selenium.common.exceptions import NoAlertPresentException, WebDriverException

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import check, check_settled, poll  # noqa: E402
from engines import ENGINES, start_engine  # noqa: E402
from web_session import Page, Site, run_test, version_folder  # noqa: E402

_arguments = argparse.ArgumentParser()
_arguments.add_argument("--engine", choices=ENGINES, default="chromium")
_arguments.add_argument("site")
_arguments.add_argument("stage")
_arguments.add_argument("lay_out_site")
_arguments.add_argument("tool", nargs="+")
OPTIONS = _arguments.parse_args()
SITE, STAGE, LAY_OUT_SITE, TOOL = OPTIONS.site, OPTIONS.stage, OPTIONS.lay_out_site, OPTIONS.tool


# The notice of a new version, button and all.
READY = "A new version of this page is ready. Use it now"


def new_build(folder, number):
    """The build's files with a line of their own appended to the form's
    style and to the file view's worker, laid out by the build's own script:
    (its folder, its version)."""
    stage = os.path.join(folder, "files-%d" % number)
    shutil.copytree(STAGE, stage)
    for name, comment in (("form.css", "\n/* build %d */\n"), ("batch_worker.js", "\n// build %d\n")):
        with open(os.path.join(stage, name), "a") as file:
            file.write(comment % number)
    site = os.path.join(folder, "site-%d" % number)
    subprocess.run(["cmake", "-DSTAGE=" + stage, "-DSITE=" + site, "-P", LAY_OUT_SITE], check=True)
    return site, version_folder(site)[2:]


def tool(*arguments):
    return subprocess.run([*TOOL, *arguments], capture_output=True, timeout=120).stdout


def versions_kept(page):
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.keys().then((names) => done(names.filter(
            (name) => /^pipe-head-loss-[0-9a-f]{16}$/.test(name)).map(
            (name) => name.slice(15)).sort()));""")


def notice(page):
    return page.element("UpdateNotice").text


def update_state(page):
    """What a failed wait shows: the notice, and the service workers'
    states (installing, waiting, active)."""
    return notice(page), page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.getRegistration().then((r) => done(
            [r?.installing?.state, r?.waiting?.state, r?.active?.state]));""")


def files_loaded(page):
    """The version folders of every file this page has loaded."""
    return sorted(set(page.script("""
        return performance.getEntriesByType("resource").map((entry) => entry.name)
            .filter((name) => name.includes("/v/")).map((name) => name.split("/v/")[1].slice(0, 16));""")))


def use_it_now(page):
    """Clicks "Use it now" and answers the page's question about leaving
    after a calculation; returns once the page has loaded anew."""
    page.script("window.loadedBefore = true")
    page.control("UpdateNow").click()
    try:
        page.driver.switch_to.alert.accept()
    except NoAlertPresentException:
        pass

    def loaded_anew():
        try:
            return page.script("return window.loadedBefore === undefined")
        except WebDriverException:  # the old page went while the script ran
            return False

    poll("the page loaded anew", loaded_anew, timeout=30)
    page.wait_for_form()


def check_runs(page, name, version):
    """The page, its files and the file view's worker all of one version."""
    check("%s: the page's version" % name, page.script("return document.documentElement.dataset.version"),
          version)
    check("%s: the folders of its files" % name, files_loaded(page), [version])
    check("%s: the file view's worker" % name,
          page.element("BatchView").get_attribute("data-worker-version"), version)


def compute(page, expected):
    page.compute("100", "100", "1000")
    check_settled("Edit4", lambda: page.value("Edit4"), expected, timeout=10)


def compute_file(page, folder, downloads, name):
    path = os.path.join(folder, name + ".tsv")
    with open(path, "w") as file:
        file.write("flow\tdiameter\tlength\n100\t100\t1000\n0.5\t100\t1000\nx\t1\t1\n")
    expected = tool("--decimal-mark", ".", "--header", "--keep-input", path)
    page.control("BatchLink").click()
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    page.control("BatchFile").send_keys(path)
    page.control("BatchRun").click()
    downloaded = page.results_file(downloads, name + "-results.tsv")
    check("the file view's results (%s)" % name, downloaded == expected, True)
    page.script("location.hash = ''")
    poll("the form", lambda: page.element("Form1").is_displayed())


def main():
    with tempfile.TemporaryDirectory() as folder:
        first = version_folder(SITE)[2:]
        second_site, second = new_build(folder, 2)
        third_site, third = new_build(folder, 3)
        check("three versions", len({first, second, third}), 3)
        expected = subprocess.run([*TOOL, "--decimal-mark", "."], input=b"100\t100\t1000\n",
                                  capture_output=True, timeout=120).stdout.decode().strip()
        site = Site(SITE)
        downloads = tempfile.mkdtemp(dir=folder)
        driver = start_engine(OPTIONS.engine, tempfile.mkdtemp(dir=folder), downloads, "en-US")
        try:
            page = Page(driver)
            page.open(site.url)
            poll("the service worker in control",
                 lambda: page.script("return navigator.serviceWorker.controller !== null"))
            check("no notice at first", notice(page), "")
            check("one version kept", versions_kept(page), [first])
            tab_one = driver.current_window_handle

            # First a build with a file that is not its own: the page says
            # the version could not be installed, and a visit soon after
            # does not download it again.
            broken_site, broken = new_build(folder, 4)
            design = "v/%s/form.css" % broken
            with open(os.path.join(broken_site, design), "a") as file:
                file.write(" ")
            site.serve(broken_site)
            driver.switch_to.new_window("tab")
            page.open(site.url)
            not_installed = ("The new version of this page could not be installed: "
                             "./%s is not the file of this version." % design)
            poll("the notice of a version that could not be installed",
                 lambda: notice(page) == not_installed,
                 timeout=60, seen=lambda: update_state(page))
            site.requests.clear()
            driver.refresh()
            page.wait_for_form()
            poll("the notice again on the next visit", lambda: notice(page) == not_installed,
                 timeout=30, seen=lambda: update_state(page))
            check("files downloaded again on the next visit",
                  [path for path, _ in site.requests if path.startswith("/v/" + broken)], [])

            # The second build: the new tab finds it, and takes it.
            site.serve(second_site)
            site.requests.clear()
            driver.refresh()
            page.wait_for_form()
            poll("the new version's notice in the new tab",
                 lambda: notice(page) == READY,
                 timeout=60, seen=lambda: update_state(page))
            check("both versions kept", versions_kept(page), sorted([first, second]))
            use_it_now(page)
            tab_two = driver.current_window_handle
            check("no notice after the update", notice(page), "")
            compute_file(page, folder, downloads, "second")
            check_runs(page, "the second tab", second)

            # The first tab, never reloaded, still runs the first build only.
            driver.switch_to.window(tab_one)
            poll("the notice in the first tab",
                 lambda: notice(page) == READY,
                 timeout=30, seen=lambda: update_state(page))
            compute(page, expected)
            compute_file(page, folder, downloads, "first")
            check_runs(page, "the first tab, after the second build", first)

            # The third build, taken by a third tab; the first tab's button
            # loads it though the third took it first.
            site.serve(third_site)
            site.requests.clear()
            driver.switch_to.new_window("tab")
            page.open(site.url)
            poll("the third version's notice",
                 lambda: notice(page) == READY,
                 timeout=60, seen=lambda: update_state(page))
            use_it_now(page)
            tab_three = driver.current_window_handle
            driver.switch_to.window(tab_two)
            check_runs(page, "the second tab, after the third build", second)
            driver.switch_to.window(tab_one)
            check_runs(page, "the first tab, after the third build", first)
            check("the versions the open tabs run kept", versions_kept(page),
                  sorted([first, second, third]))
            use_it_now(page)
            compute_file(page, folder, downloads, "first-tab-third")
            check_runs(page, "the first tab, loaded anew", third)
            driver.switch_to.window(tab_two)
            driver.close()
            driver.switch_to.window(tab_three)

            def reloaded_versions():
                # The versions are sorted out as a page is loaded.
                driver.refresh()
                page.wait_for_form()
                return versions_kept(page)
            poll("the older versions dropped once no page runs them (the page reloaded)",
                 lambda: reloaded_versions() == [third], timeout=40,
                 seen=lambda: versions_kept(page))
            # WebKit sends a page it reloads by script to the server itself.
            own_reload = ("/",) if OPTIONS.engine == "webkit" else ()
            fetched = [path for path, cache in site.requests
                       if cache != "no-cache" and not path.startswith("/service-worker.js")
                       and path not in own_reload]
            check("files sent but to the service worker's check, past the HTTP cache",
                  fetched, [])

            site.stop()
            driver.refresh()
            page.wait_for_form()
            check("offline after the updates, the third build",
                  page.script("return document.documentElement.dataset.version"), third)
            compute(page, expected)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
