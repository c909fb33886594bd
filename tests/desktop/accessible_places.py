#!/usr/bin/python3
"""Prints, as JSON, what a screen reader sees of the running program: for
every shown accessible object its role, name, screen rectangle, states and
the names of the objects it lies in. Run with the system's Python (the one
python3-pyatspi is for) on the program's session bus; it answers one line
of JSON for each line read on its input, until its input ends: for the
line "focus", only the focused objects of the active window."""
import json
import sys

import pyatspi

STATES = {"focused": pyatspi.STATE_FOCUSED, "checked": pyatspi.STATE_CHECKED,
          "selected": pyatspi.STATE_SELECTED, "enabled": pyatspi.STATE_ENABLED,
          "editable": pyatspi.STATE_EDITABLE, "pressed": pyatspi.STATE_PRESSED}


def walk(node, path, out, focus=False, ancestors=()):
    """focus: only the focused objects of the active window, and quickly
    (no rectangle, role or name is asked of the others; the path of a
    focused one is made from the nodes it lies in)."""
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING) and (path or ancestors):
            return
        if focus and len(ancestors) == 1 and not states.contains(pyatspi.STATE_ACTIVE):
            return
        rect = None
        if not focus or states.contains(pyatspi.STATE_FOCUSED):
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            rect = [box.x, box.y, box.width, box.height]
    except Exception:
        rect, states = None, None
    if focus:
        if states and states.contains(pyatspi.STATE_FOCUSED):
            out.append(entry_of(node, rect, states,
                                [f"{a.getRoleName()}:{a.name or ''}" for a in ancestors]))
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, path, out, focus, ancestors + (node,))
        return
    entry = entry_of(node, rect, states, path)
    out.append(entry)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, path + [f"{entry['role']}:{entry['name']}"], out, focus)


def entry_of(node, rect, states, path):
    entry = {"role": node.getRoleName(), "name": node.name or "", "rect": rect,
             "path": path,
             "states": [k for k, v in STATES.items() if states and states.contains(v)]}
    if entry["role"] == "combo box":
        entry["value"] = shown_row(node)
    # A canvas with a name says what it shows in its description (the
    # browser window's preview, its caption).
    if entry["role"] == "filler" and entry["name"]:
        try:
            entry["description"] = node.description or ""
        except Exception:
            entry["description"] = ""
    return entry


def shown_row(node):
    """A pop-up's shown row, which a reader says after the pop-up's name."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        pass
    try:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            for j in range(child.childCount):
                row = child.getChildAtIndex(j)
                if row.getState().contains(pyatspi.STATE_SELECTED):
                    return row.name or ""
    except Exception:
        pass
    return ""


def places(name, focus):
    out = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            walk(app, [], out, focus)
    return out


def main():
    for line in sys.stdin:
        try:
            answer = places(sys.argv[1], line.strip() == "focus")
        except Exception:  # the program went away, or is busy
            answer = []
        sys.stdout.write(json.dumps(answer) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
