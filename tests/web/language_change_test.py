#!/usr/bin/python3
"""The browser's language changed while the page is open, in Debian's
Chromium, headless: English first, then German, as the browser announces
it (its languages overridden, a languagechange event). The form's decimal
mark follows, and so do the file view's decimal mark and its delimiter,
which never equals the decimal mark; the file then computed is the batch
tool's, byte for byte.

Usage: language_change_test.py SITE TOOL...
"""

import os
import subprocess
import sys
import tempfile

from selenium.webdriver.support.ui import Select

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import check, check_settled, poll  # noqa: E402
from web_session import Page, Site, run_test, start_browser  # noqa: E402

SITE = sys.argv[1]
TOOL = sys.argv[2:]


def tool(*arguments, stdin=None):
    return subprocess.run([*TOOL, *arguments], input=stdin, capture_output=True,
                          timeout=120).stdout


def choice(page, name):
    return Select(page.element(name)).first_selected_option.get_attribute("value")


def main():
    with tempfile.TemporaryDirectory() as folder:
        site = Site(SITE)
        downloads = tempfile.mkdtemp(dir=folder)
        driver = start_browser(tempfile.mkdtemp(dir=folder), downloads, "en-US")
        try:
            page = Page(driver)
            page.open(site.url)
            english = tool("--decimal-mark", ".", stdin=b"100.5\t100\t1000\n").decode().strip()
            page.compute("100.5", "100", "1000")
            check_settled("Edit4 in English", lambda: page.value("Edit4"), english, timeout=10)

            table = os.path.join(folder, "pipes.csv")
            with open(table, "w", newline="") as file:
                file.write("flow;diameter;length\r\n100,5;100;1000\r\n0,5;80;\"2 000\"\r\nx;1;1\r\n")
            page.control("BatchLink").click()
            poll("the file view", lambda: page.element("BatchView").is_displayed())
            page.control("BatchFile").send_keys(table)
            check("the choices in English", (choice(page, "BatchDecimalMark"),
                                             choice(page, "BatchDelimiter")), (".", ","))

            agent = page.script("return navigator.userAgent")
            driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                                   {"userAgent": agent, "acceptLanguage": "de-DE"})
            page.script("dispatchEvent(new Event('languagechange'))")
            poll("the decimal mark of German",
                 lambda: choice(page, "BatchDecimalMark") == ",", timeout=10,
                 seen=lambda: choice(page, "BatchDecimalMark"))
            check("the delimiter beside the comma", choice(page, "BatchDelimiter"), ";")

            expected = tool("--csv", "--delimiter", ";", "--decimal-mark", ",", "--header",
                            "--keep-input", table)
            page.control("BatchRun").click()
            downloaded = page.download(page.results_link(), downloads, "pipes-results.csv")
            check("the results in German, the batch tool's byte for byte",
                  downloaded == expected, True)

            page.script("location.hash = ''")
            poll("the form", lambda: page.focused() == "Edit1")
            german = tool("--decimal-mark", ",", stdin=b"100,5\t100\t1000\n").decode().strip()
            page.compute("100,5", "100", "1000")
            check_settled("Edit4 in German", lambda: page.value("Edit4"), german, timeout=10)
            check("errors in the browser's console", page.console_errors(), [])
        finally:
            driver.quit()
            site.stop()


if __name__ == "__main__":
    sys.exit(run_test(main))
