#!/usr/bin/env python3
"""The HTML preview's page keeps the keyboard's road open.

The built program starts on a small folder under Xvfb with openbox. A click
into the preview's page gives the page the keyboard, as a user does to
scroll it; the menu shortcuts must still work from there: Ctrl+P hides the
preview, and Ctrl+P in the browser window shows it again.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import Display, Program, make_pictures, missing_tool, settled, wait_for  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    if missing_tool(("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "convert",
                     "dbus-run-session")):
        return 77
    display = Display(1600, 1000)
    home = tempfile.mkdtemp(prefix="vg-preview-keys-")
    folder = f"{home}/Photos"
    make_pictures(folder, {f"p{i}.jpg": "400x300" for i in range(3)})
    faults = []
    program = None
    try:
        program = Program(display, args.program, home, folder)
        settled(program, 3)
        preview = program.window("PreviewHTML")
        if not preview:
            faults.append("no HTML preview at first start")
        else:
            wid, (x, y, w, h) = preview
            # The page fills the window's upper part.
            display.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 3), "click", "1"])
            display.run(["xdotool", "key", "--clearmodifiers", "ctrl+p"])
            try:
                wait_for("Ctrl+P typed in the page to hide the preview",
                         lambda: not program.window("PreviewHTML"), 10)
                browser = program.window("DialogPrev")
                program.key(browser[0], "ctrl+p")
                wait_for("Ctrl+P in the browser window to show the preview again",
                         lambda: program.window("PreviewHTML"), 10)
            except AssertionError as e:
                faults.append(str(e))
    finally:
        if program:
            program.stop()
        display.close()
        shutil.rmtree(home, ignore_errors=True)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
