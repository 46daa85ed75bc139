#!/usr/bin/python3
"""The built program on a real X server, checked as a person would check it.

Runs inside dbus-run-session. Starts Xvfb on a free display, the openbox
window manager and the accessibility bus, then the program. Keys and clicks
go through xdotool; what the window shows is read back through AT-SPI and
the X server (xprop, xwininfo). Every wait is a bounded poll.

Usage: real_window.py [--emulator COMMAND] PROGRAM

With --emulator the program runs through COMMAND (such as qemu-aarch64 for a
64-bit ARM build on this machine), and every wait may take five times longer.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import desktop  # noqa: E402
from calculations import REFERENCE_RESULT, REFERENCE_ROW  # noqa: E402
from accessibility import (application, box_saying, find, holds_keyboard,  # noqa: E402
                           start_accessibility_bus, text_of)
from desktop import (check, check_settled, keys, output, poll, start, start_window_manager,  # noqa: E402
                     start_x_server, type_text, wait_for_exit)

_arguments = argparse.ArgumentParser()
_arguments.add_argument("--emulator", default="")
_arguments.add_argument("program")
_options = _arguments.parse_args()
PROGRAM = _options.program
EMULATOR = shlex.split(_options.emulator)
desktop.slowdown = 5 if EMULATOR else 1
TITLE = "pipe-head-loss"  # the application title, from the program's file name


def start_desktop():
    start_window_manager()
    start_accessibility_bus()


def start_program():
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
    return start(EMULATOR + [PROGRAM], env=environment)


def window_named(name):
    ids = output("xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(name)).split()
    return ids[0] if ids else None


def frame_of(window):
    """The window's frame as (left, top, width, height), frame included."""
    info = output("xwininfo", "-id", window)
    extents = output("xprop", "-id", window, "_NET_FRAME_EXTENTS")
    numbers = re.findall(r"\d+", extents.partition("=")[2])
    if not info or len(numbers) != 4:
        return None
    left, right, top, bottom = map(int, numbers)

    def field(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    return (field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
            field("Width") + left + right, field("Height") + top + bottom)


def click(node):
    x, y, width, height = node.queryComponent().getExtents(0)  # screen coordinates
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click",
                    "1"], check=True)


def answer(pyatspi, app, text, button):
    """Clicks a button of the box that says text, once the box holds the
    keyboard: openbox has then mapped, placed and focused it."""
    box = poll("the box saying %r" % text, lambda: box_saying(app, text))
    poll("the keyboard in the box saying %r" % text, lambda: holds_keyboard(pyatspi, box))
    click(find(box, button, "push button"))


def type_fields(*texts):
    """Types each text into its field, with Tab from one field to the next."""
    for index, text in enumerate(texts):
        if index:
            keys("Tab")
        type_text(text)


def run():
    start_x_server()
    start_desktop()
    import pyatspi  # only now: it needs the display and the accessibility bus

    program = start_program()
    window = poll("the window", lambda: window_named("Form1"))
    check("caption", output("xprop", "-id", window, "_NET_WM_NAME").strip(),
          '_NET_WM_NAME(UTF8_STRING) = "Form1"')
    check_settled("frame", lambda: frame_of(window), (362, 183, 348, 369))

    app = poll("the program on the accessibility bus", lambda: application(pyatspi, TITLE))
    flow = poll("the flow field", lambda: find(app, "管路流量"))
    head_loss = find(app, "管路损失")
    compute = find(app, "确定", "push button")
    clear = find(app, "取消", "push button")
    form = find(app, "Form1")
    poll("focus in the flow field", lambda: holds_keyboard(pyatspi, form, flow))
    print("ok   focus in the flow field")

    type_fields(*REFERENCE_ROW)
    click(compute)
    check_settled("head loss", lambda: text_of(head_loss), REFERENCE_RESULT)

    # An empty flow: the error box, read as a person reads it.
    click(clear)
    poll("the fields emptied", lambda: text_of(flow) == "" and text_of(head_loss) == "")
    click(compute)
    box = poll("the error box", lambda: window_named(TITLE))
    check("error box caption", output("xprop", "-id", box, "_NET_WM_NAME").strip(),
          '_NET_WM_NAME(UTF8_STRING) = "%s"' % TITLE)
    message = "'' is not a valid floating point value."
    check("error box text", poll("the message", lambda: find(app, message) and message), message)
    answer(pyatspi, app, message, "OK")
    poll("the error box closed", lambda: window_named(TITLE) is None)
    check("head loss after the error", text_of(head_loss), "")

    click(flow)
    poll("the keyboard back in the flow field", lambda: holds_keyboard(pyatspi, form, flow))
    type_fields(*REFERENCE_ROW)
    click(compute)
    check_settled("head loss after the error box", lambda: text_of(head_loss), REFERENCE_RESULT)

    # The close box of the frame, then OK: the program ends with code 0.
    left, top, width, _ = frame_of(window)
    subprocess.run(["xdotool", "mousemove", str(left + width - 12), str(top + 10), "click", "1"],
                   check=True)
    poll("the close confirmation", lambda: window_named("Confirm"))
    check("confirmation text", poll("its text", lambda: find(app, "确实要关闭吗?") and True), True)
    answer(pyatspi, app, "确实要关闭吗?", "OK")
    check("exit code", wait_for_exit("the program after OK", program, timeout=20), 0)


if __name__ == "__main__":
    sys.exit(desktop.run_test(run, "the real window"))
