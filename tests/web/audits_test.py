#!/usr/bin/python3
"""The page under the web's own audits, in Debian's Chromium, headless.

axe-core with the WCAG 2.2 A and AA rules finds nothing on the form, on the
form with the error box open, and on the file view before and after a
file is computed; Lighthouse scores accessibility, best practices and SEO
100. Both come from the npm registry, pinned in tests/web/audits, installed
by `npm ci` into the build's folder for them. Lighthouse's report is saved
there too (its performance score is the benchmark's business).

Usage: audits_test.py SITE AUDITS_FOLDER
"""

import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import check, poll  # noqa: E402
from web_session import Page, Site, run_test, start_browser  # noqa: E402

SITE, AUDITS = sys.argv[1:3]
PINNED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "audits")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]


def install_audits():
    """axe-core and Lighthouse as the lock file pins them, once per lock."""
    os.makedirs(AUDITS, exist_ok=True)
    installed = os.path.join(AUDITS, "node_modules", ".package-lock.json")
    lock = os.path.join(PINNED, "package-lock.json")
    copied = os.path.join(AUDITS, "package-lock.json")
    if os.path.exists(installed) and os.path.exists(copied) and filecmp.cmp(lock, copied, False):
        return
    for name in ("package.json", "package-lock.json"):
        shutil.copy(os.path.join(PINNED, name), AUDITS)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=AUDITS,
                   check=True, timeout=1200)


def axe_violations(page, what):
    """axe-core's violations of the WCAG 2.2 A and AA rules on the page as
    it is now: [(rule, [element, ...]), ...]."""
    if not page.script("return typeof axe !== 'undefined'"):
        with open(os.path.join(AUDITS, "node_modules", "axe-core", "axe.min.js")) as file:
            page.script(file.read())
    found = page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})
            .then((results) => done(results.violations.map((v) =>
                [v.id, v.nodes.map((n) => n.target.join(' '))])),
                  (error) => done([['axe failed', [String(error)]]]));""", TAGS)
    check("axe-core's violations " + what, found, [])


def check_axe(page, folder):
    axe_violations(page, "on the form")
    page.keys("abc", Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB, Keys.SPACE)
    poll("the error box", page.box, timeout=10)
    axe_violations(page, "with the error box open")
    page.keys(Keys.ESCAPE)
    poll("the error box to close", page.box_closed, timeout=10)
    page.control("BatchLink").click()
    poll("the file view", lambda: page.element("BatchView").is_displayed())
    axe_violations(page, "on the file view")
    path = os.path.join(folder, "pipes.tsv")
    with open(path, "w") as file:
        file.write("flow\tdiameter\tlength\n100\t100\t1000\nx\t1\t1\n")
    page.control("BatchFile").send_keys(path)
    page.control("BatchRun").click()
    poll("the results to download", lambda: page.element("BatchDownload").is_displayed(),
         timeout=60)
    axe_violations(page, "on the file view after a run")


def check_lighthouse(site):
    report = os.path.join(AUDITS, "lighthouse-page.json")
    environment = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
    subprocess.run(["node", os.path.join(AUDITS, "node_modules", "lighthouse", "cli", "index.js"),
                    site.url, "--quiet", "--output=json", "--output-path=" + report,
                    "--only-categories=accessibility,best-practices,seo,performance",
                    "--chrome-flags=--headless=new --no-sandbox --disable-gpu"],
                   env=environment, check=True, timeout=600)
    with open(report) as file:
        result = json.load(file)
    failing = lambda category: sorted(  # noqa: E731
        ref["id"] for ref in result["categories"][category]["auditRefs"]
        if ref["weight"] and (result["audits"][ref["id"]]["score"] or 0) < 1)
    for category in ("accessibility", "best-practices", "seo"):
        score = round(result["categories"][category]["score"] * 100)
        check("Lighthouse's %s score (failing: %s)" % (category, failing(category)), score, 100)
    print("     Lighthouse's performance score: %d (report: %s)"
          % (round(result["categories"]["performance"]["score"] * 100), report))


def main():
    with tempfile.TemporaryDirectory() as folder:
        install_audits()
        site = Site(SITE)
        driver = start_browser(tempfile.mkdtemp(dir=folder), tempfile.mkdtemp(dir=folder),
                               "en-US")
        try:
            page = Page(driver)
            page.open(site.url)
            check_axe(page, folder)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
        check_lighthouse(site)
        site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
