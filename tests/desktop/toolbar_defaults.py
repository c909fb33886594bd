#!/usr/bin/env python3
"""The toolbar's defaults put back over an open folder, on a real X display
with a window manager: View > Customize Toolbar, Defaults, Done. The items
must then show the folder as it is (Make pages enabled; Cancel, Save and
Restore disabled, nothing being edited), and a click on Save must leave
every file of the folder as it was (sha256sum before and after) and make no
originals folder. The toolbar is read where the program tells a screen
reader it is (AT-SPI) and photographed into the screenshots folder.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_road import Road, RoadRun, road_main  # noqa: E402
from desktop_session import Display, Program, SessionBus, wait_for  # noqa: E402


def digests(folder):
    """sha256sum's line for every file under folder, by name."""
    files = sorted(os.path.relpath(os.path.join(root, name), folder)
                   for root, _, names in os.walk(folder) for name in names)
    return subprocess.run(["sha256sum", *files], cwd=folder, capture_output=True,
                          text=True, check=True).stdout.splitlines()


def item_enabled(road, name):
    """Whether the toolbar's item shows enabled; None when it does not show."""
    for role in ("push button", "toggle button"):
        for e in road.find_all(role, name, within="tool bar:"):
            return "enabled" in e["states"]
    return None


def walk(binary, shots, faults, python):
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-toolbar-")
    bus = SessionBus(display, f"{home}/run")
    folder = f"{home}/Photos"
    os.makedirs(folder)
    # A camera's JPEGs at quality 90, which a save would write again at 50.
    for i, name in enumerate(("p0.jpg", "p1.jpg", "p2.jpg")):
        subprocess.run(["convert", "-size", "900x600", "plasma:fractal", "-seed", str(i),
                        "-quality", "90", f"{folder}/{name}"], check=True, capture_output=True)
    with RoadRun(display, bus, home, faults, "toolbar defaults: ") as run:
        run.program = program = Program(display, binary, home, folder, bus=bus)
        wait_for("the browser window", lambda: program.window("DialogPrev"), 30)
        run.road = road = Road(display, program, bus, python, shots, "toolbar")
        wait_for("the three pictures in the list", lambda: len(road.row_names()) == 3, 30)
        # As wide as the screen, the window shows the items that follow
        # the picture.
        road.widen_to_screen()
        road.find("push button", "Restore", within="tool bar:")
        road.click(road.row_of("p0.jpg")[1])
        wait_for("Make pages enabled", lambda: item_enabled(road, "Make pages"))
        before = digests(folder)
        road.shot("folder-open")

        road.toolbar("Customize")
        road.click(road.find("push button", "Defaults", within="dialog:"))
        road.click(road.find("push button", "Done", within="dialog:"))
        wait_for("the customizer to close", lambda: not road.find_all("push button", "Done"))
        road.shot("defaults")
        shown = {name: item_enabled(road, name)
                 for name in ("Make pages", "View pages", "Cancel", "Save", "Restore", "Slideshow")}
        expected = {"Make pages": True, "View pages": False, "Cancel": False, "Save": False,
                    "Restore": False, "Slideshow": True}
        if shown != expected:
            faults.append(f"after Defaults the toolbar shows {shown}, not {expected}")

        # A click on Save, then one on Slideshow: the viewer that opens says
        # the click on Save was handled before it (the clicks come in order).
        road.toolbar("Save")
        road.toolbar("Slideshow")
        viewer = wait_for("the viewer", lambda: program.window("DialogFullPreview"), 20)
        program.key(viewer[0], "Escape")
        wait_for("the viewer to close", lambda: not program.window("DialogFullPreview"), 20)
        after = digests(folder)
        if after != before:
            faults.append("Save with nothing edited changed the folder:\n  "
                          + "\n  ".join(sorted(set(before) ^ set(after))))
        if os.path.exists(f"{folder}/originals"):
            faults.append(f"Save with nothing edited made {folder}/originals: "
                          f"{os.listdir(f'{folder}/originals')}")


def main():
    return road_main(
        lambda args, faults, python: walk(args.program, args.screenshots, faults, python),
        ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import", "convert", "sha256sum",
         "dbus-daemon"))


if __name__ == "__main__":
    sys.exit(main())
