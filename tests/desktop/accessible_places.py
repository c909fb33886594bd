#!/usr/bin/python3
"""Prints, as JSON, what a screen reader sees of the running program: for
every shown accessible object its role, name, screen rectangle, states and
the names of the objects it lies in. Run with the system's Python (the one
python3-pyatspi is for) on the program's session bus."""
import json
import sys

import pyatspi

STATES = {"focused": pyatspi.STATE_FOCUSED, "checked": pyatspi.STATE_CHECKED,
          "selected": pyatspi.STATE_SELECTED, "enabled": pyatspi.STATE_ENABLED,
          "editable": pyatspi.STATE_EDITABLE, "pressed": pyatspi.STATE_PRESSED}


def walk(node, path, out):
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING) and path:
            return
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        rect = [box.x, box.y, box.width, box.height]
    except Exception:
        rect, states = None, None
    entry = {"role": node.getRoleName(), "name": node.name or "", "rect": rect,
             "path": path,
             "states": [k for k, v in STATES.items() if states and states.contains(v)]}
    out.append(entry)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, path + [f"{entry['role']}:{entry['name']}"], out)


def main():
    out = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == sys.argv[1]:
            walk(app, [], out)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
