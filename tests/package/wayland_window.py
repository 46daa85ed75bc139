#!/usr/bin/python3
"""The installed window in a Wayland session, as the compositor shows it.

Runs inside dbus-run-session. Weston, with its X11 backend on an Xvfb of its
own, is the compositor, at output scale 1 and then 2. The program starts as
a Wayland session starts it: XDG_SESSION_TYPE and WAYLAND_DISPLAY set, and
an X display beside them that it must not use. Keys and clicks go through
xdotool to weston's window, which hands them on; what the program draws is
read from Xvfb's framebuffer, its texts through AT-SPI.

Usage: wayland_window.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import desktop  # noqa: E402
from calculations import REFERENCE_RESULT, REFERENCE_ROW  # noqa: E402
from accessibility import (accessible_nodes, application, box_saying, find,  # noqa: E402
                           holds_keyboard, start_accessibility_bus, text_of)
from desktop import (check, check_settled, keys, output, poll, read_screen,  # noqa: E402
                     start, start_x_server, type_text, wait_for_exit)
from PIL import Image, ImageChops  # noqa: E402

PROGRAM = sys.argv[1]
TITLE = "pipe-head-loss"  # the application title, from the program's file name
OUTPUT = (800, 600)  # the compositor's output, in logical pixels
SCREEN = (1700, 1300)  # the X server's, room beside the output at 2× for the pointer
OUTER_SIZE = (348, 369)  # the design's, title bar and borders included
# Qt's own title bar in a Wayland session (its "bradient" decorations): the
# borders around the client area, the icon's place, and where the three
# buttons at the bar's right end begin and the close button's centre, from
# the bar's right end; all in logical pixels.
BORDERS = (3, 30, 3, 3)  # left, top, right, bottom
ICON = (8, 4, 22)  # left, top, size
BUTTONS_END = 77
CLOSE_BUTTON = (17, 15)
HEADING = "铸铁管路沿程损失计算"


# Weston without its panel, animations or idle blanking, on a background of
# one colour that the window never draws.
WESTON_CONFIG = """[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
startup-animation=none
animation=none
close-animation=none
focus-animation=none
"""
BACKGROUND = (0x20, 0x40, 0x60)


def start_compositor(scale, runtime):
    """Weston on the X server, its window at the top left of the screen."""
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w") as file:
        file.write(WESTON_CONFIG)
    socket = "wayland-%d" % scale
    start(["weston", "--backend=x11-backend.so", "--use-pixman", "--config=" + config,
           "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--scale=%d" % scale,
           "--socket=" + socket], env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    poll("weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)))
    # The keyboard to weston's window, the pointer off it, where weston
    # would draw it over the screen read.
    window = poll("weston's window",
                  lambda: output("xdotool", "search", "--class", "^Weston Compositor$"))
    desktop.xdotool("windowfocus", "--sync", window.split()[0])
    park_pointer(scale)
    return socket


def start_program(socket, runtime):
    environment = dict(os.environ, XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=socket,
                       XDG_RUNTIME_DIR=runtime, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LC_ALL="C.UTF-8")
    environment.pop("QT_QPA_PLATFORM", None)
    return start([PROGRAM], env=environment)


# The screen, read as rectangles.

def settled_screen(framebuffer):
    """The screen once two reads a moment apart agree."""
    seen = [read_screen(framebuffer)]

    def still():
        seen.append(read_screen(framebuffer))
        return seen[-2].tobytes() == seen[-1].tobytes()

    poll("the screen to come to rest", still)
    return seen[-1]


def drawn_area(image, scale):
    """The bounding box of what the compositor's output shows on its
    background, but for its bottom right corner, where the pointer is (a
    window reaching the corner reaches it along its edges as well)."""
    width, height = OUTPUT[0] * scale, OUTPUT[1] * scale
    shown = ImageChops.difference(image.crop((0, 0, width, height)),
                                  Image.new("RGB", (width, height), BACKGROUND))
    shown.paste((0, 0, 0), (width - 8 * scale, height - 8 * scale, width, height))
    return shown.getbbox()


def scaled(box, scale, origin=(0, 0)):
    left, top, width, height = box
    return (origin[0] + left * scale, origin[1] + top * scale,
            origin[0] + (left + width) * scale, origin[1] + (top + height) * scale)


def one_colour(image, box):
    colours = image.crop(box).getcolors(maxcolors=1)
    return colours[0][1] if colours else None


def ring_around(box, width):
    """The four strips of that width just outside a box."""
    left, top, right, bottom = box
    return [(left - width, top - width, right + width, top),
            (left - width, bottom, right + width, bottom + width),
            (left - width, top, left, bottom), (right, top, right + width, bottom)]


def pixel_doubled(image, box):
    """Whether the area is made of 2 × 2 blocks of one colour each, for some
    alignment of the blocks: what a compositor's doubling of a 1× buffer
    draws, and sharp text never does."""
    left, top, right, bottom = box
    for dx in (0, 1):
        for dy in (0, 1):
            area = image.crop((left + dx, top + dy, right + dx - (right - left) % 2,
                               bottom + dy - (bottom - top) % 2))
            half = area.resize((area.width // 2, area.height // 2), Image.NEAREST)
            again = half.resize(area.size, Image.NEAREST)
            if ImageChops.difference(area, again).getbbox() is None:
                return True
    return False


def red_ink(image, box):
    """The bounding box of the heading's red within a box of the screen."""
    red, green, blue = image.crop(box).split()
    mask = ImageChops.multiply(
        red.point(lambda value: 255 if value > 180 else 0),
        ImageChops.multiply(green.point(lambda value: 255 if value < 90 else 0),
                            blue.point(lambda value: 255 if value < 90 else 0)))
    found = mask.getbbox()
    return found and (box[0] + found[0], box[1] + found[1], box[0] + found[2], box[1] + found[3])


def caption_clear(image, surface, scale):
    """Whether the caption in a title bar stands whole between the icon and
    the buttons: its ink keeps clear of the edges where Qt cuts it."""
    left, top, right, _ = surface
    first = left + (ICON[0] + ICON[2]) * scale
    last = right - BUTTONS_END * scale
    bar = image.crop((first, top + 6 * scale, last, top + 24 * scale)).convert("L")
    ink = bar.point(lambda value: 255 if value < 160 else 0).getbbox()
    return ink is not None and ink[0] > 0 and ink[2] < bar.width


# The windows, found on the screen.

def find_icon(image, icon, skip):
    """The top-left of the program's icon in a title bar, other than at skip."""
    rows = [icon.crop((0, y, icon.width, y + 1)).tobytes() for y in range(icon.height)]
    stride = image.width * 3
    data = image.tobytes()

    def icon_at(offset):
        return all(data[offset + row * stride:offset + row * stride + len(rows[row])] == rows[row]
                   for row in range(1, icon.height))

    for y in range(image.height - icon.height):
        start_of_line = y * stride
        offset = data.find(rows[0], start_of_line, start_of_line + stride)
        while offset >= 0:
            x = (offset - start_of_line) // 3
            if (offset - start_of_line) % 3 == 0 and (x, y) != skip and icon_at(offset):
                return x, y
            offset = data.find(rows[0], offset + 1, start_of_line + stride)
    return None


class Window:
    """A window of the program on the screen: its surface (title bar and
    borders included) in pixels, its client area's origin, and its scale."""

    def __init__(self, surface, scale):
        self.surface, self.scale = surface, scale
        self.origin = (surface[0] + BORDERS[0] * scale, surface[1] + BORDERS[1] * scale)

    def icon(self, image):
        left, top = self.surface[0] + ICON[0] * self.scale, self.surface[1] + ICON[1] * self.scale
        return image.crop((left, top, left + ICON[2] * self.scale, top + ICON[2] * self.scale))

    def close_button(self):
        return (self.surface[2] - CLOSE_BUTTON[0] * self.scale,
                self.surface[1] + CLOSE_BUTTON[1] * self.scale)


def surface_size(client, scale):
    return ((client[0] + BORDERS[0] + BORDERS[2]) * scale,
            (client[1] + BORDERS[1] + BORDERS[3]) * scale)


def click(point, scale):
    desktop.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")
    park_pointer(scale)


def park_pointer(scale):
    """The pointer off weston's window, which keeps drawing it where it
    left: at the output's last pixel, in the corner drawn_area leaves out."""
    desktop.xdotool("mousemove", str(OUTPUT[0] * scale - 1), str(OUTPUT[1] * scale - 1),
                    "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))


# The checks.

def check_form(image, window, app, pyatspi):
    """The form drawn whole at the window's scale: each empty field exactly
    where and as large as the program places it (its outermost pixels its
    frame, white from two pixels in), the heading's red inside its label,
    and at 2× drawn sharp, not doubled."""
    scale = window.scale
    for name in ("管路直径", "管路长度", "管路损失"):
        field = find(app, name)
        left, top, right, bottom = scaled(
            field.queryComponent().getExtents(pyatspi.WINDOW_COORDS), scale, window.origin)
        inside = (left + 2 * scale, top + 2 * scale, right - 2 * scale, bottom - 2 * scale)
        edges = ring_around((left + 1, top + 1, right - 1, bottom - 1), 1)
        seen = (one_colour(image, inside),
                any(one_colour(image, edge) == (255, 255, 255) for edge in edges))
        check("%d×: the field %s, white inside its frame" % (scale, name), seen,
              ((255, 255, 255), False))
    heading = next(node for node in accessible_nodes(app)
                   if node.name.startswith(HEADING) and node.getRoleName() != "frame")
    label = scaled(heading.queryComponent().getExtents(pyatspi.WINDOW_COORDS), scale,
                   window.origin)
    ink = red_ink(image, window.surface)
    check("%d×: the heading's red inside its label" % scale,
          ink is not None and ink[0] >= label[0] and ink[1] >= label[1] and
          ink[2] <= label[2] and ink[3] <= label[3], True)
    if scale > 1:
        check("%d×: the heading drawn sharp" % scale, not pixel_doubled(image, ink), True)


def check_box(framebuffer, main, before, app, pyatspi, text):
    """The box that says text: on the screen, found by the program's icon
    in its title bar, with its caption whole once it has come to rest (the
    box may be widened after it first shows), and holding the keyboard, so
    that the next key answers it."""
    scale = main.scale
    box = poll("the box saying %r" % text, lambda: box_saying(app, text))
    main_icon = (main.surface[0] + ICON[0] * scale, main.surface[1] + ICON[1] * scale)

    def caption_seen():
        _, _, width, height = box.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        image = settled_screen(framebuffer)
        found = find_icon(image, main.icon(before), skip=main_icon)
        if found is None:
            return "no title bar of the box on the screen"
        left, top = found[0] - ICON[0] * scale, found[1] - ICON[1] * scale
        size = surface_size((width, height), scale)
        return caption_clear(image, (left, top, left + size[0], top + size[1]), scale)

    check_settled("%d×: the caption %r whole" % (scale, box.name), caption_seen, True)
    # A key goes where the compositor has put the keyboard: weston gives it
    # to a box when it maps it, after the box is on the accessibility bus,
    # and a key the window under it gets is lost, the box blocking it.
    poll("the keyboard in the box saying %r" % text, lambda: holds_keyboard(pyatspi, box))


def gone(app, text):
    return find(app, text) is None


def session(scale, framebuffer, runtime, pyatspi):
    socket = start_compositor(scale, runtime)
    program = start_program(socket, runtime)
    app = poll("the program on the accessibility bus", lambda: application(pyatspi, TITLE))
    poll("the flow field", lambda: find(app, "管路流量"))
    check("%d×: X windows named Form1" % scale,
          output("xdotool", "search", "--name", "^Form1$"), "")

    image = settled_screen(framebuffer)
    window = Window(drawn_area(image, scale), scale)
    left, top, right, bottom = window.surface
    check("%d×: the window's outer size" % scale, (right - left, bottom - top),
          (OUTER_SIZE[0] * scale, OUTER_SIZE[1] * scale))
    check_form(image, window, app, pyatspi)
    check("%d×: the caption 'Form1' whole" % scale, caption_clear(image, window.surface, scale),
          True)

    # The worked example, typed, then 确定 by Tab and Space.
    window_node = find(app, "Form1")
    poll("the keyboard in the flow field",
         lambda: holds_keyboard(pyatspi, window_node, find(app, "管路流量")))
    for text in REFERENCE_ROW:
        type_text(text)
        keys("Tab")
    keys("Tab", "space")
    head_loss = find(app, "管路损失")
    check_settled("%d×: head loss" % scale, lambda: text_of(head_loss), REFERENCE_RESULT)

    # 取消, then 确定 with the fields empty: the error box, which Enter closes.
    keys("shift+Tab", "space", "Tab", "space")
    message = "'' is not a valid floating point value."
    check_box(framebuffer, window, image, app, pyatspi, message)
    keys("Return")
    poll("the error box closed", lambda: gone(app, message))
    print("ok   %d×: Enter closes the error box" % scale)

    # The title bar's close button: the confirmation, which Escape cancels
    # and Enter confirms.
    question = "确实要关闭吗?"
    click(window.close_button(), scale)
    check_box(framebuffer, window, image, app, pyatspi, question)
    keys("Escape")
    poll("the confirmation closed", lambda: gone(app, question))
    check("%d×: the program after Escape" % scale, program.poll(), None)
    click(window.close_button(), scale)
    check_box(framebuffer, window, image, app, pyatspi, question)
    keys("Return")
    check("%d×: exit code after Enter" % scale,
          wait_for_exit("%d×: the program after Enter" % scale, program, timeout=20), 0)


def run():
    with tempfile.TemporaryDirectory() as framebuffer:
        start_x_server(framebuffer, size=SCREEN)
        start_accessibility_bus()
        import pyatspi  # only now: it needs the accessibility bus
        for scale in (1, 2):
            started = len(desktop.started)
            try:
                with tempfile.TemporaryDirectory() as runtime:
                    session(scale, framebuffer, runtime, pyatspi)
            finally:
                desktop.stop_started(started)


if __name__ == "__main__":
    sys.exit(desktop.run_test(run, "the window in a Wayland session"))
