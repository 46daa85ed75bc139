"""A desktop for the tests that meet a program as a person does.

An X server (Xvfb) on a display it finds free, the openbox window manager,
the keyboard through xdotool, and the processes started on it, which
stop_started() ends. Every wait is a bounded poll; `slowdown` stretches them
all for a program that runs under an emulator, and `key_delay` is the pause
between keys, in milliseconds.
"""

import os
import select
import struct
import subprocess
import time

slowdown = 1
key_delay = 20
started = []


class Failure(Exception):
    pass


def start(argv, **kwargs):
    process = subprocess.Popen(argv, **kwargs)
    started.append(process)
    return process


def run_test(run, passed):
    """Runs a test's run(), says PASS with what passed or FAIL with why, ends
    what it started, and gives the exit code."""
    try:
        run()
        print("PASS " + passed)
        return 0
    except Failure as failure:
        print("FAIL %s" % failure)
        return 1
    finally:
        stop_started()


def stop_started(since=0):
    """Ends the processes started after the first `since` of them."""
    while len(started) > since:
        process = started.pop()
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def poll(what, probe, timeout=20.0, seen=None):
    """Returns probe()'s first true value, or fails after timeout seconds
    (times the slowdown), saying what was seen instead: seen() when given,
    otherwise the last value probe() returned."""
    deadline = time.monotonic() + timeout * slowdown
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %g s waiting for %s; seen instead: %s"
                          % (timeout * slowdown, what, seen() if seen else repr(value)))
        time.sleep(0.05)


def wait_for_exit(what, process, timeout=30.0):
    """The exit code of a started process, or a failure when it is still
    running after timeout seconds (times the slowdown)."""
    try:
        return process.wait(timeout=timeout * slowdown)
    except subprocess.TimeoutExpired:
        raise Failure("%s still running after %g s" % (what, timeout * slowdown)) from None


def output(*argv, **kwargs):
    """A command's output, or "" when it fails or has not ended in 20 s."""
    try:
        result = subprocess.run(argv, capture_output=True, text=True, timeout=20, **kwargs)
    except subprocess.TimeoutExpired:
        return ""
    return result.stdout if result.returncode == 0 else ""


def check(what, actual, expected):
    if actual != expected:
        raise Failure("%s: %r, expected %r" % (what, actual, expected))
    print("ok   %s: %r" % (what, actual))


def check_settled(what, probe, expected, timeout=20.0):
    """check() on what probe() reads, given the time a window takes to come
    to rest: it passes as soon as expected is read, and otherwise fails on
    the last value read when the timeout ends."""
    seen = []

    def arrived():
        seen.append(probe())
        return seen[-1] == expected

    try:
        poll(what, arrived, timeout)
    except Failure:
        pass
    check(what, seen[-1], expected)
    return seen[-1]


def read_line(descriptor, timeout):
    """One line from a pipe, or what came before it ended or timed out."""
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        ready, _, _ = select.select([descriptor], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(descriptor, 64) if ready else b""
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


def read_screen(framebuffer):
    """The screen as an image, from the XWD file that Xvfb keeps up to date
    in the framebuffer folder it was started with."""
    from PIL import Image  # only the tests that read the screen need it

    with open(os.path.join(framebuffer, "Xvfb_screen0"), "rb") as file:
        data = file.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bytes_per_line, colours = fields[12], fields[19]
    pixels = data[header_size + 12 * colours:]
    return Image.frombuffer("RGB", (width, height), pixels, "raw", "BGRX", bytes_per_line, 1)


def start_x_server(framebuffer=None, size=(1024, 768)):
    """Xvfb on a display that it finds free and announces through a pipe.
    The pipe is read to the end of the line: Xvfb writes the number and the
    newline separately, and a pipe closed between the two ends the server.
    With a framebuffer folder, the screen can be read there as a file."""
    read_end, write_end = os.pipe()
    screen_file = ["-fbdir", framebuffer] if framebuffer else []
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % size, *screen_file,
           "-noreset", "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = read_line(read_end, 20)
    os.close(read_end)
    if not display:
        raise Failure("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + display


def start_window_manager():
    window_manager = start(["openbox"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           text=True)

    def running():
        if window_manager.poll() is not None:
            raise Failure("openbox ended: " + window_manager.stdout.read())
        return "window id" in output("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

    poll("the window manager", running)


def xdotool(*arguments):
    result = subprocess.run(["xdotool", *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("xdotool %s: %s" % (" ".join(arguments), result.stderr.strip()))


def keys(*names):
    xdotool("key", "--delay", str(key_delay), *names)


def type_text(text):
    xdotool("type", "--delay", str(key_delay), text)
