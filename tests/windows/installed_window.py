#!/usr/bin/python3
"""The installed Windows program under Wine, met as a person meets it.

Starts Xvfb, the openbox window manager and Wine in the given prefix, then
the program that the Start-menu shortcut points at, by its Windows path:
through the launcher, as the shell starts it from a shortcut set to run
normal, maximised or minimised, with German regional settings once, and
once until a log-off; then, with the frame metrics of Windows 10 in the
user's settings, at 96 and at 144 DPI. Keys go through xdotool; what the
window shows is read as a person can take it, by select-all and copy from
Wine's clipboard, and from the screen; where the window stands, and that it
stands still from its first frame on, comes from
Windows itself, through window_probe.exe. Every wait is a bounded poll.

Usage: installed_window.py WINDOW_PROBE LAUNCHER PROGRAM [SCREENSHOT]

WINEPREFIX names the prefix the program is installed in. SCREENSHOT, when
given, receives a PNG of the window after a calculation, and the file beside
it with "-error-box" added to its name one of the error box.
"""

import os
import subprocess
import sys
import tempfile
from contextlib import contextmanager
from typing import NamedTuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import desktop  # noqa: E402
from calculations import REFERENCE_RESULT, REFERENCE_ROW  # noqa: E402
from desktop import (Failure, check, check_settled, keys, poll, read_screen, start,  # noqa: E402
                     start_window_manager, start_x_server, type_text, wait_for_exit)

# How the project runs Windows programs, and Wine's server.
WINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine.sh")
PROBE, LAUNCHER, PROGRAM = sys.argv[1:4]
SCREENSHOT = sys.argv[4] if len(sys.argv) > 4 else None
TITLE = "pipe-head-loss"  # the application title, from the program's file name
CAPTION = "铸铁管路沿程损失计算"
# The window as designed: the top-left corner of its frame, and its client
# area at 96 DPI; with the classic frame, the outer size.
FRAME_TOP_LEFT = (362, 183)
CLIENT_AREA = (340, 342)
CLASSIC_OUTER_SIZE = (348, 369)
# With Windows 10's frame metrics, by DPI: wider borders and caption than the
# classic frame's, proof that those metrics apply.
WINDOWS_10_OUTER_SIZE = {96: (356, 381), 120: (443, 475), 144: (532, 569)}
# Windows 10's frame metrics, as its Control Panel keeps them: in twips,
# negative, 15 to a pixel at 96 DPI.
WINDOWS_10_METRICS = {
    "BorderWidth": "-15",  # 1 pixel
    "PaddedBorderWidth": "-60",  # 4 pixels
    "CaptionHeight": "-330",  # 22 pixels
}
WINDOW_METRICS_KEY = r"HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics"
DESKTOP_KEY = r"HKEY_CURRENT_USER\Control Panel\Desktop"
# Wine starts programs and passes keys on more slowly than a program of its
# own desktop.
desktop.slowdown = 2
desktop.key_delay = 60


def output(*argv, **kwargs):
    return desktop.output(*argv, **kwargs).strip()


# Windows's view of the windows.

class Window(NamedTuple):
    frame: tuple  # left, top, width, height of the frame a person sees
    state: str  # normal, maximized or minimized
    active: bool  # whether it has the keyboard
    client: tuple  # left, top, width, height of the client area on the screen


def probe(*arguments):
    return output(WINE, PROBE, *arguments)


def parse_window(answer):
    fields = answer.split()
    numbers = fields[:4] + fields[6:]
    if len(fields) != 10 or not all(number.lstrip("-").isdigit() for number in numbers):
        return None
    numbers = [int(number) for number in numbers]
    return Window(tuple(numbers[:4]), fields[4], fields[5] == "active", tuple(numbers[4:]))


def window(title):
    """The visible window with that title, or None."""
    return parse_window(probe("window", title))


def visible_windows():
    """What is on the screen, for a failure's message."""
    return output(WINE, PROBE, "windows") or "no window"


def existing(title):
    """The window with that title, which must be there."""
    seen = window(title)
    if seen is None:
        raise Failure("no window %r; the windows are: %s" % (title, visible_windows()))
    return seen


def keyboard_window():
    """The name of the X window that has the keyboard: xdotool's keys go there."""
    return output("xdotool", "getwindowfocus", "getwindowname")


def has_keyboard(title):
    """The window once keys reach it: Windows says it is active, and X has
    given it the keyboard, which may come later."""
    def active():
        seen = window(title)
        return seen if seen and seen.active and keyboard_window() == title else None

    return poll("keys to reach %s" % title, active,
                seen=lambda: "the keyboard in %r; the windows are: %s"
                % (keyboard_window(), visible_windows()))


def restore(title):
    """The window restored from maximised or minimised, as its taskbar button
    restores it."""
    if parse_window(probe("restore", title)) is None:
        raise Failure("no window %r to restore; the windows are: %s" % (title, visible_windows()))


def gone(title):
    poll("%s to close" % title, lambda: window(title) is None, seen=visible_windows)


# Wine's clipboard.

def clipboard():
    return output("xclip", "-o", "-selection", "clipboard")


def set_clipboard(text):
    # xclip stays behind to hold the text: nothing waits on its output.
    result = subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if result.returncode != 0:
        raise Failure("xclip could not set the clipboard to %r" % text)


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
    poll("the keyboard in the focused field", marker_copied,
         seen=lambda: "the clipboard holds %r; the windows are: %s"
         % (clipboard(), visible_windows()))
    keys("BackSpace")


def save_frame(frame, framebuffer, path, image=None):
    """A PNG of what the screen shows inside a window's frame."""
    left, top, width, height = frame
    image = image or read_screen(framebuffer)
    image.crop((left, top, left + width, top + height)).save(path)


def error_box_screenshot(path):
    """Where the error box's picture goes: beside the window's."""
    stem, extension = os.path.splitext(path)
    return stem + "-error-box" + extension


def modal_box(title):
    """The text of the message box with that title, once keys reach it: as
    with a field, Windows may call the box active before X gives it the
    keyboard. Ctrl+C, which copies a message box's caption, text and
    buttons, is pressed until the text arrives."""
    has_keyboard(title)

    def text_copied():
        keys("ctrl+c")
        return clipboard()

    set_clipboard("")
    return poll("keys to reach the box %r" % title, text_copied,
                seen=lambda: "the windows are: " + visible_windows())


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


# What a person sees of the window.

def scaled(length, dpi):
    return (length * dpi + 48) // 96


def scroll_bars(image, client, dpi):
    """The edges of the client area along which a scroll bar is drawn. The
    design leaves the bottom and right edges of the client area empty, so a
    strip along either in more than one colour is a scroll bar."""
    left, top, width, height = client
    area = image.crop((left, top, left + width, top + height))
    strip, corner = scaled(12, dpi), scaled(24, dpi)
    # Each strip leaves out the corner that a scroll bar along the other
    # edge reaches into.
    edges = {"bottom": (0, height - strip, width - corner, height),
             "right": (width - strip, 0, width, height - corner)}
    return tuple(edge for edge, box in edges.items()
                 if area.crop(box).getcolors(maxcolors=1) is None)


def check_designed(what, title, framebuffer, dpi=96, outer_size=None, in_place=True):
    """The window as designed at a DPI, once it has come to rest: the frame's
    top-left in place (unless in_place is false) and its outer size (when
    given), in the normal state, the client area of the design's size, no
    scroll bar. Returns it."""
    def frame_of(seen):
        left, top, width, height = seen.frame
        return ((left, top) if in_place else ()) + ((width, height) if outer_size else ())

    def as_placed():
        seen = window(title)
        if seen is None:
            return None
        return (frame_of(seen), seen.state, seen.client[2:],
                scroll_bars(read_screen(framebuffer), seen.client, dpi))

    frame = (FRAME_TOP_LEFT if in_place else ()) + (outer_size or ())
    size = tuple(scaled(length, dpi) for length in CLIENT_AREA)
    check_settled(what, as_placed, (frame, "normal", size, ()))
    return existing(title)


# The glyphs: the red caption in the window, cut into the characters that
# blank columns separate. Missing glyphs all draw the same box.

def caption_glyphs(image, frame):
    left, top, width, height = frame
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

def start_program(target):
    return start([WINE, target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def launch(target, show):
    """The program as the shell starts it from a shortcut whose "Run" setting
    is show (normal, maximized or minimized), from the launcher's window,
    which has the keyboard until then. The launcher ends with the program,
    and with its exit code."""
    return start([WINE, LAUNCHER, show, target], stdout=subprocess.DEVNULL)


def watch_moves(title):
    """Starts watching for the window with that title; the probe answers
    once it has seen it for a while, with every place it stood at."""
    watcher = start([WINE, PROBE, "moves", title], stdout=subprocess.PIPE, text=True)
    check("the probe watches", watcher.stdout.readline().strip(), "watching")
    return watcher


def check_not_moved(what, watcher):
    """The window stood at one place, its first, from the moment it appeared."""
    if wait_for_exit("the probe watching %s" % what, watcher, timeout=90) != 0:
        raise Failure("%s did not appear" % what)
    places = watcher.stdout.read().strip().split(", ")
    if len(places) != 1:
        raise Failure("%s moved after it appeared: %s" % (what, " -> ".join(places)))
    print("ok   %s stood still from its first frame at %s" % (what, places[0]))


def use_locale(locale):
    """The user's locale for every Wine program from now on: Wine resets the
    regional settings to a locale's own when a program starts in another."""
    os.environ["LC_ALL"] = locale


def close_and_confirm(program):
    has_keyboard("Form1")
    keys("alt+F4")
    modal_box("Confirm")
    keys("Return")
    check("exit code", wait_for_exit("the program after its close was confirmed", program), 0)


def first_session(target, framebuffer):
    watcher = watch_moves("Form1")
    program = launch(target, "normal")
    has_keyboard("Form1")
    form = check_designed("Form1 as Windows reports it and as it looks", "Form1", framebuffer,
                          outer_size=CLASSIC_OUTER_SIZE)
    check_not_moved("Form1", watcher)
    keyboard_reaches_field()

    compute(*REFERENCE_ROW)
    check("the reference calculation", result(), REFERENCE_RESULT)
    image = read_screen(framebuffer)
    check_glyphs(image, form.frame)
    if SCREENSHOT:
        save_frame(form.frame, framebuffer, SCREENSHOT, image)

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
    message = modal_box(TITLE)
    check("the error box says", "Floating point division by zero." in message, True)
    if SCREENSHOT:
        save_frame(existing(TITLE).frame, framebuffer, error_box_screenshot(SCREENSHOT))
    keys("Return")
    gone(TITLE)
    check("Form1 after the error box", existing("Form1").frame, form.frame)
    print("ok   error box with the caption %r" % TITLE)

    # A close request asks first: Esc keeps the window, OK ends the program.
    has_keyboard("Form1")
    keys("alt+F4")
    check("the close confirmation asks", "确实要关闭吗?" in modal_box("Confirm"), True)
    keys("Escape")
    gone("Confirm")
    check("Form1 after Esc", existing("Form1").frame, form.frame)
    close_and_confirm(program)


def german_maximized_session(target, framebuffer):
    """A German user's settings, and a shortcut that runs the program
    maximised; restored, it takes the designed place."""
    use_locale("de_DE.UTF-8")
    check("the decimal separator set to", probe("decimal", ","), ",")
    try:
        program = launch(target, "maximized")
        check("started with show-maximised", has_keyboard("Form1").state, "maximized")
        keyboard_reaches_field()
        compute("100,5", "100", "1000")
        check("100,5 with German regional settings", result(), "284,693003472222")
        restore("Form1")
        check_designed("Form1 restored from maximised", "Form1", framebuffer,
                       outer_size=CLASSIC_OUTER_SIZE)
        close_and_confirm(program)
    finally:
        probe("decimal", ".")
        use_locale("C.UTF-8")


def minimized_session(target, framebuffer):
    """A shortcut that runs the program minimised: the window waits on the
    taskbar, and the window the user was working in keeps the keyboard;
    restored, the window has the designed size. Windows restores it to the
    designed place; Wine lets the window manager choose the place of a window
    that first appears minimised, and takes that place when it is restored."""
    program = launch(target, "minimized")
    has_keyboard("Launcher")

    def form_state():
        seen = window("Form1")
        return seen and (seen.state, seen.active)

    check_settled("Form1 started minimised, and whether it has the keyboard", form_state,
                  ("minimized", False))
    check("the launcher's window has the keyboard",
          (existing("Launcher").active, keyboard_window()), (True, "Launcher"))
    keyboard_reaches_field()
    print("ok   keys still reach the launcher's field")
    check("Form1 after keys went to the launcher", form_state(), ("minimized", False))
    restore("Form1")
    form = check_designed("Form1 restored from minimised", "Form1", framebuffer,
                          outer_size=CLASSIC_OUTER_SIZE, in_place=False)
    print("ok   the window manager put it at %d, %d" % form.frame[:2])
    close_and_confirm(program)


def log_off_session(target):
    """A log-off asks as a close request does: Cancel refuses to end, and the
    session goes on; OK lets it end, and the program ends with it."""
    program = start_program(target)
    form = has_keyboard("Form1")
    log_off = start([WINE, "wineboot", "--end-session"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    modal_box("Confirm")
    keys("Escape")
    check("the log-off, refused (wineboot's status)",
          wait_for_exit("wineboot --end-session", log_off), 1)
    check("Form1 after refusing to end", existing("Form1").frame, form.frame)
    log_off = start([WINE, "wineboot", "--end-session"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
    modal_box("Confirm")
    keys("Return")
    check("exit code at log-off", wait_for_exit("the program at log-off", program), 0)
    check("the log-off, done (wineboot's status)",
          wait_for_exit("wineboot --end-session", log_off), 0)


# A user's own scaling for Qt programs, set as Windows keeps a user's
# environment (Wine passes no QT_ variable of Linux's on), which the window
# leaves out: its scale is the monitor's.
QT_SCALE_VARIABLES = {(r"HKEY_CURRENT_USER\Environment", "QT_SCALE_FACTOR"): ("REG_SZ", "1.25"),
                      (r"HKEY_CURRENT_USER\Environment", "QT_SCALE_FACTOR_ROUNDING_POLICY"):
                      ("REG_SZ", "Round")}


def change_dpi(title, dpi):
    """WM_GETDPISCALEDSIZE, then WM_DPICHANGED, as Windows sends them when
    the window moves to a monitor of that DPI: the client area that the
    window's answer to the first leaves inside its frame at that DPI, or None
    unanswered."""
    lines = probe("dpi", title, str(dpi)).splitlines()
    if len(lines) != 2 or parse_window(lines[1]) is None:
        raise Failure("the probe's answer to a change of DPI: %r" % lines)
    fields = lines[0].split()
    return tuple(int(field) for field in fields[1:]) if fields[0] == "answered" else None


def designed_session(target, framebuffer, dpi, settings=""):
    """The window on today's frames: the designed client area inside Windows
    10's wider frame, no scroll bar, the frame's top-left in place from the
    first frame on, and a calculation, under whatever other settings the
    caller made."""
    watcher = watch_moves("Form1")
    program = launch(target, "normal")
    has_keyboard("Form1")
    name = "Form1 at %d DPI on Windows 10's frame%s" % (dpi, settings)
    form = check_designed(name, "Form1", framebuffer, dpi, outer_size=WINDOWS_10_OUTER_SIZE[dpi])
    check_not_moved(name, watcher)
    print("ok   its frame: %s" % (form.frame,))
    # Asked by Windows for its size at another scale, the window gives the
    # designed client area there; told after that it stands on a monitor of
    # that scale, with the window rectangle of that size, the window keeps
    # its place and the client area of the DPI it really has.
    other = 144 if dpi == 96 else 96
    check("Form1's size at %d DPI, asked at %d" % (other, dpi), change_dpi("Form1", other),
          tuple(scaled(length, other) for length in CLIENT_AREA))
    check_designed("%s, told by WM_DPICHANGED that it stands at %d DPI" % (name, other),
                   "Form1", framebuffer,
                   dpi, outer_size=WINDOWS_10_OUTER_SIZE[dpi])
    has_keyboard("Form1")
    keyboard_reaches_field()
    compute(*REFERENCE_ROW)
    check("the reference calculation at %d DPI on Windows 10's frame" % dpi, result(),
          REFERENCE_RESULT)
    close_and_confirm(program)


def rescaled_session(target, framebuffer):
    """At 125 %, asked for its size at 150 %: the design's there, not Qt's own
    answer, a pixel taller (428 x 1.2 is 513.6). Then the size a person gave
    it by dragging its border: its own, scaled, is its answer, and it keeps
    that size after the move, not the design's."""
    dpi, other = 120, 144
    program = launch(target, "normal")
    has_keyboard("Form1")
    name = "Form1 at %d DPI on Windows 10's frame" % dpi
    check_designed(name, "Form1", framebuffer, dpi, outer_size=WINDOWS_10_OUTER_SIZE[dpi])
    check("Form1's size at %d DPI, asked at %d" % (other, dpi), change_dpi("Form1", other),
          tuple(scaled(length, other) for length in CLIENT_AREA))
    check_designed("%s after WM_DPICHANGED" % name, "Form1", framebuffer, dpi,
                   outer_size=WINDOWS_10_OUTER_SIZE[dpi])
    resized = (500, 400)
    probe("resize", "Form1", *map(str, resized))

    def place_and_client():
        seen = window("Form1")
        return seen and (seen.frame[:2], seen.client[2:])

    check_settled("Form1 resized, its place and client area", place_and_client,
                  (FRAME_TOP_LEFT, resized))
    check("Form1 resized, its size at %d DPI, asked at %d" % (other, dpi),
          change_dpi("Form1", other), tuple(length * other // dpi for length in resized))
    check_settled("Form1 resized, after WM_DPICHANGED", place_and_client,
                  (FRAME_TOP_LEFT, resized))
    close_and_confirm(program)


# The user's settings in the registry, as Control Panel keeps them; Wine
# reads them when a program starts.

def registry_values(key, names):
    """{name: (type, value)} of those values of a key that are there."""
    values = {}
    for line in output(WINE, "reg", "query", key).splitlines():
        fields = line.split(None, 2)
        if len(fields) == 3 and fields[0] in names:
            values[fields[0]] = (fields[1], fields[2])
    return values


def import_registry(folder, values):
    """Sets {(key, name): (type, value)}, or deletes where the value is
    None, in one go, as a .reg file does."""
    lines = ["REGEDIT4"]
    for key in sorted({key for key, _ in values}):
        lines.append("\n[%s]" % key)
        for (value_key, name), value in values.items():
            if value_key != key:
                continue
            if value is None:
                lines.append('"%s"=-' % name)
            elif value[0] == "REG_DWORD":
                lines.append('"%s"=dword:%08x' % (name, int(value[1], 0)))
            else:
                lines.append('"%s"="%s"' % (name, value[1]))
    path = os.path.join(folder, "settings.reg")
    with open(path, "w", newline="\r\n") as file:
        file.write("\n".join(lines) + "\n")
    try:
        result = subprocess.run([WINE, "regedit", "/S", "Z:" + path.replace("/", "\\")],
                                capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure("regedit still importing %s after 60 s" % values) from None
    if result.returncode != 0:
        raise Failure("regedit could not import %s: %s" % (values, result.stderr.strip()))


@contextmanager
def user_settings(folder, values):
    """The user's settings changed while the block runs, put back after."""
    before = {}
    for key in {key for key, _ in values}:
        names = {name for value_key, name in values if value_key == key}
        found = registry_values(key, names)
        before.update({(key, name): found.get(name) for name in names})
    import_registry(folder, values)
    try:
        yield
    finally:
        import_registry(folder, before)


def main():
    with tempfile.TemporaryDirectory() as framebuffer:
        try:
            subprocess.run([WINE, "wineserver", "-k"], check=False)
            use_locale("C.UTF-8")
            start_x_server(framebuffer)
            start_window_manager()
            first_session(PROGRAM, framebuffer)
            german_maximized_session(PROGRAM, framebuffer)
            minimized_session(PROGRAM, framebuffer)
            log_off_session(PROGRAM)
            windows_10 = {(WINDOW_METRICS_KEY, name): ("REG_SZ", value)
                          for name, value in WINDOWS_10_METRICS.items()}
            with user_settings(framebuffer, windows_10):
                designed_session(PROGRAM, framebuffer, 96)
                dpi = {(DESKTOP_KEY, "LogPixels"): ("REG_DWORD", "144")}
                with user_settings(framebuffer, {**dpi, **QT_SCALE_VARIABLES}):
                    designed_session(PROGRAM, framebuffer, 144,
                                     ", with QT_SCALE_FACTOR=1.25 and Round in the environment")
                with user_settings(framebuffer, {(DESKTOP_KEY, "LogPixels"): ("REG_DWORD", "120")}):
                    # Wine's desktop keeps the DPI it started at and moves
                    # the windows of a program of another DPI by its own:
                    # one of this DPI, as Windows has, for a window moved.
                    subprocess.run([WINE, "wineserver", "-k"], check=False)
                    rescaled_session(PROGRAM, framebuffer)
        except Failure as failure:
            print("FAIL " + str(failure))
            return 1
        finally:
            subprocess.run([WINE, "wineserver", "-k"], check=False)
            desktop.stop_started()
    return 0


if __name__ == "__main__":
    sys.exit(main())
