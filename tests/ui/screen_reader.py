#!/usr/bin/python3
"""The built program as the Orca screen reader speaks it.

Runs inside dbus-run-session. Starts Xvfb, the openbox window manager and the
accessibility bus, then Orca with no speech server and its debug log on a
pseudo-terminal (a terminal makes Python write it line by line; a file would
hold it back until Orca ends), then the program. Real keys go through
xdotool; what Orca says is read from its log's "SPEECH OUTPUT" lines, the
very texts it hands to a speech engine, and compared with a table: the window
as it opens, each stop of the keyboard, and the error box.

Usage: screen_reader.py PROGRAM
"""

import json
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import desktop  # noqa: E402
from accessibility import start_accessibility_bus  # noqa: E402
from desktop import Failure, keys, poll, start, start_window_manager, start_x_server  # noqa: E402

PROGRAM = sys.argv[1]

# What is done, and what Orca says then. Blanks are collapsed, as a listener
# does not hear them.
SPOKEN = [
    ("the window opens", None,
     "Form1. 铸铁管路沿程损失计算. 管路流量: text. 立方米每小时."),
    ("Tab to the diameter", "Tab", "管路直径: text. 毫米."),
    ("Tab to the length", "Tab", "管路长度: text. 米."),
    ("Tab to 取消", "Tab", "取消 push button."),
    ("Tab to 确定", "Tab", "确定 push button."),
    ("Tab to the head loss", "Tab", "管路损失: text. 米."),
    ("Tab round to the flow", "Tab", "管路流量: text. 立方米每小时."),
    ("Shift+Tab back to the head loss", "shift+Tab", "管路损失: text. 米."),
    ("Shift+Tab back to 确定", "shift+Tab", "确定 push button."),
    ("确定 with the fields empty", "space",
     "alert pipe-head-loss. '' is not a valid floating point value. OK push button."),
]

# How long Orca may take to speak after a key, in seconds: it answers in a
# tenth of one, and a missing or wrong answer costs this long. The window
# itself may take longer to open.
ANSWER_TIME = 5.0
OPENING_TIME = 20.0


class SpeechLog:
    """Orca's debug log, read from a pseudo-terminal as Orca writes it."""

    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{.*\}$")

    def __init__(self):
        self._terminal, self._orca_end = pty.openpty()
        tty.setraw(self._orca_end)  # lines as written, without carriage returns
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()

    @property
    def path(self):
        return os.ttyname(self._orca_end)

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._terminal, 65536)
            except OSError:
                return
            if not chunk:
                return
            *lines, pending = (pending + chunk).split(b"\n")
            self.lines.extend(line.decode(errors="replace") for line in lines)

    def utterances(self, start=0):
        """What Orca has said since the start-th line, each utterance as one
        line with its blanks collapsed."""
        found = (self.SPEECH.search(line) for line in self.lines[start:])
        return [" ".join(match.group(1).split()) for match in found if match]

    def close(self):
        os.close(self._orca_end)
        os.close(self._terminal)


def orca_settings(folder):
    """A settings folder for Orca: its speech goes to no server (the log has
    it all the same), no braille, no sounds and no echo of the keys, so that
    what it says is what it says about the window."""
    general = {"speechServerFactory": "", "enableBraille": False, "enableSound": False,
               "enableKeyEcho": False}
    with open(os.path.join(folder, "user-settings.conf"), "w") as settings:
        json.dump({"general": general, "profiles": {"default": {"profile": ["Default", "default"]}},
                   "pronunciations": {}, "keybindings": {}}, settings)
    return folder


def start_orca(log, home):
    # English role names whatever the machine's language; its own home, so
    # that it leaves the user's settings alone.
    environment = dict(os.environ, HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    orca = start(["orca", "--debug-file", log.path, "--user-prefs", orca_settings(home)],
                 env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def speaking():
        if orca.poll() is not None:
            raise Failure("orca ended: " + orca.stdout.read().strip())
        return log.utterances()

    poll("Orca to say it is on", speaking)


def start_program():
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
    start([PROGRAM], env=environment)


def heard_after(log, action, expected, timeout):
    """Does the action, then waits until Orca has said what is expected;
    returns what it said, whether that or not."""
    start = len(log.lines)
    action()
    said = lambda: " ".join(log.utterances(start))  # noqa: E731
    try:
        poll(expected, lambda: said() == expected, timeout)
    except Failure:
        pass
    return said()


def run():
    start_x_server()
    start_window_manager()
    start_accessibility_bus()
    log = SpeechLog()
    try:
        with tempfile.TemporaryDirectory() as home:
            start_orca(log, home)
            heard = []
            for what, key, expected in SPOKEN:
                if key:
                    heard.append(heard_after(log, lambda: keys(key), expected, ANSWER_TIME))
                else:
                    heard.append(heard_after(log, start_program, expected, OPENING_TIME))
                mark = "ok  " if heard[-1] == expected else "FAIL"
                print("%s %s: %r" % (mark, what, heard[-1]))
            desktop.stop_started()
    finally:
        log.close()
    wrong = ["%s: Orca said %r, expected %r" % (what, said, expected)
             for (what, _, expected), said in zip(SPOKEN, heard) if said != expected]
    if wrong:
        raise Failure("Orca did not say what the window shows:\n  " + "\n  ".join(wrong))


if __name__ == "__main__":
    sys.exit(desktop.run_test(run, "the window as Orca speaks it"))
