#!/usr/bin/env python3
"""The keyboard always has a home, as a screen reader's user meets the
program: on a real X display with a window manager, the accessibility bus on
and a listener of focus events on it, as a screen reader has them.

A first start on no folder, by the keys alone: Escape closes the start-up
assistant, Ctrl+1 opens the folder dialog, the folder's path is typed and
Return opens it; Down, F2, a new name and Return rename a picture, Down and
Space uncheck the next, Right, F2 and Return describe it; a name the rename
refuses brings its alert, which Return closes; the preferences come and go
with Ctrl+, and Escape, the drawer goes with Ctrl+L; Tab leaves the list and
Shift+Tab comes back; the Menu key and Shift+F10 open the row's
contextual menu below it; F10 opens the first menu and Escape closes it. After
each step what the key did is read from the folder on disk or from the list
as a screen reader sees it (AT-SPI), and the keyboard must be where a user
expects it: on the row the step was about, the control the screen reader
says has the focus, which it was told of by a focus event.
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import PICTURES, Road, RoadRun, road_main  # noqa: E402
from desktop_session import Display, Program, SessionBus, make_pictures, wait_for  # noqa: E402

LISTENER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "focus_events.py")
LIST = "tree:Pictures of the folder"


class FocusEvents:
    """The focus events a screen reader hears, gathered as they come."""

    def __init__(self, python, env):
        self.events, self.lock = [], threading.Lock()
        self.process = subprocess.Popen([python, LISTENER], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.listening = threading.Event()
        threading.Thread(target=self.read, daemon=True).start()
        if not self.listening.wait(30):
            raise AssertionError("the focus listener did not register")

    def read(self):
        for line in self.process.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("listening"):
                self.listening.set()
                continue
            with self.lock:
                self.events.append(event)

    def mark(self):
        with self.lock:
            return len(self.events)

    def since(self, mark):
        with self.lock:
            return self.events[mark:]

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Keys:
    """The road's steps: keys typed, then what they did and where the
    keyboard is, with a fault for each step that went wrong."""

    def __init__(self, road, heard, faults):
        self.road, self.heard, self.faults = road, heard, faults

    def press(self, *keys):
        mark = self.heard.mark()
        self.road.keys(*keys)
        return mark

    def row_of(self, name):
        return next((r for r in self.road.list_rows() if r[1]["name"] == name), None)

    def on_row(self, entry, name, column=None):
        """Whether entry is the picture list, its current cell (in column,
        when given) on the row of name: a reader told of the list reads the
        list's current cell."""
        row = self.row_of(name)
        if not entry or not row:
            return False
        if entry["role"] == "tree" and entry["name"] == LIST.partition(":")[2]:
            cell = next((c for c in (row if column is None else [row[column]])
                         if "focused" in c["states"]), None)
            return cell is not None and "selected" in cell["states"]
        if entry["role"] != "table cell" or not entry["path"] or entry["path"][-1] != LIST:
            return False
        return any(entry["rect"] == c["rect"] for c in (row if column is None else [row[column]]))

    def focus(self, step, mark, wanted, what, told=True, row=None):
        """After step, the control that wanted answers true for has the
        keyboard: the last focus event the screen reader heard is of it and,
        when told, came after mark (a key that moves the keyboard tells the
        reader where it went); on the row of a picture, its cell shows the
        keyboard's mark."""
        def heard():
            events = self.heard.since(0)
            return events and wanted(events[-1]) and (not told or len(events) > mark)
        try:
            wait_for(f"the screen reader told of {what}", heard, 10)
            if row:
                wait_for(f"the keyboard's mark on the row of {row}", lambda: self.marked(row), 5)
        except AssertionError as e:
            self.faults.append(f"after {step}: {e}; it heard since: "
                               f"{[(e['role'], e['name']) for e in self.heard.since(mark)]}")
            self.road.shot("lost")
            return False
        return True

    def at_row(self, step, mark, name, column=None, told=True):
        """After step, the keyboard is on the row of name, marked."""
        where = f"the row of {name}" if column is None else f"cell {column} of the row of {name}"
        return self.focus(step, mark, lambda e: self.on_row(e, name, column), where, told, name)

    def marked(self, name):
        """Whether the row of name shows the keyboard's mark on its current
        cell: one pixel inside the middle of its top edge stands out from
        the cell's own colour at the edge."""
        row = self.row_of(name)
        cell = next((c for c in row or [] if "focused" in c["states"]), None)
        if not cell:
            return False
        x, y, w, _ = cell["rect"]
        out = self.road.display.run(["import", "-window", "root", "-crop", f"1x2+{x + w // 2}+{y}",
                                     "-depth", "8", "txt:-"])
        colours = [tuple(map(int, c)) for c in re.findall(
            r"^\d+,\d+: \((\d+),(\d+),(\d+)", out, re.M)]
        return len(colours) == 2 and max(abs(a - b) for a, b in zip(*colours)) >= 128

    @staticmethod
    def did(step, what, condition, timeout=15):
        """What step did (condition's answer); the road goes no further when
        it did not."""
        try:
            return wait_for(what, condition, timeout)
        except AssertionError as e:
            raise AssertionError(f"{step}: {e}") from None


def selected(road, name):
    row = next((r for r in road.list_rows() if r[1]["name"] == name), None)
    return row is not None and "selected" in row[1]["states"]


def road_of_keys(road, heard, folder, faults):
    keys = Keys(road, heard, faults)

    def in_browser(entry):
        return bool(entry) and any(p.startswith("frame:Untitled") for p in entry["path"])

    # A first start on no folder shows the start-up assistant; Escape closes it.
    road.activate("Assistant")
    mark = keys.press("Escape")
    keys.did("Escape", "the assistant to close", lambda: not road.program.window("Assistant"))
    keys.focus("the assistant closed", mark, in_browser, "a control of the browser window")

    # Ctrl+1, the folder's path, Return: the folder opens, the list has the keys.
    keys.press("ctrl+1")
    keys.did("Ctrl+1", "the folder dialog", lambda: road.active_role() not in (None, "DialogPrev"))
    road.type(folder)
    mark = keys.press("Return")
    keys.did("the folder's path and Return", "the three pictures in the list",
             lambda: len(road.row_names()) == 3, 30)
    first = road.row_names()[0]
    keys.at_row("the folder opened", mark, first)

    # Down moves to the next row.
    mark = keys.press("Down")
    keys.did("Down", "the second row selected", lambda: selected(road, "p1.jpg"))
    keys.at_row("Down", mark, "p1.jpg")

    # F2 edits the name; Return renames the file, and the row keeps the keys.
    mark = keys.press("F2")
    keys.focus("F2", mark, lambda e: e["role"] == "text", "the name's editor")
    road.type("beach.jpg")
    mark = keys.press("Return")
    keys.did("the new name and Return", "p1.jpg renamed beach.jpg on disk",
             lambda: os.path.exists(f"{folder}/beach.jpg")
             and not os.path.exists(f"{folder}/p1.jpg"))
    keys.at_row("the rename", mark, "beach.jpg")

    # Down, Space: the next picture is unchecked, moved into the skipped folder.
    mark = keys.press("Down")
    keys.did("Down after the rename", "the third row selected", lambda: selected(road, "p2.jpg"))
    keys.at_row("Down after the rename", mark, "p2.jpg")
    mark = keys.press("space")
    keys.did("Space", "p2.jpg unchecked, in the skipped folder",
             lambda: os.path.exists(f"{folder}/skipped/p2.jpg"))
    keys.at_row("Space", mark, "p2.jpg", told=False)

    # Right takes F2 to the description; Return keeps it, the cell keeps the keys.
    keys.press("Right")
    mark = keys.press("F2")
    keys.focus("F2 on the description", mark, lambda e: e["role"] == "text",
               "the description's editor")
    road.type("Red sky")
    mark = keys.press("Return")
    keys.did("the description and Return", "the description in the descriptions file",
             lambda: os.path.exists(f"{folder}/descriptions")
             and "Red sky" in open(f"{folder}/descriptions").read())
    keys.at_row("the description", mark, "p2.jpg", 2)

    # A name the rename refuses: its alert comes at once; Return closes it,
    # and the keys are back on the row, the file as it was.
    keys.press("Up", "Left")
    keys.press("F2")
    road.type("a/b.jpg")
    keys.press("Return")
    keys.did("a refused name", "the rename's alert",
             lambda: road.find_all("push button", "Ok", within="dialog:"))
    mark = keys.press("Return")
    keys.did("Return in the alert", "the alert to close",
             lambda: not road.find_all("push button", "Ok", within="dialog:"))
    keys.at_row("the alert", mark, "beach.jpg")
    if not os.path.exists(f"{folder}/beach.jpg"):
        faults.append(f"the refused rename moved beach.jpg: {sorted(os.listdir(folder))}")

    # The preferences, Ctrl+, and Escape.
    keys.press("ctrl+comma")
    keys.did("Ctrl+,", "the preferences", lambda: road.program.window("WindowPrefs"))
    mark = keys.press("Escape")
    keys.did("Escape in the preferences", "the preferences to close",
             lambda: not road.program.window("WindowPrefs"))
    keys.at_row("the preferences", mark, "beach.jpg")

    # The drawer, reached by Ctrl+F6 and hidden by Ctrl+L.
    road.switch_to("FloatSettings")
    mark = keys.press("ctrl+l")
    keys.did("Ctrl+L in the drawer", "the drawer to hide",
             lambda: not road.program.window("FloatSettings"))
    keys.at_row("the drawer", mark, "beach.jpg")

    # Tab leaves the list for the next control; Shift+Tab comes back.
    mark = keys.press("Tab")
    keys.focus("Tab", mark, lambda e: in_browser(e) and not keys.on_row(e, "beach.jpg"),
               "the control after the list")
    mark = keys.press("shift+Tab")
    keys.at_row("Shift+Tab", mark, "beach.jpg")

    # The Menu key and Shift+F10 open the row's contextual menu below the row,
    # with the keys in it (Down goes to its first item); Escape closes it,
    # and the keys are back on the row.
    for key in ("Menu", "shift+F10"):
        before = {w for w, _, _ in road.program.windows()}
        keys.press(key)
        menu = keys.did(key, "the row's contextual menu", lambda: next(
            (frame for w, _, frame in road.program.windows() if w not in before), None))
        row = keys.row_of("beach.jpg")[1]["rect"]
        if not 0 <= menu[1] - (row[1] + row[3]) <= 4 or not row[0] <= menu[0] <= row[0] + row[2]:
            faults.append(f"{key}: the menu at {menu} is not below the row at {row}")
        road.shot(f"menu-by-{key}")
        mark = keys.press("Down")
        keys.focus(f"Down in the menu of {key}", mark, lambda e: e["role"] == "menu item"
                   and e["name"] == "Use this picture as a desktop picture",
                   "the menu's first item")
        mark = keys.press("Escape")
        keys.did(f"Escape in the menu of {key}", "the menu to close", lambda: not any(
            w not in before for w, _, _ in road.program.windows()))
        keys.at_row(f"the menu of {key}", mark, "beach.jpg")

    # F10 opens the first menu; Escape twice gives the keys back to the list.
    mark = keys.press("F10")
    keys.focus("F10", mark, lambda e: bool(e) and e["role"] in ("menu", "menu item"),
               "the File menu")
    mark = keys.press("Escape", "Escape")
    keys.at_row("Escape from the menu", mark, "beach.jpg")
    road.shot("end")


def walk(binary, shots, faults, python):
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-keyboard-home-")
    bus = SessionBus(display, f"{home}/run")
    folder = f"{home}/Photos"
    make_pictures(folder, PICTURES)
    heard = None
    with RoadRun(display, bus, home, faults, "keyboard's home: ") as run:
        env = dict(display.env, DBUS_SESSION_BUS_ADDRESS=bus.address)
        # The listener first, as a screen reader runs before the program.
        heard = FocusEvents(python, env)
        run.program = program = Program(display, binary, home, None, bus=bus)
        wait_for("the start-up assistant", lambda: program.window("Assistant"), 30)
        run.road = road = Road(display, program, bus, python, shots, "keyboard-home")
        road_of_keys(road, heard, folder, faults)
    if heard:
        heard.close()


def main():
    return road_main(
        lambda args, faults, python: walk(args.program, args.screenshots, faults, python),
        ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "convert", "dbus-daemon"))


if __name__ == "__main__":
    sys.exit(main())
