"""What the page's browser tests share: the server, which sends the headers
the page's folder asks for in its _headers file, Debian's Chromium through
Selenium, and the page as a person meets it (real keys, what is focused,
what a field holds)."""

import base64
import contextlib
import fnmatch
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from desktop import Failure, poll  # noqa: E402

SHIFT_TAB = (Keys.SHIFT, Keys.TAB)


def read_headers(folder):
    """[(path pattern, [(name, value), ...]), ...] from the folder's _headers:
    a line that starts at the margin is a path (`*` matches anything), an
    indented `Name: value` line a header for it, `#` a comment. No rules
    for a folder without the file."""
    rules = []
    path = os.path.join(folder, "_headers")
    if not os.path.exists(path):
        return rules
    with open(path, encoding="utf-8") as file:
        for line in file:
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if not line[0].isspace():
                rules.append((line.strip(), []))
            else:
                name, value = line.strip().split(":", 1)
                rules[-1][1].append((name.strip(), value.strip()))
    return rules


def version_folder(folder):
    """Where a build's own files are in its site folder: v/<version>."""
    (version,) = os.listdir(os.path.join(folder, "v"))
    return "v/" + version


class Site:
    """The page's folder on 127.0.0.1, on a port it finds free, with the
    response headers its _headers file names, and nothing else added.
    serve() puts another folder (another build) behind the same address;
    stop() takes the server away and resume() brings it back there. A
    redirect (from, to) answers 301 for the path from, as static hosts do
    from /index.html to / or from / to /index.html."""

    TYPES = {".wasm": "application/wasm", ".js": "text/javascript",
             ".webmanifest": "application/manifest+json", ".ui": "application/xml"}

    def __init__(self, folder, redirect=None):
        self.redirect = redirect
        self.serve(folder)
        self.requests = []
        self.resume(port=0)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def resume(self, port=None):
        handler = functools.partial(self.Handler, self)
        port = self.server.server_address[1] if port is None else port
        self.server = self.Server(("127.0.0.1", port), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def serve(self, folder):
        self.folder = folder
        self.rules = read_headers(folder)

    def headers_for(self, path):
        return [header for pattern, headers in self.rules
                if fnmatch.fnmatchcase(path, pattern) for header in headers]

    def stop(self):
        if self.thread.is_alive():
            self.server.shutdown()
            self.server.server_close()

    class Server(http.server.ThreadingHTTPServer):
        def handle_error(self, request, address):
            # The browser may stop reading a response it no longer needs.
            if not isinstance(sys.exc_info()[1], ConnectionError):
                super().handle_error(request, address)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, site, *arguments, **keywords):
            self.site = site
            super().__init__(*arguments, directory=site.folder, **keywords)

        def send_head(self):
            # What was asked for, and whether past the browser's HTTP cache.
            self.site.requests.append((self.path, self.headers.get("Cache-Control")))
            # The server reads the rules; it never serves them.
            if self.path.split("?")[0] == "/_headers":
                self.send_error(404)
                return None
            # Whole files only: the server's validator, a time in seconds,
            # cannot tell apart two builds written within the same second
            # (a browser would be told its old service worker is the new).
            del self.headers["If-Modified-Since"]
            if self.site.redirect and self.path.split("?")[0] == self.site.redirect[0]:
                self.send_response(301)
                self.send_header("Location", self.site.redirect[1])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            return super().send_head()

        def end_headers(self):
            for name, value in self.site.headers_for(self.path.split("?")[0]):
                self.send_header(name, value)
            super().end_headers()

        def guess_type(self, path):
            return Site.TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

        def log_message(self, *arguments):
            pass


def accessible(page, element_id):
    """(role, name, description) of an element in Chromium's accessibility
    tree, or None when the tree leaves it out."""
    driver = page.driver
    document = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})
    node = driver.execute_cdp_cmd("DOM.querySelector", {
        "nodeId": document["root"]["nodeId"], "selector": "#" + element_id})
    tree = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {
        "nodeId": node["nodeId"], "fetchRelatives": False})
    found = tree["nodes"][0]
    if found.get("ignored"):
        return None
    value = lambda key: (found.get(key) or {}).get("value", "")  # noqa: E731
    return (value("role"), value("name"), value("description"))


def start_browser(profile, downloads, language, size=(520, 640)):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--window-size=%d,%d" % size,
                     "--user-data-dir=" + profile, "--lang=" + language):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "intl.accept_languages": language,
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    options.set_capability("unhandledPromptBehavior", "ignore")
    service = ChromeService(executable_path="/usr/bin/chromedriver")
    return webdriver.Chrome(options=options, service=service)


class Page:
    def __init__(self, driver):
        self.driver = driver

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def control(self, name):
        """The element, once it can take a click or a key: shown and
        enabled."""
        return poll("%s shown and enabled" % name,
                    lambda: self.element(name).is_displayed() and self.element(name).is_enabled()
                    and self.element(name),
                    seen=lambda: (self.element(name).is_displayed(),
                                  self.element(name).is_enabled()))

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def focused(self):
        return self.script("return document.activeElement.id")

    def keys(self, *keys):
        """Presses the keys in turn; (modifier, key) holds the modifier down."""
        if hasattr(self.driver, "press_keys"):
            self.driver.press_keys([(key[1], key[0]) if isinstance(key, tuple) else (key, None)
                                    for key in keys])
            return
        chain = ActionChains(self.driver)
        for key in keys:
            if isinstance(key, tuple):
                chain.key_down(key[0]).send_keys(key[1]).key_up(key[0])
            else:
                chain.send_keys(key)
        chain.perform()

    def value(self, name):
        return self.element(name).get_attribute("value")

    def fields(self):
        return tuple(self.value(name) for name in ("Edit1", "Edit2", "Edit3", "Edit4"))

    def open(self, url):
        self.driver.get(url)
        self.wait_for_form()

    # What the page reports as it goes where the driver keeps no console
    # (WebKit's): failed loads, refused content and errors no handler took.
    WATCH_ERRORS = """
        if (window.pageErrors) return;
        window.pageErrors = [];
        addEventListener("error", (event) => pageErrors.push(
            event.message || "failed to load " + (event.target.src || event.target.href)), true);
        addEventListener("unhandledrejection", (event) => pageErrors.push(String(event.reason)));
        document.addEventListener("securitypolicyviolation", (event) =>
            pageErrors.push("refused by " + event.violatedDirective + ": " + event.blockedURI));"""

    def watch_errors(self):
        if self.driver.capabilities.get("browserName") == "MiniBrowser":
            self.script(self.WATCH_ERRORS)

    def downloads(self):
        """Whether the driver lets a test download as a person does."""
        return self.driver.capabilities.get("browserName") == "chrome"

    def wait_for_form(self):
        poll("the form, with the keyboard in Edit1",
             lambda: self.script("return document.readyState === 'complete' && "
                                 "document.activeElement.id === 'Edit1'"),
             seen=lambda: self.script("return [location.href, document.readyState, "
                                      "document.activeElement?.id]"))
        self.watch_errors()
        if not self.downloads():
            self.keep_offered_files()

    def box_closed(self):
        return self.box() is None

    def box_holds_focus(self):
        """Whether the keyboard is in the open error box, where its keys go."""
        return self.script("const box = document.getElementById('ErrorBox');"
                           "return box.open && box.contains(document.activeElement)")

    def box(self):
        """(caption, message) of the open error box, or None."""
        if not self.script("return document.getElementById('ErrorBox').open"):
            return None
        return (self.element("ErrorCaption").text, self.element("ErrorText").text)

    def compute(self, flow, diameter, length):
        """From Edit1, or from 确定 back through 取消 and the fields to
        Edit1: each field entered by Tab and typed over, then Tab, Tab and
        Space on 确定."""
        keys = [SHIFT_TAB] * 4 if self.focused() == "Button2" else []
        for text in (flow, diameter, length):
            # Typed over the selected text; an empty field is erased.
            keys += [text or Keys.BACK_SPACE, Keys.TAB]
        self.keys(*keys, Keys.TAB, Keys.SPACE)

    def results_link(self):
        """The file view's download link, once its run has made the results."""
        return poll("the results to download", lambda: self.element("BatchDownload").is_displayed()
                    and self.element("BatchDownload"), timeout=60)

    def download(self, link, folder, name):
        """Clicks the link as a person does and returns the bytes of the file
        the browser has saved in folder as name, once it is whole."""
        link.click()
        path = os.path.join(folder, name)
        poll("the downloaded " + name, lambda: os.path.exists(path) and not any(
            entry.endswith(".crdownload") for entry in os.listdir(folder)), timeout=30)
        with open(path, "rb") as file:
            return file.read()

    def results_file(self, folder, name):
        """The bytes of the results the file view offers once its run is
        done: downloaded into folder as name, or where the driver cannot
        download, read from the link."""
        link = self.results_link()
        return self.download(link, folder, name) if self.downloads() else self.offered_file(link)

    def keep_offered_files(self):
        """From now on, keeps each file the page offers for download, so
        that offered_file can read it back where the driver cannot download
        (the page's policy allows no fetch of a blob: address)."""
        self.script("""
            if (window.offeredFiles) return;
            const offer = URL.createObjectURL;
            window.offeredFiles = new Map();
            URL.createObjectURL = (blob) => {
                const address = offer(blob);
                offeredFiles.set(address, blob);
                return address;
            };""")

    def offered_file(self, link):
        """The bytes of the file the link offers, as the page made it."""
        encoded = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const reader = new FileReader();
            reader.onload = () => done(reader.result.split(",")[1]);
            reader.onerror = () => done(null);
            reader.readAsDataURL(offeredFiles.get(arguments[0]));""", link.get_attribute("href"))
        if encoded is None:
            raise Failure("the offered file could not be read")
        return base64.b64decode(encoded)

    def console_errors(self):
        if self.driver.capabilities.get("browserName") == "MiniBrowser":
            return self.script("return window.pageErrors ?? ['the page was not watched']")
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]


@contextlib.contextmanager
def browsing(site_folder, folder, engine="chromium", language="en-US", redirect=None,
             private=False):
    """A browsing session: the site folder served (Site, with its redirect)
    and the engine's browser, in the language, with a profile and a
    downloads folder of its own in folder, on the page. Yields (page, site,
    downloads); the browser and the server end with it."""
    from engines import start_engine

    site = Site(site_folder, redirect)
    downloads = tempfile.mkdtemp(dir=folder)
    driver = None
    try:
        driver = start_engine(engine, tempfile.mkdtemp(dir=folder), downloads, language,
                              private=private)
        page = Page(driver)
        page.open(site.url)
        yield page, site, downloads
    finally:
        if driver:
            driver.quit()
        site.stop()


def run_test(body):
    """Runs a test's body and ends it as a test ends: 0, or 1 with a line
    saying what failed, whether a check, the browser or a program it ran."""
    try:
        body()
    except Failure as failure:
        print("FAIL " + str(failure))
        return 1
    except WebDriverException as failure:
        print("FAIL the browser: " + failure.msg)
        return 1
    except subprocess.SubprocessError as failure:
        print("FAIL " + str(failure))
        return 1
    return 0
