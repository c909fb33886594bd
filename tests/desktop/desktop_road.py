#!/usr/bin/env python3
"""The main road of a new user, walked on a real X display with a window
manager: on a small folder of pictures, reorder two rows by dragging, rename
a picture, uncheck one, describe one, change three drawer settings, make the
pages with the toolbar's step 2, then crop and turn a picture and save it.

--road mouse walks it with the mouse alone, --road keyboard with the keys
alone; the keyboard's road also holds the drawer's Tab order to its layout,
comes back to the drawer from the colour chooser, and crops by the keys. The controls are found where the program tells a screen reader they
are (AT-SPI), and each step's effect is read from the folder on disk.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import (Display, Program, SessionBus, make_pictures, missing_tool,  # noqa: E402
                             screenshot, settled, wait_for)

PLACES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessible_places.py")
PICTURES = {"p0.jpg": "900x600", "p1.jpg": "600x900", "p2.jpg": "800x600"}


def screen_reader_python():
    """A Python that has the AT-SPI bindings (Debian's, under another one)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and os.path.exists(python) and subprocess.run(
                [python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    return None


def size_of(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                         text=True).stdout
    return tuple(map(int, out.split())) if out else None


class Road:
    """The program seen through its screen reader's view and driven through
    the X server's pointer and keyboard."""

    def __init__(self, display, program, bus, python, shots, name):
        self.display, self.program, self.bus, self.python = display, program, bus, python
        self.shots, self.name = shots, name
        self.steps = 0
        self.reader = None  # the screen reader's view, asked line by line

    # --- what the screen reader sees
    def places(self, focus=False):
        if not self.reader:
            self.reader = subprocess.Popen([self.python, PLACES, "Vignora"], env=self.program.env,
                                           stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL, text=True)
        self.reader.stdin.write("focus\n" if focus else "\n")
        self.reader.stdin.flush()
        try:
            return json.loads(self.reader.stdout.readline() or "[]")
        except ValueError:
            return []

    def close(self):
        if self.reader:
            self.reader.stdin.close()
            self.reader.wait(10)

    @staticmethod
    def shown(entry):
        return entry["rect"] and entry["rect"][2] > 0 and entry["rect"][3] > 0

    def find_all(self, role, name=None, within=None, places=None):
        found = []
        for e in places if places is not None else self.places():
            if e["role"] != role or not self.shown(e):
                continue
            if name is not None and not (name.match(e["name"]) if hasattr(name, "match")
                                         else e["name"] == name):
                continue
            if within and not any(within in p for p in e["path"]):
                continue
            found.append(e)
        return found

    def find(self, role, name=None, within=None, timeout=10):
        return wait_for(f"the {role} {name!r} to show",
                        lambda: (self.find_all(role, name, within) or [None])[0], timeout)

    def list_rows(self):
        """The picture list's rows: [checked, name, description] from top."""
        cells = [e for e in self.places() if e["role"] == "table cell" and self.shown(e)
                 and e["path"] and e["path"][-1] == "tree:Pictures of the folder"]
        cells.sort(key=lambda e: (e["rect"][1], e["rect"][0]))
        rows = [cells[i:i + 3] for i in range(0, len(cells) - len(cells) % 3, 3)]
        return rows

    def find_columns_popup(self):
        """The drawer's pop-up of the thumbnails a row, beside its label."""
        label = self.find("label", "Number of columns")
        popups = self.find_all("combo box")
        return min(popups, key=lambda p: abs(p["rect"][1] - label["rect"][1]) * 10
                   + abs(p["rect"][0] - label["rect"][0]))

    def canvas(self):
        """The preview: the widest pane of the browser window beside the list."""
        list_ = self.find("tree", "Pictures of the folder")
        fillers = [e for e in self.find_all("filler", within="frame:Untitled")
                   if e["rect"][0] > list_["rect"][0] + list_["rect"][2]
                   and e["rect"][2] > 100 and e["rect"][3] > 100]
        return min(fillers, key=lambda e: e["rect"][0])

    def scroll_to(self, where, role, name):
        """Turns the wheel over where until its item shows, whole."""
        x, y, w, h = where["rect"]
        for _ in range(30):
            item = next((e for e in self.find_all(role, name, within=f"{where['role']}:")
                         if e["rect"][1] >= y and e["rect"][1] + e["rect"][3] <= y + h), None)
            if item:
                return item
            self.move(x + w // 2, y + h // 2)
            self.display.run(["xdotool", "click", "5"])
        raise AssertionError(f"no {role} {name!r} in the {where['role']}")

    def widen_to_screen(self):
        """Makes the browser window as wide as the screen, by a double click
        on its title bar, as a person would."""
        _, (fx, fy, fw, _) = self.program.window("DialogPrev")
        self.click({"rect": [fx + fw // 3, fy + 2, 1, 10]}, double=True)

    def add_to_toolbar(self, item):
        """Adds item to the toolbar through the customizer (a double click
        adds it after the first item), and closes the customizer."""
        self.toolbar("Customize")
        allowed = min(self.find_all("list", within="dialog:"), key=lambda e: e["rect"][0])
        self.click(self.scroll_to(allowed, "list item", item), double=True)
        self.find("push button", item, within="tool bar:")
        self.click(self.find("push button", "Done"))
        wait_for("the customizer to close", lambda: not self.find_all("push button", "Done"))

    def toolbar(self, item):
        """Clicks the toolbar's item, through the menu of the items that do
        not fit when it is one of them."""
        # A selected item (crop mode) is a pressed toggle button.
        places = self.places()
        shown = [e for role in ("push button", "toggle button", "check box")
                 for e in self.find_all(role, item, within="tool bar:", places=places)]
        if shown:
            self.click(shown[0])
            return
        more = self.find("check box", "", within="tool bar:")
        self.click(more)
        self.click(self.find("menu item", item, within="popup menu:"))

    def row_names(self):
        return [r[1]["name"] for r in self.list_rows()]

    def row_of(self, name):
        return wait_for(f"the row of {name}",
                        lambda: next((r for r in self.list_rows() if r[1]["name"] == name), None))

    # --- the pointer and the keys
    def move(self, x, y):
        self.display.run(["xdotool", "mousemove", str(x), str(y)])

    def click(self, entry, double=False, at=None):
        x, y, w, h = entry["rect"]
        px, py = at if at else (x + w // 2, y + h // 2)
        self.move(px, py)
        self.display.run(["xdotool", "click", "--repeat", "2" if double else "1",
                          "--delay", "80", "1"])

    def drag(self, start, end, steps=8):
        (x0, y0), (x1, y1) = start, end
        self.move(x0, y0)
        self.display.run(["xdotool", "mousedown", "1"])
        for i in range(1, steps + 1):
            self.move(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
            time.sleep(0.05)  # the pointer's pace: each step is its own motion event
        self.display.run(["xdotool", "mouseup", "1"])

    def keys(self, *keys):
        for k in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", k])

    def type(self, text):
        self.display.run(["xdotool", "type", "--delay", "20", text])

    # --- the keyboard's places
    def activate(self, role):
        wid = wait_for(f"the {role} window", lambda: self.program.window(role))[0]
        self.display.run(["xdotool", "windowactivate", "--sync", wid])

    def active_role(self):
        wid = self.display.run(["xdotool", "getactivewindow"]).strip()
        for w, role, _ in self.program.windows():
            if w == wid:
                return role
        return None

    def switch_to(self, role, limit=8):
        """Ctrl+F6, the program's key for its next window, until the window
        is active."""
        for _ in range(limit):
            if self.active_role() == role:
                return
            self.keys("ctrl+F6")
            try:
                wait_for("another window", lambda: self.active_role() is not None, 2)
            except AssertionError:
                pass
        if self.active_role() != role:
            raise AssertionError(f"Ctrl+F6 never reached the {role} window")

    def focused(self, role, name, at=None):
        for e in self.places(focus=True):
            if (e["role"] == role and "focused" in e["states"] and e["name"] == name
                    and (at is None or e["rect"] == at)):
                return e
        return None

    def tab_to(self, role, name, what=None, at=None, limit=80):
        """Tab until the control has the focus."""
        for _ in range(limit):
            if self.focused(role, name, at):
                return
            self.keys("Tab")
        raise AssertionError(f"Tab never reached {what or f'the {role} {name!r}'}")

    def focused_entry(self):
        """What has the keyboard in the active window: the innermost focused
        object the screen reader sees."""
        focused = [e for e in self.places(focus=True) if "focused" in e["states"] and e["rect"]]
        return focused[-1] if focused else None

    def tab_round(self, limit=80):
        """The controls Tab reaches in the active window, once round from
        where the focus is: [(role, name, rect)]."""
        def seen_as(e):
            return (e["role"], e["name"], tuple(e["rect"])) if e else None
        seen = []
        here = seen_as(wait_for("the focus", self.focused_entry, 5))
        for _ in range(limit):
            if seen and here == seen[0]:
                return seen
            if here not in seen:
                seen.append(here)
            self.keys("Tab")
            # The reader answers once the focus has moved on.
            before = here
            here = wait_for("the focus to move", lambda: (
                lambda now: now if now and now != before else None)(
                    seen_as(self.focused_entry())), 5)
        raise AssertionError("Tab never came round")

    def tab_along(self, round_, at, wanted):
        """With the focus on round_[at], presses Tab as often as it takes to
        the next control of the round that wanted answers true for, all at
        once; answers that control's place in the round."""
        n = len(round_)
        steps = next(k for k in range(1, n + 1) if wanted(round_[(at + k) % n]))
        self.display.run(["xdotool", "key", "--clearmodifiers", "--repeat", str(steps),
                          "--delay", "30", "Tab"])
        target = round_[(at + steps) % n]
        wait_for(f"Tab to the {target[0]} {target[1]!r}", lambda: (lambda e: e and (
            e["role"], e["name"], tuple(e["rect"])) == target)(self.focused_entry()), 10)
        return (at + steps) % n

    def toolbar_key(self, item, limit=30):
        """Ctrl+F5 and Right until the toolbar's item has the focus; Space."""
        self.keys("ctrl+F5")
        for _ in range(limit):
            if any(self.focused(role, item) for role in ("push button", "toggle button")):
                self.keys("space")
                return
            self.keys("Right")
        raise AssertionError(f"Ctrl+F5 and Right never reached the toolbar's {item!r}")

    def maximize(self):
        """The window manager's window menu (Alt+Space) maximizes the window."""
        wid, frame = self.program.window("DialogPrev")
        self.keys("alt+space")
        time.sleep(0.3)  # openbox's menu maps without telling the program
        self.keys("x")
        wait_for("the window maximized",
                 lambda: self.program.window("DialogPrev")[1][2] >= self.display.width - 2)

    def shot(self, what):
        self.steps += 1
        screenshot(self.display, self.shots, f"road-{self.name}-{self.steps:02d}-{what}")


# A camera's name of twelve characters, of the widest letters they use.
TWELVE_CHARACTERS = "DSCN0417.JPG"
# What the style leaves free on either side of a cell's text.
CELL_MARGINS = 6


def text_width(text):
    """The width of text in the picture list's font, Liberation Sans at 12
    pixels, as ImageMagick draws it."""
    out = subprocess.run(["convert", "-density", "72", "-pointsize", "12", "-font",
                          "Liberation-Sans", f"label:{text}", "-format", "%w", "info:"],
                         capture_output=True, text=True).stdout.strip()
    return int(out) if out.isdigit() else None


def check_names_whole(road, faults, where):
    """At the window's size, the picture list's name column holds every
    name it shows and a camera's name of twelve characters, whole."""
    rows = road.list_rows()
    if not rows:
        faults.append(f"{where}: no rows in the picture list")
        return
    room = min(r[1]["rect"][2] for r in rows) - CELL_MARGINS
    names = [r[1]["name"] for r in rows] + [TWELVE_CHARACTERS]
    cut = [(n, text_width(n)) for n in names if (text_width(n) or room + 1) > room]
    if cut:
        faults.append(f"{where}: the names column ({room} px for its text) cuts {cut}")


def check_keyboard_cell(road, faults, column):
    """The picture list's cell the keyboard is on, the one F2 edits, is the
    one the screen reader is told has the focus: the column's cell of the
    selected row."""
    def focused_cell():
        return next((e for e in road.places(focus=True) if e["role"] == "table cell"
                     and "focused" in e["states"] and e["rect"]
                     and e["path"][-1] == "tree:Pictures of the folder"), None)
    try:
        cell = wait_for("a focused cell in the picture list", focused_cell, 5)
    except AssertionError as e:
        faults.append(str(e))
        return
    row = next((r for r in road.list_rows() if "selected" in r[1]["states"]), None)
    if not row or cell["rect"] != row[column]["rect"]:
        faults.append(f"the focused cell is {cell}, not column {column} of the selected row")


def mouse_road(road, folder, faults):
    # Drag the last row above the first: the gallery's order is the list's.
    wait_for("the three pictures in the list", lambda: len(road.row_names()) == 3)
    check_names_whole(road, faults, "the window as it opened")
    last, first = road.list_rows()[2][1], road.list_rows()[0][1]
    road.drag((last["rect"][0] + 20, last["rect"][1] + last["rect"][3] // 2),
              (first["rect"][0] + 20, first["rect"][1] + 3))
    wait_for("p2 dragged above p0", lambda: road.row_names() == ["p2.jpg", "p0.jpg", "p1.jpg"])
    road.shot("reordered")

    # A double click on a name starts its rename; Return ends it.
    # The editor takes the keys that follow the click (the X server keeps
    # their order); the whole name is selected in it.
    road.click(road.row_of("p1.jpg")[1], double=True)
    road.type("beach.jpg")
    road.keys("Return")
    wait_for("p1.jpg renamed beach.jpg", lambda: os.path.exists(f"{folder}/beach.jpg")
             and not os.path.exists(f"{folder}/p1.jpg"))
    road.shot("renamed")

    # A click on a check box skips the picture: it moves into the skipped folder.
    check = road.row_of("p0.jpg")[0]
    # The box stands at the cell's left.
    road.click(check, at=(check["rect"][0] + 10,
                          check["rect"][1] + check["rect"][3] // 2))
    wait_for("p0.jpg moved into the skipped folder",
             lambda: os.path.exists(f"{folder}/skipped/p0.jpg"))

    # A description is typed in the third column.
    road.click(road.row_of("p2.jpg")[2], double=True)
    road.type("Red sky")
    road.keys("Return")
    wait_for("the description in the descriptions file",
             lambda: "Red sky" in open(f"{folder}/descriptions").read()
             if os.path.exists(f"{folder}/descriptions") else False)
    road.shot("described")

    # Three settings of the drawer: the background colour off, the link
    # text to the previous picture, two thumbnails a row.
    road.click(road.find("check box", "Background", within="frame:"))
    wait_for("the background colour off",
             lambda: "checked" not in road.find("check box", "Background")["states"])
    road.click(road.find("text", "Previous links text"), double=True)
    road.type("Before")
    road.keys("Tab")
    road.click(road.find("push button", "Index"))
    road.click(road.find_columns_popup())
    road.click(road.find("list item", "1"))
    wait_for("one thumbnail a row", lambda: road.find_columns_popup().get("value") == "1")
    road.shot("drawer-set")

    # Step 2 of the toolbar makes the pages.
    road.click(road.find("push button", "Make pages", within="tool bar:"))
    wait_for("the pages made", lambda: os.path.exists(f"{folder}/index.html"), 30)
    road.shot("pages-made")
    check_pages(folder, faults)

    # Crop is not among the toolbar's first items: the customizer adds it.
    road.add_to_toolbar("Crop")

    # The window made as wide as the screen shows every item of the toolbar.
    road.widen_to_screen()
    road.find("push button", "Rotate 90°", within="tool bar:")
    check_names_whole(road, faults, "the window as wide as the screen")

    # Crop, drag a rectangle on the picture, crop again; a quarter turn; save.
    road.click(road.row_of("p2.jpg")[1])
    road.toolbar("Crop")
    canvas = road.canvas()
    x, y, w, h = canvas["rect"]
    cx, cy = x + w // 2, y + h // 2
    road.drag((cx - w // 5, cy - w // 8), (cx + w // 5, cy + w // 8))
    road.toolbar("Crop")
    road.toolbar("Rotate 90°")
    road.shot("cropped-turned")
    road.toolbar("Save")
    wait_for("the backup of p2.jpg", lambda: os.path.exists(f"{folder}/originals/p2.jpg"), 20)
    wait_for("the saved picture turned", lambda: (lambda s: s and s[0] < s[1])(
        size_of(f"{folder}/p2.jpg")), 20)
    saved = size_of(f"{folder}/p2.jpg")
    # From 800 x 600, the rectangle dragged (two fifths by a quarter of the
    # canvas's width), turned.
    if not (saved[1] < 800 and saved[0] < 600 and abs(saved[1] / saved[0] - 1.6) < 0.1):
        faults.append(f"the saved picture is {saved[0]}x{saved[1]}: not cropped from 800x600")
    road.shot("saved")


def check_pages(folder, faults):
    with open(f"{folder}/index.html", encoding="latin-1") as f:
        index = f.read()
    body = re.search(r"<BODY[^>]*>", index)
    if not body or "BGCOLOR" in body.group(0).upper():
        faults.append(f"the background colour is still set: {body and body.group(0)}")
    rows = re.findall(r"<TR>(.*?)</TR>", index, re.S)
    if not rows or any(r.count("<TD") != 1 for r in rows):
        faults.append("the index table does not have one thumbnail a row")
    links = list(dict.fromkeys(re.findall(r'HREF="html/([^"]+)\.html"', index)))
    if links[:2] != ["p2", "beach"]:
        faults.append(f"the index pages follow the folder, not the dragged order: {links}")
    with open(f"{folder}/html/beach.html", encoding="latin-1") as f:
        if "Before" not in f.read():
            faults.append("the link to the previous picture is not called Before")
    with open(f"{folder}/descriptions", encoding="utf-8") as f:
        lines = f.read().splitlines()
    if lines != ["", "Red sky", "skipped"]:
        faults.append(f"the descriptions file reads {lines}")


def out_of_order(a, b):
    """Why the control at rectangle b does not follow the one at a in
    reading order (top to bottom, left to right along a row), or None: two
    controls share a row when they overlap from top to bottom by half the
    lower one's height at least."""
    overlap = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
    if overlap * 2 >= min(a[3], b[3]):
        return None if b[0] >= a[0] + a[2] - 2 else "on the same row, not to its right"
    return None if b[1] > a[1] else "above it"


def check_tab_order(road, faults, where):
    """Tab runs through the window from its top-most control as the window
    shows its controls. Answers the round from where the focus is (and is
    again), and the round from the top-most control."""
    round_ = road.tab_round()
    start = min(range(len(round_)), key=lambda i: (round_[i][2][1], round_[i][2][0]))
    from_top = round_[start:] + round_[:start]
    names = " / ".join(f"{role} {name!r}" for role, name, _ in from_top)
    for (ra, na, a), (rb, nb, b) in zip(from_top, from_top[1:]):
        why = out_of_order(a, b)
        if why:
            faults.append(f"{where}: Tab goes from the {ra} {na!r} to the {rb} {nb!r}, {why}: "
                          f"{names}")
    return round_, from_top


class RoadRun:
    """One start of the program with its road, ended whatever happens.

    A failed check (an AssertionError) becomes a fault, words first, with a
    screenshot and whatever on_fault adds; any other error goes on up. Then
    the road, the program (its log printed when something failed), the bus,
    the display and the home all go.
    """

    def __init__(self, display, bus, home, faults, words="", on_fault=None):
        self.display, self.bus, self.home, self.faults = display, bus, home, faults
        self.words, self.on_fault = words, on_fault
        self.program = None
        self.road = None

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        failed = kind is not None and issubclass(kind, AssertionError)
        if failed:
            self.faults.append(f"{self.words}{error}")
            if self.road:
                self.road.shot("fault")
                if self.on_fault:
                    self.on_fault(self.road)
        if self.road:
            self.road.close()
        if self.program:
            self.program.stop()
            if self.faults:
                with open(f"{self.home}/program.log") as f:
                    print(f.read()[-3000:])
        self.bus.close()
        self.display.close()
        shutil.rmtree(self.home, ignore_errors=True)
        return failed


def walk(binary, road_name, shots, faults, python):
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix=f"vg-road-{road_name}-")
    bus = SessionBus(display, f"{home}/run")
    folder = f"{home}/Photos"
    make_pictures(folder, PICTURES)

    def focus_then(road):
        focused = [e for e in road.places() if "focused" in e["states"]]
        faults.append(f"the focus then: {focused}")

    with RoadRun(display, bus, home, faults, f"{road_name} road: ", focus_then) as run:
        run.program = Program(display, binary, home, folder, bus=bus)
        settled(run.program, 3)
        run.road = Road(display, run.program, bus, python, shots, road_name)
        run.road.shot("start")
        (mouse_road if road_name == "mouse" else keyboard_road)(run.road, folder, faults)


def keyboard_road(road, folder, faults):
    # The user starts in the browser window.
    road.activate("DialogPrev")
    road.tab_to("tree", "Pictures of the folder", "the picture list")
    wait_for("the three pictures in the list", lambda: len(road.row_names()) == 3)
    check_names_whole(road, faults, "the window as it opened")

    # Alt+Up twice takes the last row to the top.
    road.keys("End", "alt+Up", "alt+Up")
    wait_for("p2 moved above p0", lambda: road.row_names() == ["p2.jpg", "p0.jpg", "p1.jpg"])
    road.shot("reordered")

    # F2 renames the selected picture.
    road.keys("End", "F2")
    road.type("beach.jpg")
    road.keys("Return")
    wait_for("p1.jpg renamed beach.jpg", lambda: os.path.exists(f"{folder}/beach.jpg")
             and not os.path.exists(f"{folder}/p1.jpg"))

    # Space skips the selected picture.
    road.keys("Up", "space")
    wait_for("p0.jpg moved into the skipped folder",
             lambda: os.path.exists(f"{folder}/skipped/p0.jpg"))

    # Right takes F2 to the description, and the screen reader's focus.
    road.keys("Home", "Right", "Right")
    check_keyboard_cell(road, faults, 2)
    road.keys("F2")
    road.type("Red sky")
    road.keys("Return")
    wait_for("the description in the descriptions file",
             lambda: "Red sky" in open(f"{folder}/descriptions").read()
             if os.path.exists(f"{folder}/descriptions") else False)
    road.shot("described")

    # The drawer, reached with Ctrl+F6: Space on a
    # check box, a field that Tab selects takes the typed text, Space on a
    # page button, Home on a pop-up.
    road.switch_to("FloatSettings")
    # Tab follows the drawer's layout: the reveal bar, the page buttons,
    # then the HTML page row by row, then the settings-set bar.
    round_, from_top = check_tab_order(road, faults, "the drawer's HTML page")
    pages = [name for role, name, _ in from_top[1:9]]
    if pages[:2] != ["HTML", "Index"] or len(pages) != 8:
        faults.append(f"the page buttons do not follow the reveal bar: {pages}")
    # The round known, Tab goes the right number of times at once.
    def well(c):
        return c[1] == "Background" and c[0] != "check box"
    at = road.tab_along(round_, 0, well)
    # Space on the background's colour well opens the colour chooser;
    # Escape closes it, and the keyboard is back on the well in the drawer.
    road.keys("space")
    wait_for("the colour chooser", lambda: road.active_role() not in (None, "FloatSettings"))
    road.shot("colour-chooser")
    road.keys("Escape")
    try:
        wait_for("the drawer active again", lambda: road.active_role() == "FloatSettings", 5)
        wait_for("the keyboard back on the colour well", lambda: (lambda e: e and well(
            (e["role"], e["name"])))(road.focused_entry()), 5)
    except AssertionError as e:
        faults.append(f"after the colour chooser: {e} (active: {road.active_role()})")
        road.switch_to("FloatSettings")
    # Its check box is the control before it; unchecked, it takes the well
    # out of Tab's way.
    road.keys("shift+Tab")
    road.tab_to("check box", "Background")
    road.keys("space")
    wait_for("the background colour off",
             lambda: "checked" not in road.find("check box", "Background")["states"])
    at -= 1
    round_ = [c for c in round_ if not well(c)]
    at = road.tab_along(round_, at, lambda c: c[0] == "text" and c[1] == "Previous links text")
    road.type("Before")
    # The settings changed, the settings-set bar's save button has come into
    # Tab's way too.
    road.tab_to("push button", "Index")
    road.keys("space")
    road.find("label", "Number of columns")
    popup = road.find_columns_popup()
    road.tab_to("combo box", popup["name"], at=popup["rect"])
    road.keys("Home")
    wait_for("one thumbnail a row", lambda: road.find_columns_popup().get("value") == "1")
    road.shot("drawer-set")

    # Back in the browser window, Ctrl+F5 reaches the toolbar's step 2.
    road.switch_to("DialogPrev")
    road.toolbar_key("Make pages")
    wait_for("the pages made", lambda: os.path.exists(f"{folder}/index.html"), 30)
    road.shot("pages-made")
    check_pages(folder, faults)

    # The customizer adds the canvas sheet's item and the crop item after
    # the first one.
    road.toolbar_key("Customize")
    for item in ("Canvas", "Crop"):
        road.tab_to("list", "", "the items to add",
                    at=min(road.find_all("list", within="dialog:"),
                           key=lambda e: e["rect"][0])["rect"])
        road.type(item)
        road.tab_to("push button", "Add →")
        road.keys("space")
        road.find("push button", item, within="tool bar:")
    # Return is Done's, although the focus has gone on from Add.
    road.keys("Return")
    wait_for("the customizer to close", lambda: not road.find_all("push button", "Done"))

    # The canvas sheet crops the first picture to 400 x 250, a quarter turn,
    # and Save.
    road.keys("Escape")
    road.tab_to("tree", "Pictures of the folder", "the picture list")
    road.keys("Home")
    road.toolbar_key("Canvas")
    road.tab_to("text", "Width", "the canvas sheet's width")
    road.type("400")
    road.keys("Tab")
    road.type("250")
    road.tab_to("push button", "OK")
    road.keys("space")
    wait_for("the sheet to close", lambda: not road.find_all("text", "Width"))
    road.maximize()
    check_names_whole(road, faults, "the window maximized")
    road.toolbar_key("Rotate 90°")
    road.toolbar_key("Save")
    wait_for("the saved picture turned", lambda: size_of(f"{folder}/p2.jpg") == (250, 400), 20)
    road.shot("saved")

    # Crop by the keys on beach.jpg (as the pages left it): chosen by the
    # keys it selects the whole picture; Ctrl+Shift+Left and Ctrl+Shift+Up
    # take its right and bottom edges 200 canvas pixels in, Ctrl+Right moves
    # it 50 to the right, Return crops; Save.
    road.tab_to("tree", "Pictures of the folder", "the picture list")
    road.keys("End")
    wait_for("beach.jpg selected", lambda: "selected" in road.row_of("beach.jpg")[1]["states"])
    width, height = size_of(f"{folder}/beach.jpg")
    # The picture as the crop finds it: the pages resized it already, and the
    # backup in originals is the camera's own, of another size.
    before = f"{folder}/../beach-before-crop.jpg"
    shutil.copyfile(f"{folder}/beach.jpg", before)
    road.toolbar_key("Crop")
    for keys, times in (("ctrl+shift+Left", 20), ("ctrl+shift+Up", 20), ("ctrl+Right", 5)):
        road.display.run(["xdotool", "key", "--clearmodifiers", "--repeat", str(times),
                          "--delay", "20", keys])
    road.shot("crop-by-keys")
    road.keys("Return")
    road.toolbar_key("Save")
    wait_for("the backup of beach.jpg", lambda: os.path.exists(f"{folder}/originals/beach.jpg"),
             20)
    cropped = wait_for("beach.jpg cropped", lambda: (lambda s: s if s and s != (width, height)
                                                     else None)(size_of(f"{folder}/beach.jpg")),
                       20)
    road.shot("cropped-by-keys")
    w, h = cropped
    # Both edges came in by the same number of picture pixels.
    if not (w < width and h < height and abs((width - w) - (height - h)) <= 3):
        faults.append(f"the picture cropped by the keys is {w}x{h}, not {width}x{height} less "
                      "as much on each side")
    else:
        # Moved right by a quarter of what the edges came in: that part of
        # the original matches the crop better than its top-left corner.
        def distance(x):
            out = subprocess.run(
                ["compare", "-metric", "RMSE", f"{folder}/beach.jpg",
                 f"{before}[{w}x{h}+{x}+0]", "null:"],
                capture_output=True, text=True).stderr
            return float(out.split()[0]) if out.split() else float("inf")
        moved = round((width - w) / 4)
        if not distance(moved) < distance(0):
            faults.append(f"the selection the keys moved {moved} pixels right was not cropped")


def road_main(walk, tools, arguments=()):
    """The main of a road seen through the screen reader's view: parses
    --program, --screenshots and the road's own arguments (each given as
    add_argument's positional and keyword arguments), skips (77) when a
    tool of tools or the AT-SPI bindings are missing, runs walk(args,
    faults, python) and says its faults; 1 when there were some."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    for names, options in arguments:
        parser.add_argument(*names, **options)
    args = parser.parse_args()
    if missing_tool(tools):
        return 77
    python = screen_reader_python()
    if not python:
        print("no Python with the AT-SPI bindings (python3-pyatspi)")
        return 77
    faults = []
    walk(args, faults, python)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


def main():
    return road_main(
        lambda args, faults, python: walk(args.program, args.road, args.screenshots, faults,
                                          python),
        ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "identify", "compare",
         "dbus-daemon"),
        [(("--road",), {"choices": ("mouse", "keyboard"), "required": True})])


if __name__ == "__main__":
    sys.exit(main())
