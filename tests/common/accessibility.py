"""The program's window as AT-SPI shows it to assistive technology.

For tests that run inside dbus-run-session: start_accessibility_bus() starts
the bus on it; pyatspi is imported only after that, by the caller.
"""

import subprocess

from desktop import output, poll, start


def start_accessibility_bus():
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    poll("the accessibility bus", lambda: output(
        "dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
        "org.a11y.Bus.GetAddress"))


def accessible_nodes(root):
    pending = [root]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        yield node
        try:
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:  # a node that went away while we walked
            continue


def application(pyatspi, name):
    """The application of that name on the bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def find(root, name, role=None):
    for node in accessible_nodes(root):
        if node.name == name and (role is None or node.getRoleName() == role):
            return node
    return None


def box_saying(app, text):
    """The message box that says text, or None."""
    node = find(app, text)
    while node is not None and node.getRoleName() not in ("alert", "dialog"):
        node = node.parent
    return node


def holds_keyboard(pyatspi, window, node=None):
    """Whether the window is the active one, the one the keyboard types
    into, with the keyboard focus in node (in any of its nodes without one):
    what the program itself says, which on Wayland is where the compositor
    has given the keyboard."""
    if not window.getState().contains(pyatspi.STATE_ACTIVE):
        return False
    return any(each.getState().contains(pyatspi.STATE_FOCUSED)
               for each in ([node] if node else accessible_nodes(window)))


def text_of(node):
    return node.queryText().getText(0, -1)
