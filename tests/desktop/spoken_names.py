#!/usr/bin/env python3
"""What a screen reader hears of Vignora's windows, read over AT-SPI.

The built program starts on a small folder under Xvfb with openbox, on a
session bus of its own with the accessibility bus turned on as a screen
reader turns it on. The browser window, the settings drawer and the HTML
preview are read at first start, then the viewer (Ctrl+D). Every control a
user can work (a button, a check box, a pop-up, a field, a list, a slider,
a tab) that has no name a listener can go by (none, no letter or digit in
it, or for a pop-up only its shown row) is listed, with the window it is in
and the roles above it. The
windows named by --require must have none; the others are only listed.
Besides: every frame the program lists is one the user sees (no window drawn
off screen, such as the web engine's "Offscreen" one), the drawer's frame
is named by the drawer's title, and its colour wells are push buttons named
by their labels.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
INSIDE = "VIGNORA_SPOKEN_NAMES_BUS"


def reexec():
    """Runs again under a session bus of our own (the reader and the program
    must share it), with the interpreter that has the AT-SPI bindings."""
    try:
        import pyatspi  # noqa: F401
        python = sys.executable
    except ImportError:
        python = SYSTEM_PYTHON
        probe = subprocess.run([python, "-c", "import pyatspi"], capture_output=True) \
            if os.path.exists(python) else None
        if not probe or probe.returncode != 0:
            print("the AT-SPI bindings (python3-pyatspi) are not installed")
            sys.exit(77)
    if not shutil.which("dbus-run-session"):
        print("dbus-run-session is not installed")
        sys.exit(77)
    # The screen reader's bus keeps its socket in the runtime folder (in
    # ~/.cache without one): a folder of its own keeps it from the buses of
    # tests that run beside this one.
    env = dict(os.environ, **{INSIDE: "1", "XDG_RUNTIME_DIR": tempfile.mkdtemp(prefix="vg-run-")})
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", python] + sys.argv, env)


if os.environ.get(INSIDE) != "1":
    reexec()

import pyatspi  # noqa: E402

sys.path.insert(0, HERE)
from desktop_session import Display, Program, make_pictures, missing_tool, wait_for  # noqa: E402

# The roles of the controls a user works. A scroll bar belongs to the field
# or list it scrolls, and is heard with it.
OPERABLE = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "entry", "spin button", "slider", "list", "tree", "table", "tree table",
    "page tab", "menu item", "check menu item", "radio menu item", "link",
}
# Controls heard whole: their rows, cells and items are named by what they
# show.
WHOLE = {"combo box", "list", "tree", "table", "tree table", "menu", "popup menu"}


def says_nothing(name):
    return not any(ch.isalnum() for ch in name or "")


def turn_reader_on():
    """What a screen reader does when it starts: the toolkits then publish
    their windows on the accessibility bus."""
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                   capture_output=True, check=True)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Vignora":
            return app
    return None


def children(node):
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:  # a node gone while it is read
            continue
        if child is not None:
            yield child


def rows_of(combo):
    return {item.name for menu in children(combo) for item in children(menu)}


def walk(node, path=(), depth=0):
    """Every node under node as (path of roles, role, name, focusable), the
    inside of a control heard whole left out."""
    if depth > 40:
        return
    role = node.getRoleName()
    here = path + (role,)
    name = node.name or ""
    if role == "combo box" and name in rows_of(node):
        # Heard by its shown row alone, which does not say what it sets.
        name = ""
    yield here, role, name, node.getState().contains(pyatspi.STATE_FOCUSABLE)
    if role in WHOLE:
        return
    for child in children(node):
        yield from walk(child, here, depth + 1)


def kind_of(frame, nodes):
    """Which of the program's windows an AT-SPI frame is, by what it holds.
    Every window carries the one menu bar (hidden but in its own): the
    drawer, the preview and the viewer are told apart first."""
    def holds(role, names=None):
        return any(r == role and (names is None or n in names) for _, r, n, _ in nodes)
    if holds("combo box", ("Settings template", "Modèle de réglages")):
        return "drawer"
    if holds("document web") or holds("text", ("HTML source", "Source HTML")):
        return "preview"
    if frame.name == "Preview" or any(n in ("Shown picture", "Image affichée")
                                      for _, _, n, _ in nodes):
        return "viewer"
    if holds("tool bar"):
        return "browser"
    return frame.name or "?"


def unnamed(nodes):
    """The operable controls without a name, by their paths. A picture that
    takes clicks has no role of its own: it takes the focus."""
    return [" > ".join(path) for path, role, name, focusable in nodes
            if (role in OPERABLE or (role == "filler" and focusable)) and says_nothing(name)]


# The drawer's title and the labels of its colour wells, as the program
# says them in English.
DRAWER_TITLE = "Settings"
COLOUR_WELLS = {"Background", "Text", "Unvisited links", "Visited links", "Active links",
                "Title color", "Banner background color", "Copyright color"}


def read_windows(app, seen, faults, all_shown=False):
    """all_shown: every window the program has made is on the screen, so a
    frame that is not is one nobody can ever see (the viewer hides the
    floating windows while it shows)."""
    for frame in children(app):
        states = frame.getState()
        if (all_shown and not states.contains(pyatspi.STATE_SHOWING)) or frame.name == "Offscreen":
            faults.append(f"a frame nobody sees: {frame.getRoleName()} {frame.name!r}")
        if frame.childCount == 0:
            continue
        nodes = list(walk(frame))
        kind = kind_of(frame, nodes)
        if kind == "drawer" and kind not in seen:
            if frame.name != DRAWER_TITLE:
                faults.append(f"the drawer's frame is named {frame.name!r}, not {DRAWER_TITLE!r}")
            buttons = {name for _, role, name, _ in nodes if role == "push button"}
            for well in sorted(COLOUR_WELLS - buttons):
                faults.append(f"the drawer's colour well {well!r} is no push button")
        if kind not in seen:
            seen[kind] = unnamed(nodes)


def page_drawn(app):
    return any(role == "document web" or (role == "text" and name in ("HTML source",
                                                                      "Source HTML"))
               for frame in children(app) for _, role, name, _ in walk(frame))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--require", default="browser,drawer,preview,viewer",
                        help="the windows that must name every control")
    args = parser.parse_args()
    if missing_tool(("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "convert", "dbus-send")):
        return 77
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-spoken-")
    folder = f"{home}/Photos"
    make_pictures(folder, {"p0.jpg": "600x400", "p1.jpg": "400x600", "p2.jpg": "500x375"})
    seen = {}
    faults = []
    program = None
    try:
        turn_reader_on()
        program = Program(display, args.program, home, folder, inherit_bus=True)
        app = wait_for("the program on the accessibility bus", application, 30)
        # The browser window, the drawer and the preview, its page drawn.
        wait_for("the three windows", lambda: sum(1 for _ in children(app)) >= 3 and
                 page_drawn(app), 30)
        read_windows(app, seen, faults, all_shown=True)
        browser = wait_for("the browser window", lambda: program.window("DialogPrev"), 10)
        program.key(browser[0], "ctrl+d")
        wait_for("the viewer", lambda: any(f.name == "Preview" for f in children(app)), 10)
        read_windows(app, seen, faults)
    finally:
        if program:
            program.stop()
        display.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(os.environ["XDG_RUNTIME_DIR"], ignore_errors=True)
    required = set(args.require.split(",")) if args.require else set()
    unnamed_count = 0
    for kind in sorted(seen):
        print(f"{kind}: {len(seen[kind])} control(s) without a name")
        for path in seen[kind]:
            print(f"    {path}")
        if kind in required:
            unnamed_count += len(seen[kind])
    missing = required - set(seen)
    for kind in sorted(missing):
        print(f"FAULT: no {kind} window was read")
    for fault in faults:
        print(f"FAULT: {fault}")
    return 1 if unnamed_count or missing or faults else 0


if __name__ == "__main__":
    sys.exit(main())
