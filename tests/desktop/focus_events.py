#!/usr/bin/python3
"""Listens, as a screen reader does, to the focus events of every program on
the accessibility bus, and prints each as a line of JSON as it comes: the
focused object's role, name and screen rectangle and the objects it lies in.
Its first line, {"listening": true}, says that the listener is registered.
Run with the system's Python (the one python3-pyatspi is for) on the
program's session bus, until it is ended."""
import json
import sys

import pyatspi


def path_of(node):
    path = []
    try:
        parent = node.parent
        while parent is not None and len(path) < 20:
            path.insert(0, f"{parent.getRoleName()}:{parent.name or ''}")
            parent = parent.parent
    except Exception:
        pass
    return path


def heard(event):
    # A screen reader speaks what gained the focus: "focus:" and the focused
    # state set (Qt sends both; a reader takes either).
    if event.type.startswith("object:state-changed:focused") and not event.detail1:
        return
    node = event.source
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        rect = [box.x, box.y, box.width, box.height]
    except Exception:
        rect = None
    try:
        entry = {"event": event.type, "role": node.getRoleName(), "name": node.name or "",
                 "rect": rect, "path": path_of(node)}
    except Exception:
        return  # the object went before it could be read
    sys.stdout.write(json.dumps(entry) + "\n")
    sys.stdout.flush()


def main():
    pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed:focused")
    sys.stdout.write(json.dumps({"listening": True}) + "\n")
    sys.stdout.flush()
    pyatspi.Registry.start()


if __name__ == "__main__":
    main()
