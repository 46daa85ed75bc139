"""The two browser engines beside Chromium, each behind the part of
Selenium's WebDriver that the page's tests use, so that a test runs
unchanged in any of the three.

WebKit: Debian's WebKitWebDriver with WebKitGTK's MiniBrowser, on an X
server of its own (it has no headless mode), through Selenium.
Firefox: Debian's firefox-esr, headless, through WebDriver BiDi, the
protocol it speaks itself (Debian has no geckodriver), over Debian's
websocket client.
"""

import glob
import itertools
import json
import os
import re
import socket
import subprocess

import websocket
from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException, WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.file_detector import UselessFileDetector

import desktop
from desktop import Failure, poll, read_line, start_x_server

ENGINES = ("chromium", "firefox", "webkit")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


# WebKit

def start_webkit(language, size):
    """MiniBrowser under WebKitWebDriver, its page's viewport size CSS
    pixels (the window's size is its outer size, corrected once), the
    language the browser's (WebKitGTK takes the process's locale)."""
    x_server = None
    if "DISPLAY" not in os.environ:
        start_x_server()
        x_server = desktop.started[-1]
    (browser,) = glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser")
    port = free_port()
    locale = language.replace("-", "_")
    service = subprocess.Popen(["WebKitWebDriver", "--port=%d" % port],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, LANGUAGE=locale, LC_ALL=locale + ".UTF-8"))
    options = webdriver.WebKitGTKOptions()
    options.binary_location = browser
    options.add_argument("--automation")
    options.set_capability("browserName", "MiniBrowser")
    url = "http://127.0.0.1:%d" % port
    poll("WebKitWebDriver", lambda: _listening(port), timeout=20)
    driver = webdriver.Remote(command_executor=url, options=options)
    # The browser runs here: a file is chosen by its path, not uploaded.
    driver.file_detector = UselessFileDetector()
    quit_driver = driver.quit

    def quit_all():
        try:
            quit_driver()
        finally:
            service.terminate()
            service.wait(timeout=10)
            if x_server:
                x_server.terminate()
                x_server.wait(timeout=10)
                del os.environ["DISPLAY"]
    driver.quit = quit_all

    set_viewport(driver, *size)
    return driver


def _listening(port):
    with socket.socket() as probe:
        return probe.connect_ex(("127.0.0.1", port)) == 0


def set_viewport(driver, width, height):
    """The window sized so that its page is width × height CSS pixels."""
    if isinstance(driver, Firefox):
        driver.set_viewport(width, height)
        return
    driver.set_window_size(width, height)
    inner = driver.execute_script("return [innerWidth, innerHeight]")
    driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])


# Firefox

PREFERENCES = {
    # Nothing but the page: no first-run pages, updates or remote settings.
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "services.settings.server": "http://127.0.0.1:9/",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    # Focus behaves as in a window in front, as automation asks of Firefox
    # (see also the tab of its own in Firefox below).
    "focusmanager.testmode": True,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
}


def start_firefox(profile, downloads, language, size, private=False):
    preferences = dict(PREFERENCES, **{"intl.accept_languages": language,
                                       "browser.download.dir": downloads,
                                       "browser.privatebrowsing.autostart": private})
    with open(os.path.join(profile, "user.js"), "w") as file:
        for name, value in preferences.items():
            file.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    process = subprocess.Popen(
        ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
         "--remote-debugging-port", "0", "--width", str(size[0]), "--height", str(size[1])],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    address = None
    while address is None:
        line = read_line(process.stderr.fileno(), 60)
        if not line:
            process.kill()
            raise Failure("firefox-esr did not start WebDriver BiDi")
        address = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
    return Firefox(process, address.group(1), size)


class Firefox:
    """What the tests ask of a WebDriver, said in WebDriver BiDi."""

    def __init__(self, process, address, size):
        self.process = process
        self.capabilities = {"browserName": "firefox"}
        self.socket = websocket.create_connection(address + "/session", timeout=120,
                                                    suppress_origin=True)
        self.ids = itertools.count(1)
        self.log = []
        self.session("session.new", {"capabilities": {"alwaysMatch": {
            "unhandledPromptBehavior": {"beforeUnload": "accept"}}}})
        self.session("session.subscribe", {"events": ["log.entryAdded"]})
        # A tab of its own: the window Firefox starts with never has the
        # focus, and a key presses a button only in a document that has it.
        self.switch_to = _SwitchTo(self)
        first = self.session("browsingContext.getTree", {})["contexts"][0]["context"]
        self.switch_to.new_window("tab")
        self.session("browsingContext.close", {"context": first})
        self.set_viewport(*size)

    def session(self, method, params):
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "log.entryAdded":
                self.log.append(message["params"])
            elif message.get("id") == number:
                if message.get("type") == "error":
                    raise WebDriverException("%s: %s" % (message["error"], message["message"]))
                return message["result"]

    # The page

    def get(self, url):
        self.session("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def refresh(self):
        self.session("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def set_viewport(self, width, height):
        self.session("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height}})

    @property
    def current_window_handle(self):
        return self.context

    def close(self):
        self.session("browsingContext.close", {"context": self.context})
        self.context = None

    @property
    def title(self):
        return self.execute_script("return document.title")

    def call(self, function, *arguments, this=None, wait=False):
        """What the function returns in the page, called on this (an
        element's reference) where given; a node as its remote reference."""
        params = {"functionDeclaration": function, "awaitPromise": wait,
                  "arguments": [_serialise(value) for value in arguments],
                  "target": {"context": self.context}, "resultOwnership": "root"}
        if this:
            params["this"] = this
        result = self.session("script.callFunction", params)
        if result["type"] == "exception":
            raise WebDriverException("the page's script: " + result["exceptionDetails"]["text"])
        return _deserialise(result["result"])

    def execute_script(self, code, *arguments):
        return self.call("function () {\n%s\n}" % code, *arguments)

    def execute_async_script(self, code, *arguments):
        return self.call("(...values) => new Promise((done) => (function () {\n%s\n})"
                         ".apply(null, [...values, done]))" % code, *arguments, wait=True)

    def find_element(self, by, name):
        if by != By.ID:
            raise WebDriverException("only elements by id")
        node = self.call("(id) => document.getElementById(id)", name)
        if not isinstance(node, dict) or node.get("type") != "node":
            raise WebDriverException("no element %s" % name)
        return _Element(self, name, node["sharedId"])

    def press_keys(self, keys):
        """[(keys, held modifier or None), ...] as key presses in turn, each
        character of keys one key."""
        actions = []
        for key, modifier in keys:
            if modifier:
                actions.append({"type": "keyDown", "value": modifier})
            for character in key:
                actions += [{"type": "keyDown", "value": character},
                            {"type": "keyUp", "value": character}]
            if modifier:
                actions.append({"type": "keyUp", "value": modifier})
        self.session("input.performActions", {"context": self.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})

    def get_log(self, kind):
        return [{"level": "SEVERE" if entry["level"] == "error" else entry["level"].upper(),
                 "message": entry.get("text") or ""} for entry in self.log]

    def quit(self):
        try:
            self.session("session.end", {})
        except (WebDriverException, websocket.WebSocketException, OSError):
            pass
        self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class _SwitchTo:
    def __init__(self, browser):
        self.browser = browser

    @property
    def alert(self):
        raise NoAlertPresentException("Firefox answers the page's prompts itself")

    def new_window(self, kind):
        """A new tab (or window), which takes the keyboard."""
        self.browser.context = self.browser.session(
            "browsingContext.create", {"type": kind})["context"]

    def window(self, handle):
        self.browser.context = handle
        self.browser.session("browsingContext.activate", {"context": handle})


class _Element:
    def __init__(self, browser, name, shared_id):
        self.browser = browser
        self.name = name
        self.reference = {"sharedId": shared_id}

    def _call(self, function):
        return self.browser.call(function, this=self.reference)

    @property
    def text(self):
        return self._call("function () { return this.innerText.trim(); }")

    def get_attribute(self, name):
        return self._call("function () { return %s in this ? String(this[%s]) : "
                          "this.getAttribute(%s); }" % ((json.dumps(name),) * 3))

    def is_displayed(self):
        return self._call("function () { return this.checkVisibility("
                          "{visibilityProperty: true}) && this.getClientRects().length > 0; }")

    def is_enabled(self):
        return self._call("function () { return !this.disabled; }")

    def click(self):
        """A real click in the element's middle, scrolled into view first."""
        self._call("function () { this.scrollIntoView({block: 'center'}); }")
        pointer = [{"type": "pointerMove", "x": 0, "y": 0,
                    "origin": {"type": "element", "element": self.reference}},
                   {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self.browser.session("input.performActions", {"context": self.browser.context,
                             "actions": [{"type": "pointer", "id": "mouse", "actions": pointer}]})

    def send_keys(self, path):
        """Chooses a file, as Selenium does for a file input."""
        self.browser.session("input.setFiles", {"context": self.browser.context,
                             "element": self.reference, "files": [path]})


def _serialise(value):
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [_serialise(item) for item in value]}
    raise WebDriverException("cannot pass %r to the page" % (value,))


def _deserialise(remote):
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        return value if not isinstance(value, float) or not value.is_integer() else int(value)
    if kind in ("array", "set"):
        return [_deserialise(item) for item in remote.get("value", [])]
    if kind == "object":
        return {key if isinstance(key, str) else _deserialise(key): _deserialise(value)
                for key, value in remote.get("value", [])}
    return remote


def start_engine(engine, profile, downloads, language, size=(520, 640), private=False):
    """The named engine's browser, as Selenium's WebDriver is used; a
    private window (Firefox's) keeps nothing, and gives pages no storage."""
    from web_session import start_browser
    if engine == "chromium":
        return start_browser(profile, downloads, language, size)
    if engine == "firefox":
        return start_firefox(profile, downloads, language, size, private)
    if engine == "webkit":
        return start_webkit(language, size)
    raise Failure("no engine %s (%s)" % (engine, ", ".join(ENGINES)))
