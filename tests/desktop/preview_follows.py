#!/usr/bin/env python3
"""The browser window's preview and the drawer follow the pictures on disk,
on a real X display with a window manager. Make pages (which resizes the
pictures to 512 pixels by default) rewrites the shown picture: the preview's
caption, as the screen reader hears the label under the picture, must give
the new file's size and pixels at once, without another row being chosen.
A crop of the shown picture then saved must be made from the file as make
pages left it. Backspace moves a picture to the Trash: the drawer's folder
bar must count one picture less. Screenshots of each step go to the
screenshots folder.
"""
import argparse
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import Road, RoadRun, screen_reader_python, size_of  # noqa: E402
from desktop_session import (Display, Program, SessionBus, make_pictures, missing_tool,  # noqa: E402
                             settled, wait_for)

PHOTOS = {"p0.jpg": "1600x1200", "p1.jpg": "1200x1600", "p2.jpg": "1400x1000",
          "p3.jpg": "1000x700"}


def format_size(size):
    """A file's size as the program writes it, for the sizes of these files."""
    if size < 1024:
        return f"{size} b"
    if size < 1048576:
        return f"{int(size / 1024 + 0.5)} K"
    return f"{int(size / 1048576 + 0.5)} Mb"


def caption(road):
    """The label under the preview's picture, as the screen reader reads it."""
    labels = [e["name"] for e in road.find_all("label", re.compile(r".*\(\d+/\d+\) \["))]
    return labels[0] if len(labels) == 1 else None


def folder_bar(road):
    """What the drawer's folder bar says: "Folder : name (count)"."""
    found = [e["name"] for e in road.places() if e["name"].startswith("Folder : ")
             and Road.shown(e)]
    return found[0] if found else None


def road_of_the_rewritten_picture(road, home, photos, faults):
    wait_for("the four pictures in the list", lambda: len(road.row_names()) == 4)
    road.click(road.row_of("p0.jpg")[1])
    before = f"p0.jpg (1/4) [1600 x 1200 pixels - {format_size(os.path.getsize(f'{photos}/p0.jpg'))} ]"
    try:
        wait_for("the caption of p0.jpg", lambda: (caption(road) or "").startswith(before), 10)
    except AssertionError as e:
        faults.append(f"{e}: the caption reads {caption(road)!r}, not {before!r}")
    try:
        wait_for("the drawer's count", lambda: folder_bar(road) == "Folder : Photos (4)", 10)
    except AssertionError as e:
        faults.append(f"{e}: the drawer's bar reads {folder_bar(road)!r}")
    road.shot("p0-shown")

    # Make pages resizes the pictures: the one shown is 512 pixels wide now.
    road.click(road.find("push button", "Make pages", within="tool bar:"))
    wait_for("the pages made", lambda: os.path.exists(f"{photos}/index.html"), 60)
    wait_for("p0.jpg resized", lambda: size_of(f"{photos}/p0.jpg") == (512, 384), 20)
    after = f"p0.jpg (1/4) [512 x 384 pixels - {format_size(os.path.getsize(f'{photos}/p0.jpg'))} ]"
    try:
        wait_for("the caption of the new p0.jpg",
                 lambda: (caption(road) or "").startswith(after), 10)
    except AssertionError as e:
        faults.append(f"after make pages: {e}: the caption reads {caption(road)!r}, "
                      f"not {after!r}")
    road.shot("pages-made")

    # Crop comes into the toolbar through the customizer; a rectangle over
    # the picture's middle, cropped and saved, is cut from the 512 pixels.
    road.add_to_toolbar("Crop")
    # As wide as the screen, the window shows every item of the toolbar,
    # Save among them.
    road.widen_to_screen()
    road.find("push button", "Rotate 90°", within="tool bar:")
    road.toolbar("Crop")
    x, y, w, h = road.canvas()["rect"]
    cx, cy = x + w // 2, y + h // 2
    road.drag((cx - 120, cy - 80), (cx + 120, cy + 80))
    road.toolbar("Crop")
    road.shot("cropped")
    road.toolbar("Save")
    wait_for("the cropped p0.jpg saved", lambda: (lambda s: s and s != (512, 384))(
        size_of(f"{photos}/p0.jpg")), 20)
    saved = size_of(f"{photos}/p0.jpg")
    # The 512 pixels fit the wide window's preview at their own size: the
    # 240 x 160 pixels dragged are as many of the picture's (the picture as
    # it was, 1600 pixels wide, would give more than that).
    if not (abs(saved[0] - 240) <= 4 and abs(saved[1] - 160) <= 4):
        faults.append(f"the cropped picture is {saved[0]}x{saved[1]}, not the 240 x 160 "
                      "pixels dragged over the 512 x 384 make pages left")
    road.shot("saved")

    # The Trash: the drawer counts what the folder holds.
    road.click(road.row_of("p1.jpg")[1])
    road.keys("BackSpace")
    wait_for("p1.jpg in the Trash",
             lambda: os.path.exists(f"{home}/.local/share/Trash/files/p1.jpg"), 20)
    wait_for("the list without p1", lambda: road.row_names() == ["p0.jpg", "p2.jpg", "p3.jpg"])
    try:
        wait_for("the drawer's count after the Trash",
                 lambda: folder_bar(road) == "Folder : Photos (3)", 10)
    except AssertionError as e:
        faults.append(f"{e}: the drawer's bar reads {folder_bar(road)!r}")
    road.shot("trashed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    if missing_tool(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "convert", "import",
                     "identify"]):
        return 77
    python = screen_reader_python()
    if not python:
        print("the AT-SPI bindings for Python (python3-pyatspi) are not installed")
        return 77
    faults = []
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-follows-")
    bus = SessionBus(display, f"{home}/run")
    photos = f"{home}/Photos"
    make_pictures(photos, PHOTOS)
    with RoadRun(display, bus, home, faults) as run:
        run.program = Program(display, args.program, home, photos, bus=bus)
        settled(run.program, 2)
        run.road = Road(display, run.program, bus, python, args.screenshots, "follows")
        run.road.activate("DialogPrev")
        road_of_the_rewritten_picture(run.road, home, photos, faults)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
