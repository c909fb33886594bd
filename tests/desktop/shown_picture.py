#!/usr/bin/env python3
"""The picture the browser window shows, on a real X display with a window
manager: the row shown is dragged to the end of the list, then moved to the
Trash with Backspace, then another folder is opened from the Edit menu
(Ctrl+1 and the folder chooser). After each step the picture list's
selection, the preview's caption (what the screen reader hears of it) and
the folder tree must all name the same picture, the one the program's image
list holds current, and the files on disk must be where the step left them.
Screenshots of each step go to the screenshots folder.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import Road, RoadRun, screen_reader_python  # noqa: E402
from desktop_session import (Display, Program, SessionBus, make_pictures, missing_tool,  # noqa: E402
                             settled, wait_for)

PHOTOS = {"p0.jpg": "900x600", "p1.jpg": "600x900", "p2.jpg": "800x600", "p3.jpg": "700x500"}
OTHER = {"q0.jpg": "640x480", "q1.jpg": "480x640"}
PREVIEW = "Preview of the selected picture"


def selected_name(road):
    rows = [r for r in road.list_rows() if "selected" in r[1]["states"]]
    return rows[0][1]["name"] if len(rows) == 1 else None


def caption(road):
    """What the preview says of the picture it shows: its caption, the name
    and the place "(k/n)"."""
    preview = road.find_all("filler", PREVIEW)
    return preview[0].get("description", "") if preview else ""


def shows(road, name, place, count):
    """The list selects name, and the preview shows it at its place."""
    return (selected_name(road) == name
            and caption(road).startswith(f"{name} ({place}/{count})"))


def tree_selection(road):
    cells = [e for e in road.places() if e["role"] in ("table cell", "tree item", "list item")
             and "selected" in e["states"] and e["path"] and e["path"][-1] == "tree:Folders"]
    return cells[0]["name"] if cells else None


def road_of_the_shown_picture(road, home, photos, other, faults):
    wait_for("the four pictures in the list", lambda: len(road.row_names()) == 4)
    try:
        wait_for("the tree on the folder opened at start",
                 lambda: tree_selection(road) == "Photos", 10)
    except AssertionError as e:
        faults.append(f"{e}: the tree selects {tree_selection(road)!r}")
    road.click(road.row_of("p1.jpg")[1])
    wait_for("p1.jpg shown", lambda: shows(road, "p1.jpg", 2, 4))
    road.shot("p1-shown")

    # The shown row dragged below the last one: it stays the one shown.
    rows = road.list_rows()
    dragged, last = rows[1][1], rows[3][1]
    road.drag((dragged["rect"][0] + 20, dragged["rect"][1] + dragged["rect"][3] // 2),
              (last["rect"][0] + 20, last["rect"][1] + last["rect"][3] - 2))
    wait_for("p1 dragged to the end",
             lambda: road.row_names() == ["p0.jpg", "p2.jpg", "p3.jpg", "p1.jpg"])
    try:
        wait_for("p1.jpg still shown, now fourth", lambda: shows(road, "p1.jpg", 4, 4), 10)
    except AssertionError as e:
        faults.append(f"after the drag: {e}: selected {selected_name(road)!r}, "
                      f"caption {caption(road)!r}")
    road.shot("dragged")

    # Backspace moves the shown picture to the Trash: the one before it is
    # shown, since it was the last.
    road.keys("BackSpace")
    trash = f"{home}/.local/share/Trash/files/p1.jpg"
    wait_for("p1.jpg in the Trash", lambda: os.path.exists(trash)
             and not os.path.exists(f"{photos}/p1.jpg"))
    wait_for("the list without p1", lambda: road.row_names() == ["p0.jpg", "p2.jpg", "p3.jpg"])
    try:
        wait_for("p3.jpg shown", lambda: shows(road, "p3.jpg", 3, 3), 10)
    except AssertionError as e:
        faults.append(f"after the Trash: {e}: selected {selected_name(road)!r}, "
                      f"caption {caption(road)!r}")
    road.shot("trashed")

    # Another folder from the Edit menu: its first picture is shown, and the
    # folder tree shows where the folder lies.
    road.keys("ctrl+1")
    chooser = road.find("text", None, within="dialog:")
    road.click(chooser)
    road.keys("ctrl+a", "BackSpace")
    # Ending with "/", the path names the folder whose entries the chooser's
    # completion lists: none, so that no list comes up over the field.
    road.type(other + "/")
    road.shot("chooser")
    road.keys("Return")
    # The drag and the Trash changed the document: the program asks first.
    road.click(road.find("push button", "No", within="dialog:"))
    wait_for("the other folder listed", lambda: road.row_names() == ["q0.jpg", "q1.jpg"])
    try:
        wait_for("q0.jpg shown", lambda: shows(road, "q0.jpg", 1, 2), 10)
    except AssertionError as e:
        faults.append(f"after opening another folder: {e}: selected {selected_name(road)!r}, "
                      f"caption {caption(road)!r}")
    try:
        wait_for("the tree on the folder", lambda: tree_selection(road) == "Other", 10)
    except AssertionError as e:
        faults.append(f"{e}: the tree selects {tree_selection(road)!r}")
    road.shot("other-folder")
    for name in ("p0.jpg", "p2.jpg", "p3.jpg"):
        if not os.path.exists(f"{photos}/{name}"):
            faults.append(f"{name} left the first folder")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    if missing_tool(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "convert", "import"]):
        return 77
    python = screen_reader_python()
    if not python:
        print("the AT-SPI bindings for Python (python3-pyatspi) are not installed")
        return 77
    faults = []
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-shown-")
    bus = SessionBus(display, f"{home}/run")
    photos, other = f"{home}/Photos", f"{home}/Other"
    make_pictures(photos, PHOTOS)
    make_pictures(other, OTHER)
    with RoadRun(display, bus, home, faults) as run:
        run.program = Program(display, args.program, home, photos, bus=bus)
        settled(run.program, 3)
        run.road = Road(display, run.program, bus, python, args.screenshots, "shown")
        run.road.activate("DialogPrev")
        road_of_the_shown_picture(run.road, home, photos, other, faults)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
