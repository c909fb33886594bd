#!/usr/bin/env python3
"""A first start, as a new user meets it, on a real X display with a window
manager: for each screen (1024 x 700, 1280 x 800, 1920 x 1080) and in each
language, the program starts with no preferences on a folder of a camera's
photos. The browser window must open at least at its designed 912 x 640
(as much as the screen holds) and the preview must show the landscape
photo at least 300 pixels wide (200 on the 1024 x 700 screen), measured
where the screen reader is told the preview and the picture list lie, less
what the drawer covers; beside it no description may be squeezed to an
ellipsis, and once the folder is read no count may be left on the window's
foot, where the progress bar lay. Each start is photographed into the
screenshots folder.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import screen_reader_python  # noqa: E402
from desktop_session import (Display, Program, SessionBus, missing_tool,  # noqa: E402
                             placed, screen_reader_view, screenshot, wait_for)

SCREENS = {(1024, 700): 200, (1280, 800): 300, (1920, 1080): 300}
# The names a screen reader hears, in each language.
LANGUAGES = {
    "en": {"list": "Pictures of the folder", "preview": "Preview of the selected picture"},
    "fr": {"list": "Images du dossier", "preview": "Aperçu de l'image choisie"},
}
# Narrower than this a description cell shows little more than an ellipsis;
# its room for twenty characters is half as wide again.
READABLE_DESCRIPTION = 100


def make_camera_folder(folder):
    """A camera's landscape photo at its own size, an upright one and a
    third, each described in twenty characters."""
    os.makedirs(folder)
    for name, size in (("IMG_0001.JPG", "5640x3172"), ("IMG_0002.JPG", "3172x5640"),
                       ("IMG_0003.JPG", "1024x768")):
        subprocess.run(["convert", "-size", size, "gradient:navy-orange", f"{folder}/{name}"],
                       check=True, capture_output=True)
    with open(f"{folder}/descriptions", "w") as f:
        f.write("Summer in Paris 1998\nThe market at Rennes\nA harbour at sunset\n")


def shown(entry):
    return entry["rect"] and entry["rect"][2] > 0 and entry["rect"][3] > 0


def count_left(shot, seen, others):
    """What is left where the progress bar lies, below the picture list and
    the preview up to the first of the other windows over it (the window's
    own background is one colour there); None when nothing is."""
    lx, ly, lw, lh = seen["list"]["rect"]
    px, _, pw, _ = seen["preview"]["rect"]
    # The bar lies 2 pixels below the list, 13 high, along the window; the
    # part below the list and the preview has nothing else of the window.
    top, right = ly + lh + 4, px + pw
    for x, y, w, h in others:
        if y <= top + 9 and top <= y + h and x > lx:
            right = min(right, x)
    crop = f"{right - lx - 4}x9+{lx + 2}+{top}"
    colours = subprocess.run(["convert", shot, "-crop", crop, "+repage", "-format", "%k", "info:"],
                             capture_output=True, text=True).stdout.strip()
    if colours != "1":
        return f"{colours} colours where the progress bar lay ({crop}): a count is left"
    return None


def start(binary, width, height, language, shots, faults):
    tag = f"{width}x{height}-{language}"
    home = tempfile.mkdtemp(prefix="vg-first-")
    folder = f"{home}/Camera"
    make_camera_folder(folder)
    display = Display(width, height)
    display.env["VIGNORA_LANGUAGE"] = language
    bus = SessionBus(display, f"{home}/run")
    try:
        program = Program(display, binary, home, folder, bus=bus)
        # The browser window, the drawer and the HTML preview.
        windows = placed(program, display, 3)
        names = LANGUAGES[language]

        def panes():
            view = screen_reader_view(program) or []
            found = {}
            for key, role in (("list", "tree"), ("preview", "filler")):
                found[key] = next((e for e in view if e["role"] == role
                                   and e["name"] == names[key] and shown(e)), None)
            cells = [e for e in view if e["role"] == "table cell" and shown(e)
                     and e["path"] and e["path"][-1] == f"tree:{names['list']}"]
            cells.sort(key=lambda e: (e["rect"][1], e["rect"][0]))
            found["descriptions"] = [cells[i + 2] for i in range(0, len(cells) - 2, 3)]
            return found if all(found.values()) and len(cells) >= 9 else None

        seen = wait_for(f"{tag}: the list and the preview", panes, 60)
        screenshot(display, shots, f"desktop-first-start-{tag}")
        others = [frame for _, role, frame in windows if role != "DialogPrev"]
        fault = count_left(f"{shots}/desktop-first-start-{tag}.png", seen, others)
        if fault:
            faults.append(f"{tag}: {fault}")
        browser = next((frame for _, role, frame in windows if role == "DialogPrev"), None)
        drawer = next((frame for _, role, frame in windows if role == "FloatSettings"), None)
        if browser is None:
            faults.append(f"{tag}: no browser window among {windows}")
            return
        least = (min(912, width), min(640, height))
        if browser[2] < least[0] or browser[3] < least[1]:
            faults.append(f"{tag}: the browser window opens at {browser[2]}x{browser[3]}, "
                          f"not at least {least[0]}x{least[1]}")
        x, _, w, _ = seen["preview"]["rect"]
        right = x + w
        if drawer and drawer[0] < right and drawer[0] + drawer[2] > x:
            right = min(right, drawer[0])
        if right - x < SCREENS[(width, height)]:
            faults.append(f"{tag}: the preview shows {right - x} pixels of the photo's width "
                          f"(at {seen['preview']['rect']}, the drawer at {drawer}), not "
                          f"{SCREENS[(width, height)]}")
        for cell in seen["descriptions"]:
            if cell["rect"][2] < READABLE_DESCRIPTION:
                faults.append(f"{tag}: the description \"{cell['name']}\" shows in "
                              f"{cell['rect'][2]} pixels")
        program.stop()
    finally:
        bus.close()
        display.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    args = parser.parse_args()
    if missing_tool(("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "convert",
                     "dbus-daemon")):
        return 77
    if not screen_reader_python():
        print("the AT-SPI bindings (python3-pyatspi) are not installed")
        return 77
    faults = []
    for (width, height) in SCREENS:
        for language in LANGUAGES:
            start(args.program, width, height, language, args.screenshots, faults)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
