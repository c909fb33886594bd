#!/usr/bin/env python3
"""Make pages on six hundred pictures while the user goes on working, on a
real X display with a window manager. At one moment of the run the user
moves a picture to the Trash (Backspace in the picture list), unchecks the
next (Space) and renames the one before (Up, F2, a new name, Return), and
another program renames the first picture. Each moment has a run of its own
on a fresh folder, and is told by what an outside observer sees: the pass
over the pictures (the backups of the pictures edited already in the
originals folder), the picture pages (the first one in the html folder)
and the index pages (the first one in the folder). The edits come before
the observer sees the phase done, or the test says it could not tell.

Once the run has ended, the gallery is checked as a visitor finds it
(tests/support/gallery_links.py, Python's HTML parser): no page leads to a
file that is not there, no page or thumbnail is left behind, and every
picture of the folder is in it. Every picture that left is named once in
the run's one alert (as the screen reader reads it) for what became of it,
or, renamed in the picture list, published whole under its new name;
"Make all completed" is posted once, and only for a gallery without fault;
the bytes of every picture the folder held are whole somewhere (the folder,
its originals and skipped folders, the Trash). A screenshot of each run's
end goes to the screenshots folder.
"""
import argparse
import glob
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from desktop_road import Road, RoadRun, screen_reader_python  # noqa: E402
from desktop_session import (Display, Program, SessionBus, missing_tool, settled,  # noqa: E402
                             wait_for)
import gallery_links  # noqa: E402

# Enough pictures that each phase of the run lasts many times as long as the
# hand's four edits, also on a busy machine; larger than make pages' 512
# pixels, so that it resizes them and backs each one up first.
COLUMNS, ROWS = 25, 24
COUNT = COLUMNS * ROWS
SIZE = "640x480"
PER_INDEX_PAGE = 20  # the program's default
TYPED_NAME = "renamed.jpg"
MOVED_NAME = "moved-away.jpg"

# What a notice is called by the program (the log's last column).
THUMBNAILS_MADE = "Thumbs created"
RESIZED = "All images resized"
COMPLETED = "Make all completed"


def picture_name(i):
    return f"p{i:03d}.jpg"


def make_folder(folder):
    """COUNT pictures of their own: tiles of one plasma, each blown up to
    SIZE (four ImageMagick processes at a time)."""
    os.makedirs(folder)
    subprocess.run(["convert", "-size", f"{COLUMNS * 64}x{ROWS * 48}", "plasma:fractal", "-seed",
                    "7", "-crop", "64x48", "+repage", os.path.join(folder, "p%03d.png")],
                   check=True, capture_output=True)
    tiles = sorted(glob.glob(os.path.join(folder, "p*.png")))
    subprocess.run(["xargs", "-0", "-P", "4", "-n", str(len(tiles) // 4 + 1), "mogrify",
                    "-sample", f"{SIZE}!", "-quality", "85", "-format", "jpg"],
                   input="\0".join(tiles).encode(), check=True, capture_output=True)
    for tile in tiles:
        os.remove(tile)
    names = sorted(os.listdir(folder))
    if names != [picture_name(i) for i in range(COUNT)]:
        raise AssertionError(f"ImageMagick made {len(names)} pictures, not {COUNT}")


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def sums_under(*folders):
    return {sha256(os.path.join(root, name)) for folder in folders
            for root, _, names in os.walk(folder) for name in names}


class Run:
    """What an outside observer sees of one run: the folder, the notices
    the desktop is asked to show, the alerts the program's log names."""

    def __init__(self, home, photos, notes, log):
        self.home, self.photos, self.notes, self.log = home, photos, notes, log
        self.trash = f"{home}/.local/share/Trash/files"

    def path(self, *parts):
        return os.path.join(self.photos, *parts)

    def notices(self):
        if not os.path.exists(self.notes):
            return []
        with open(self.notes, encoding="utf-8") as f:
            return [line.rstrip("\n").split("\t")[-1] for line in f if line.strip()]

    def alerts(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return [line.split("Vignora: alert: ", 1)[1].strip() for line in f
                    if "Vignora: alert: " in line]

    def ended(self):
        return COMPLETED in self.notices() or any("(MKALHT)" in a for a in self.alerts())

    def backups(self):
        try:
            return len(os.listdir(self.path("originals")))
        except FileNotFoundError:
            return 0

    def index_pages(self):
        return len(glob.glob(self.path("index*.html")))

    def progress(self):
        """How far the run has come, in the files it wrote."""
        pages = glob.glob(self.path("html", "*.html"))
        slides = [p for p in pages if os.path.basename(p).startswith("Slideshow")]
        return (f"{self.backups()} backups, {len(pages) - len(slides)} picture pages, "
                f"{len(slides)} slideshow pages, {self.index_pages()} index pages")


class Moment:
    """A phase of the run: begun is true once the observer sees the phase
    under way, over once it sees the phase done. The hand's edits take the
    row start and its neighbours; the other program renames the first
    picture, which the run has come to already."""

    def __init__(self, name, start, begun, over):
        self.name, self.start, self.begun, self.over = name, start, begun, over


MOMENTS = {
    # Pictures the pass has resized already.
    "pass": Moment(
        "the pass over the pictures", 6,
        lambda r: all(os.path.exists(r.path("originals", picture_name(i)))
                      for i in (0, 5, 6, 7)),
        lambda r: RESIZED in r.notices() or THUMBNAILS_MADE in r.notices()
        or os.path.exists(r.path("html", "p000.html"))),
    # Pictures whose pages are still to come, and their neighbours'.
    "pages": Moment(
        "the picture pages", COUNT - 6,
        lambda r: os.path.exists(r.path("html", "p000.html")),
        lambda r: os.path.exists(r.path("html", "Slideshow000.html"))),
    # Pictures of the last index page.
    "index": Moment(
        "the index pages", COUNT - 6,
        lambda r: os.path.exists(r.path("index.html")),
        lambda r: r.index_pages() >= -(-(COUNT - 4) // PER_INDEX_PAGE) or r.ended()),
}


def edits(road, run, start):
    """The four edits, as fast as a hand and a script can make them: the
    other program's rename first, then the keys in one stream. Answers
    what each did, read from the disk: {how: name of the picture}."""
    moved = picture_name(0)
    os.rename(run.path(moved), run.path(MOVED_NAME))
    # Whichever row Backspace leaves selected, the disk says which picture
    # each key moved.
    road.display.run(["xdotool", "key", "--clearmodifiers", "--delay", "15", "BackSpace", "space",
                      "Up", "F2"])
    road.display.run(["xdotool", "type", "--delay", "10", TYPED_NAME])
    road.display.run(["xdotool", "key", "--clearmodifiers", "Return"])

    def done():
        trashed = os.listdir(run.trash) if os.path.isdir(run.trash) else []
        skipped = [n for n in os.listdir(run.path("skipped")) if n.endswith(".jpg")] \
            if os.path.isdir(run.path("skipped")) else []
        renamed = [picture_name(i) for i in range(start - 3, start + 3)
                   if not os.path.exists(run.path(picture_name(i)))
                   and picture_name(i) not in trashed + skipped]
        if (len(trashed), len(skipped), len(renamed)) == (1, 1, 1) and os.path.exists(
                run.path(TYPED_NAME)):
            return {"trash": trashed[0], "uncheck": skipped[0], "rename": renamed[0],
                    "moved": moved}
        return None
    return wait_for("the Trash, the uncheck and the rename done", done, 20)


def select_row(road, row):
    """Home or End, and Down or Up to the row."""
    near_end = row > COUNT // 2
    road.keys("End" if near_end else "Home")
    road.display.run(["xdotool", "key", "--clearmodifiers", "--repeat",
                      str(COUNT - 1 - row if near_end else row), "--delay", "30",
                      "Up" if near_end else "Down"])
    wait_for(f"the row of {picture_name(row)} selected", lambda: any(
        "selected" in r[1]["states"] and r[1]["name"] == picture_name(row)
        for r in road.list_rows()))


def at_most(what, condition, timeout):
    """What condition answers once it answers something within timeout
    seconds, or None."""
    try:
        return wait_for(what, condition, timeout)
    except AssertionError:
        return None


def alert_text(road):
    """The text of the alert the program shows, as the screen reader reads
    its labels."""
    labels = [e["name"] for e in road.places() if e["role"] == "label" and Road.shown(e)
              and any(p.startswith(("dialog:", "alert:")) for p in e["path"])]
    return "\n".join(labels) if labels else None


def check_named(run, left, alert, faults, published, tag):
    """Every picture that left is named once in the alert for what became
    of it; the one the program renamed may instead be published whole under
    its new name."""
    words = {"trash": ["moved to the Trash"], "uncheck": ["unchecked, moved to the skipped folder"],
             "rename": [f'renamed "{TYPED_NAME}"'],
             "moved": ["renamed", "no longer in the folder"]}
    for how, name in left.items():
        path = run.path(name)
        said = [w for w in words[how] if f"{path}: {w}" in (alert or "")]
        times = (alert or "").count(f"{path}:")
        if how == "rename" and not said and published:
            continue
        if not said:
            faults.append(f"{tag}{name} ({how}) is not named in the alert for what became of it"
                          + (f": {alert!r}" if alert else " (no alert)"))
        elif times != 1:
            faults.append(f"{tag}{name} ({how}) is named {times} times in the alert")


def one_run(binary, moment_key, pictures, before, shots, python, fake, faults):
    moment = MOMENTS[moment_key]
    home = tempfile.mkdtemp(prefix=f"vg-pages-{moment_key}-")
    photos = f"{home}/Photos"
    shutil.copytree(pictures, photos)
    display = Display(1600, 1000)
    bus = SessionBus(display, f"{home}/run")
    notes = f"{home}/notices.log"
    desktop = subprocess.Popen([fake, notes], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(display.env, DBUS_SESSION_BUS_ADDRESS=bus.address))
    run = Run(home, photos, notes, f"{home}/program.log")
    tag = f"{moment.name}: "
    try:
        with RoadRun(display, bus, home, faults, tag) as session:
            # The program posts its notices to the desktop's service once it
            # is there.
            wait_for("the desktop's notification service", lambda: subprocess.run(
                ["dbus-send", f"--bus={bus.address}", "--print-reply",
                 "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.GetNameOwner", "string:org.freedesktop.Notifications"],
                capture_output=True).returncode == 0)
            session.program = Program(display, binary, home, photos, bus=bus)
            settled(session.program, 2)
            session.road = road = Road(display, session.program, bus, python, shots,
                                       f"pages-{moment_key}")
            road.activate("DialogPrev")
            wait_for("the folder read", lambda: "Folder read" in run.notices(), 60)
            road.tab_to("tree", "Pictures of the folder", "the picture list")
            select_row(road, moment.start)

            # Make pages, from the Edit menu's key: the picture list keeps
            # the keyboard.
            alerts_before = len(run.alerts())
            road.keys("ctrl+2")
            wait_for(f"{moment.name} under way", lambda: moment.begun(run) or run.ended(), 60)
            if moment.over(run):
                raise AssertionError(f"the run was past {moment.name} when it was seen: "
                                     f"{run.backups()} backups, notices {run.notices()}, "
                                     f"{run.index_pages()} index pages")
            seen = run.progress()
            left = edits(road, run, moment.start)
            done = run.progress()
            print(f"{moment.name}: seen at {seen}, the edits done at {done}", flush=True)
            if moment.over(run):
                raise AssertionError(f"the edits came after {moment.name} (seen at {seen}, done "
                                     f"at {done}): {left}")

            # The run has ended once it has posted its notice or raised its
            # alert; the other, when it comes, follows at once.
            wait_for("the run's end", run.ended, 120)
            alert = at_most("the run's alert", lambda: alert_text(road), 15)
            road.shot("end")
            if alert:
                road.keys("Return")
            completed = at_most(f'"{COMPLETED}"', lambda: run.notices().count(COMPLETED), 15)
            if completed != 1:
                faults.append(f'{tag}"{COMPLETED}" posted {completed or 0} times')
            alerts = run.alerts()[alerts_before:]
            if len(alerts) > 1:
                faults.append(f"{tag}{len(alerts)} alerts, not one: {alerts}")

            check_gallery(run, left, alert, completed, faults, tag)
            found = sums_under(photos, run.trash)
            lost = [n for n, s in before.items() if s not in found]
            if lost:
                faults.append(f"{tag}whole nowhere: {', '.join(sorted(lost))}")
    finally:
        desktop.terminate()
        desktop.wait(10)


def check_gallery(run, left, alert, completed, faults, tag):
    """The gallery as a visitor finds it, and the alert's word for each
    picture that left."""
    named_renamed = f'{run.path(left["rename"])}: renamed' in (alert or "")
    may_lack = {MOVED_NAME} | ({TYPED_NAME} if named_renamed else set())
    found = gallery_links.check(run.photos, None, may_lack)
    published = not named_renamed and not any(TYPED_NAME in f for f in found)
    check_named(run, left, alert, faults, published, tag)
    faults += [f"{tag}{f}" for f in found]
    if found and completed:
        faults.append(f'{tag}"{COMPLETED}" was posted for a gallery with {len(found)} faults')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--notifications", required=True,
                        help="the suite's stand-in for the desktop's notification service")
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--moments", default=",".join(MOMENTS))
    args = parser.parse_args()
    if missing_tool(["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "convert", "mogrify",
                     "xargs", "import", "dbus-daemon", "dbus-send"]):
        return 77
    python = screen_reader_python()
    if not python:
        print("the AT-SPI bindings for Python (python3-pyatspi) are not installed")
        return 77
    faults = []
    pictures = tempfile.mkdtemp(prefix="vg-pages-")
    try:
        make_folder(f"{pictures}/Photos")
        before = {name: sha256(f"{pictures}/Photos/{name}")
                  for name in os.listdir(f"{pictures}/Photos")}
        for key in args.moments.split(","):
            one_run(args.program, key, f"{pictures}/Photos", before, args.screenshots, python,
                    args.notifications, faults)
    finally:
        shutil.rmtree(pictures, ignore_errors=True)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
