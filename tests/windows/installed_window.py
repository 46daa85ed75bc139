#!/usr/bin/python3
"""The installed Windows program under Wine, met as a person meets it.

Starts Xvfb, the openbox window manager and Wine in the given prefix, then
the program that the Start-menu shortcut points at, by its Windows path,
three times: as it first opens, with German regional settings and maximised,
and until a log-off. Keys go through xdotool; what the window shows is read
as a person can take it, by select-all and copy from Wine's clipboard; where
the window stands comes from Windows itself, through window_probe.exe. Every
wait is a bounded poll.

Usage: installed_window.py WINDOW_PROBE PROGRAM [SCREENSHOT]

WINEPREFIX names the prefix the program is installed in. SCREENSHOT, when
given, receives a PNG of the window after a calculation.
"""

import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import desktop  # noqa: E402
from desktop import (Failure, check, check_settled, keys, poll, start, start_window_manager,  # noqa: E402
                     start_x_server, type_text)

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
PROBE, PROGRAM = sys.argv[1], sys.argv[2]
SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None
TITLE = "pipe-head-loss"  # the application title, from the program's file name
RESULT = "281.867283950617"  # flow 100 m³/h, diameter 100 mm, length 1000 m
CAPTION = "铸铁管路沿程损失计算"
# Wine starts programs and passes keys on more slowly than a program of its
# own desktop.
desktop.slowdown = 2
desktop.key_delay = 60


def output(*argv, **kwargs):
    return desktop.output(*argv, **kwargs).strip()


def screen(framebuffer):
    """The screen as an image, from the XWD file that Xvfb keeps up to date."""
    with open(os.path.join(framebuffer, "Xvfb_screen0"), "rb") as file:
        data = file.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bytes_per_line, colours = fields[12], fields[19]
    pixels = data[header_size + 12 * colours:]
    return Image.frombuffer("RGB", (width, height), pixels, "raw", "BGRX", bytes_per_line, 1)


# Windows's view of the windows.

def probe(*arguments):
    return output(WINE, PROBE, *arguments)


def window_and_keyboard(title):
    """((left, top, width, height, state), has the keyboard) of the visible
    window with that title, or None."""
    answer = probe("window", title).split()
    if len(answer) != 6:
        return None
    return (*map(int, answer[:4]), answer[4]), answer[5] == "active"


def window(title):
    """(left, top, width, height, state) of the visible window with that title."""
    seen = window_and_keyboard(title)
    return seen[0] if seen else None


def active_window(title):
    """window(title) once it has the keyboard, before a person types."""
    seen = window_and_keyboard(title)
    return seen[0] if seen and seen[1] else None


def gone(title):
    return lambda: window(title) is None


# Wine's clipboard.

def clipboard():
    return output("xclip", "-o", "-selection", "clipboard")


def set_clipboard(text):
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True,
                   check=True)


def copied(what, keys_that_copy):
    """What a person gets by the keys that select and copy: the clipboard is
    cleared first, so an old text never passes for a new one."""
    set_clipboard("")
    keys(*keys_that_copy)
    return poll(what, clipboard, timeout=10)


def keyboard_reaches_field():
    """Waits, as a person waits for the caret, until keys reach the focused
    field: Windows may call a window active before X gives it the keyboard.
    A marker typed over the field's text and copied back shows that they do;
    each try types over the last, and the marker is then erased. The clipboard
    is cleared once, so a copy that arrives late still counts."""
    def marker_copied():
        keys("ctrl+a", "x", "ctrl+a", "ctrl+c")
        return clipboard() == "x"

    set_clipboard("")
    poll("the keyboard in the focused field", marker_copied)
    keys("BackSpace")


def type_fields(*texts):
    """From Edit1 on: each field's text, Tab to the next."""
    for text in texts:
        type_text(text)
        keys("Tab")


def compute(flow, diameter, length):
    """Types the three fields and presses 确定: Tab from Edit3 goes to 取消,
    once more to 确定."""
    type_fields(flow, diameter, length)
    keys("Tab", "space")


def result():
    """Edit4's text: 确定 has the focus, Tab enters Edit4 and selects it."""
    text = copied("the result", ["Tab", "ctrl+c"])
    keys("shift+Tab")  # back to 确定
    return text


def field_is_empty(what):
    """End, a marker, select-all and copy: the marker alone means empty."""
    text = copied(what, ["End", "x", "ctrl+a", "ctrl+c"])
    keys("ctrl+a", "BackSpace")
    return text == "x"


# The glyphs: the red caption in the window, cut into the characters that
# blank columns separate. Missing glyphs all draw the same box.

def caption_glyphs(image, frame):
    left, top, width, height = frame[:4]
    area = image.crop((left, top, left + width, top + height))
    red = [[r > 180 and g < 90 and b < 90 for (r, g, b) in
            (area.getpixel((x, y)) for y in range(area.height))] for x in range(area.width)]
    glyphs, current = [], []
    for column in red:
        if any(column):
            current.append(tuple(column))
        elif current:
            glyphs.append(tuple(current))
            current = []
    return glyphs


def check_glyphs(image, frame):
    glyphs = caption_glyphs(image, frame)
    distinct = len(set(glyphs))
    if len(glyphs) < len(CAPTION) or distinct < len(CAPTION) - 2:
        raise Failure("the caption %s drew %d shapes, %d of them distinct: boxes, not glyphs"
                      % (CAPTION, len(glyphs), distinct))
    print("ok   the caption is drawn as glyphs: %d distinct shapes" % distinct)


# The sessions.

def start_program(target, *start_command):
    return start([WINE, *start_command, target], stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)


def use_locale(locale):
    """The user's locale for every Wine program from now on: Wine resets the
    regional settings to a locale's own when a program starts in another."""
    os.environ["LC_ALL"] = locale


def close_and_confirm(program):
    keys("alt+F4")
    poll("the close confirmation", lambda: window("Confirm"))
    keys("Return")
    check("exit code", program.wait(timeout=30), 0)


def first_session(target, framebuffer):
    program = start_program(target)
    poll("the window Form1", lambda: active_window("Form1"))
    frame = check_settled("Form1 as Windows reports it", lambda: window("Form1"),
                          (362, 183, 348, 369, "normal"))
    keyboard_reaches_field()

    compute("100", "100", "1000")
    check("100, 100, 1000", result(), RESULT)
    image = screen(framebuffer)
    check_glyphs(image, frame)
    if SCREENSHOT:
        image.crop((frame[0], frame[1], frame[0] + frame[2], frame[1] + frame[3])).save(
            SCREENSHOT)

    # 取消 is one Shift+Tab back from 确定; Tab goes on through Edit4,
    # Edit1, Edit2 and Edit3.
    keys("shift+Tab", "space")
    keys("Tab", "Tab")
    for field in ("Edit4", "Edit1", "Edit2", "Edit3"):
        check(field + " after 取消", field_is_empty(field), True)
        keys("Tab")
    keys("Tab")  # Edit3 -> 取消 -> 确定 takes two; one more brings Edit4 -> Edit1
    keys("Tab", "Tab")

    # Edit1 has the focus again: a zero diameter stops at the velocity.
    compute("5", "0", "1")
    box = poll("the error box", lambda: window(TITLE))
    message = copied("the error box's text", ["ctrl+c"])
    check("the error box says", "Floating point division by zero." in message, True)
    keys("Return")
    poll("the error box to close", gone(TITLE))
    check("Form1 after the error box", window("Form1")[:4], frame[:4])
    print("ok   error box with the caption %r" % TITLE if box else "")

    # A close request asks first: Esc keeps the window, OK ends the program.
    keys("alt+F4")
    poll("the close confirmation", lambda: window("Confirm"))
    keys("Escape")
    poll("the confirmation to close", gone("Confirm"))
    check("Form1 after Esc", window("Form1")[:4], frame[:4])
    close_and_confirm(program)


def german_maximized_session(target):
    """A German user's settings, and a shortcut that runs the program
    maximised: `start /max` passes the same show command."""
    use_locale("de_DE.UTF-8")
    check("the decimal separator set to", probe("decimal", ","), ",")
    try:
        program = start_program(target, "start", "/max", "/wait")
        frame = poll("the maximised window", lambda: active_window("Form1"))
        check("started with show-maximised", frame[4], "maximized")
        keyboard_reaches_field()
        compute("100,5", "100", "1000")
        check("100,5 with German regional settings", result(), "284,693003472222")
        close_and_confirm(program)
    finally:
        probe("decimal", ".")
        use_locale("C.UTF-8")


def log_off_session(target):
    """A log-off asks as a close request does: Cancel refuses to end, and the
    session goes on; OK lets it end, and the program ends with it."""
    program = start_program(target)
    frame = poll("the window Form1", lambda: active_window("Form1"))
    log_off = start([WINE, "wineboot", "--end-session"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    poll("the close confirmation at log-off", lambda: window("Confirm"))
    keys("Escape")
    check("the log-off, refused (wineboot's status)", log_off.wait(timeout=30), 1)
    check("Form1 after refusing to end", window("Form1")[:4], frame[:4])
    log_off = start([WINE, "wineboot", "--end-session"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    poll("the close confirmation at log-off", lambda: window("Confirm"))
    keys("Return")
    check("exit code at log-off", program.wait(timeout=30), 0)
    check("the log-off, done (wineboot's status)", log_off.wait(timeout=30), 0)


def main():
    with tempfile.TemporaryDirectory() as framebuffer:
        try:
            subprocess.run([WINESERVER, "-k"], check=False)
            use_locale("C.UTF-8")
            start_x_server(framebuffer)
            start_window_manager()
            first_session(PROGRAM, framebuffer)
            german_maximized_session(PROGRAM)
            log_off_session(PROGRAM)
        except Failure as failure:
            print("FAIL " + str(failure))
            return 1
        finally:
            subprocess.run([WINESERVER, "-k"], check=False)
            desktop.stop_started()
    return 0


if __name__ == "__main__":
    sys.exit(main())
