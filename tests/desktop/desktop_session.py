#!/usr/bin/env python3
"""Vignora on a real X display with a window manager, as a user meets it.

For each screen size asked for, the built program starts on a small folder
under Xvfb with openbox, first with no preferences and then with window
places stored on a larger screen. Every window it shows must lie whole on
the screen, frame and title bar included; the menu shortcuts must work
from the settings drawer and Ctrl+L must hide and show the drawer; Ctrl+,
must bring the preferences window up on the browser window, and Ctrl+D
the viewer over the whole screen. Then a session on a 1920 x 1080 screen
with the browser window maximized: the drawer must lie on the screen over
the window's edge, the window's panes making room for it; after that
session the program starts on a 1024 x 700 screen, where every window must
again lie whole. What is seen is read with the X tools a user's desktop has
(xwininfo, xprop, xdotool) and photographed into the screenshots folder.
"""
import argparse
import json
import os
import plistlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PREFERENCES = "Vignora preferences 4.0.plist"


def wait_for(what, condition, timeout=20.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


class Display:
    """An X server of its own with openbox on it."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        read, write = os.pipe()
        # Neither server keeps the test's output open: one left behind by a
        # failed start would hold the test until its time is up.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        self.wm = None
        self.home = tempfile.mkdtemp(prefix="vg-openbox-")
        try:
            with os.fdopen(read) as f:
                self.name = ":" + f.readline().strip()
            if self.name == ":":
                raise AssertionError(f"the X server ended ({self.server.wait()}) before it "
                                     "named its display")
            self.env = dict(os.environ, DISPLAY=self.name)
            # Its log and state in a home of its own: the user's is shared by
            # every test running beside this one.
            self.wm = subprocess.Popen(
                ["openbox", "--sm-disable"],
                env=dict(self.env, HOME=self.home, XDG_CONFIG_HOME=f"{self.home}/.config",
                         XDG_CACHE_HOME=f"{self.home}/.cache"),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("the window manager", self.managed)
        except BaseException:
            self.close()
            raise

    def managed(self):
        """True once the window manager runs the screen; a window manager or
        a server that ended fails at once, with what openbox said."""
        for what, process in (("the X server", self.server), ("openbox", self.wm)):
            if process.poll() is not None:
                raise AssertionError(f"{what} ended ({process.returncode}) before the window "
                                     f"manager ran the screen; openbox said: {self.wm_said()}")
        return "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])

    def wm_said(self):
        try:
            with open(f"{self.home}/.cache/openbox/openbox.log") as f:
                return f.read().strip() or "nothing"
        except OSError:
            return "nothing"

    def run(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def close(self):
        for p in (self.wm, self.server):
            if p is None:
                continue
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class SessionBus:
    """A session bus of its own, shared by the program and the screen reader's
    view of it (a program under dbus-run-session has a bus nobody else sees)."""

    def __init__(self, display, runtime):
        # The screen reader's own bus, which this one starts, keeps its
        # socket in the runtime folder: one of its own for each test.
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        read, write = os.pipe()
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=dict(display.env, XDG_RUNTIME_DIR=runtime))
        os.close(write)
        with os.fdopen(read) as f:
            self.address = f.readline().strip()

    def close(self):
        self.daemon.terminate()
        try:
            self.daemon.wait(5)
        except subprocess.TimeoutExpired:
            self.daemon.kill()


class Program:
    """The program on a session bus of its own; on bus (a SessionBus) with
    the screen reader's view always on; or, with inherit_bus, on the
    caller's session bus as it stands. With folder None it starts as from
    the desktop's menu, on no folder."""

    def __init__(self, display, binary, home, folder, bus=None, inherit_bus=False):
        self.display = display
        env = dict(display.env, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
                   XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
                   XDG_RUNTIME_DIR=f"{home}/run", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        env.pop("QT_SCALE_FACTOR", None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        opened = [folder] if folder else []
        command = ["dbus-run-session", "--", binary, *opened]
        if bus:
            # Qt speaks to screen readers only when asked to.
            env.update(DBUS_SESSION_BUS_ADDRESS=bus.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            command = [binary, *opened]
        elif inherit_bus:
            command = [binary, *opened]
        self.env = env
        self.binary = binary
        self.log = open(f"{home}/program.log", "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def windows(self):
        """The program's mapped top-level windows: id, role, frame rectangle.
        The role is the window's class name ("DialogPrev", "FloatSettings")."""
        out = self.display.run(["xdotool", "search", "--onlyvisible", "--class", "vignora"])
        shown = []
        for wid in out.split():
            info = self.display.run(["xwininfo", "-id", wid])
            if "IsViewable" not in info:
                continue
            numbers = {k: int(v) for k, v in re.findall(
                r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info)}
            if numbers.get("Width", 0) <= 1:
                continue
            role = re.search(r'"(.*)"', self.display.run(["xprop", "-id", wid,
                                                          "WM_WINDOW_ROLE"]))
            extents = re.findall(r"-?\d+", self.display.run(
                ["xprop", "-id", wid, "_NET_FRAME_EXTENTS"]).partition("=")[2])
            left, right, top, bottom = (list(map(int, extents)) + [0, 0, 0, 0])[:4]
            x, y = numbers["Absolute upper-left X"], numbers["Absolute upper-left Y"]
            frame = (x - left, y - top, numbers["Width"] + left + right,
                     numbers["Height"] + top + bottom)
            shown.append((wid, role.group(1) if role else "?", frame))
        return shown

    def window(self, role):
        for wid, name, frame in self.windows():
            if name == role:
                return wid, frame
        return None

    def key(self, wid, keys):
        self.display.run(["xdotool", "windowactivate", "--sync", wid])
        self.display.run(["xdotool", "key", "--clearmodifiers", keys])

    def quit(self):
        """Quits the program as the desktop's log-out does (SIGTERM to the
        program alone, so that it writes its preferences while its bus still
        runs), waits for it to end, then stops the rest."""
        name = os.path.basename(self.binary)
        pids = subprocess.run(["pgrep", "-g", str(self.process.pid), "-x", name],
                              capture_output=True, text=True).stdout.split()
        for pid in pids:
            try:
                os.kill(int(pid), signal.SIGTERM)
            except ProcessLookupError:
                pass

        def alive():
            # Started straight, the program is our child, a zombie until
            # reaped; under dbus-run-session, that one reaps it.
            if self.process.poll() is not None:
                return False
            return any(os.path.exists(f"/proc/{pid}") and int(pid) != self.process.pid
                       for pid in pids)
        try:
            wait_for("the program to quit", lambda: not alive(), 30)
        finally:
            self.stop()

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(15)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(self.process.pid, signal.SIGKILL)
        self.log.close()


def intersects(a, b):
    (ax, ay, aw, ah), (bx, by, bw, bh) = a, b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def preferences_on_browser(program, tag, shots):
    """Ctrl+, in the browser window brings the preferences window up centred
    on it, whole on the screen and off the drawer; Escape closes it. Answers
    the faults."""
    browser = program.window("DialogPrev")
    if not browser:
        return [f"{tag}: no browser window for the preferences"]
    program.key(browser[0], "ctrl+comma")
    try:
        prefs = wait_for("the preferences window", lambda: program.window("WindowPrefs"), 10)
    except AssertionError as e:
        screenshot(program.display, shots, f"desktop-{tag}-no-preferences")
        active = program.display.run(["xdotool", "getactivewindow"]).strip()
        return [f"{tag}: {e}; the windows: {program.windows()}, the active one {active}"]
    # Found as soon as it is mapped, the window may not be framed yet: its
    # place counts once the window manager is done with it.
    shown = {role: (wid, frame) for wid, role, frame in settled(program, len(program.windows()))}
    prefs, browser = shown.get("WindowPrefs", prefs), shown.get("DialogPrev", browser)
    faults = [f"{tag} preferences: {f}" for f in off_screen(program.display, [
        (prefs[0], "WindowPrefs", prefs[1])])]
    (bx, by, bw, bh), (px, py, pw, ph) = browser[1], prefs[1]
    # The window manager may nudge a window by a few pixels of its own.
    if abs((bx + bw / 2) - (px + pw / 2)) > 8 or abs((by + bh / 2) - (py + ph / 2)) > 8:
        faults.append(f"{tag}: the preferences at {prefs[1]} are not centred on the browser "
                      f"window at {browser[1]}")
    drawer = program.window("FloatSettings")
    if drawer and intersects(drawer[1], prefs[1]):
        faults.append(f"{tag}: the preferences at {prefs[1]} lie over the drawer at {drawer[1]}")
    screenshot(program.display, shots, f"desktop-{tag}-preferences")
    program.key(prefs[0], "Escape")
    try:
        wait_for("the preferences to close", lambda: not program.window("WindowPrefs"), 10)
    except AssertionError as e:
        faults.append(f"{tag}: {e}")
    return faults


def viewer_covers(program, tag, shots):
    """Ctrl+D in the browser window shows the viewer over the whole screen,
    on top; Escape closes it. Answers the faults."""
    display = program.display
    browser = program.window("DialogPrev")
    if not browser:
        return [f"{tag}: no browser window among {program.windows()}"]
    program.key(browser[0], "ctrl+d")
    try:
        # Shown, then given the whole screen by the window manager.
        viewer = wait_for("the viewer to cover the screen",
                          lambda: (lambda v: v and v[1] == (0, 0, display.width, display.height)
                                   and v)(program.window("DialogFullPreview")), 10)
        screenshot(display, shots, f"desktop-{tag}-viewer")
        program.key(viewer[0], "Escape")
        wait_for("the viewer to close", lambda: not program.window("DialogFullPreview"), 10)
    except AssertionError as e:
        return [f"{tag}: {e}; the viewer: {program.window('DialogFullPreview')}"]
    return []


def maximize(program, wid, frame):
    """Double-clicks the window's title bar, as a user maximizes a window
    under openbox; answers whether the window manager says it is maximized."""
    x, y, w, _ = frame
    program.display.run(["xdotool", "mousemove", str(x + w // 2), str(y + 8),
                         "click", "--repeat", "2", "--delay", "60", "1"])
    state = lambda: program.display.run(["xprop", "-id", wid, "_NET_WM_STATE"])
    try:
        wait_for("the window to be maximized", lambda: "MAXIMIZED_HORZ" in state(), 10)
        return True
    except AssertionError:
        return False


PLACES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "accessible_places.py")


def screen_reader_view(program):
    """Every object the screen reader sees of the running program (role,
    name, screen rectangle, the objects it lies in), or None when the AT-SPI
    bindings are not installed."""
    for python in (sys.executable, "/usr/bin/python3"):
        if python and os.path.exists(python) and subprocess.run(
                [python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            reader = subprocess.run([python, PLACES, "Vignora"], input="\n", env=program.env,
                                    capture_output=True, text=True, timeout=60)
            try:
                return json.loads(reader.stdout.splitlines()[0])
            except (IndexError, ValueError):
                return []
    return None


def covered_by(program, drawer):
    """What the drawer hides of the browser window: each part of it (a
    control, its menu bar, its toolbar) whose rectangle, as the screen reader
    reads it, meets the drawer's frame."""
    view = wait_for("the screen reader's view of the browser window",
                    lambda: screen_reader_view(program), 30)
    if view is None:
        return None
    title = next((e["name"] for e in view if len(e["path"]) == 1 and e["role"] == "frame"
                  and e["name"].startswith("Untitled")), None)
    hidden = []
    for e in view:
        inside = len(e["path"]) >= 2 and e["path"][1] == f"frame:{title}"
        rect = e["rect"]
        if inside and rect and rect[2] > 0 and rect[3] > 0 and intersects(rect, drawer):
            hidden.append(f'{e["role"]} "{e["name"]}" at {rect}')
    return hidden


def maximized_then_small(binary, shots, faults):
    """A session maximized on 1920 x 1080 with the drawer and the HTML
    preview shown; then a start on 1024 x 700."""
    home = tempfile.mkdtemp(prefix="vg-desktop-")
    folder = f"{home}/Photos"
    make_pictures(folder, {"p0.jpg": "1200x800", "p1.jpg": "800x1200", "p2.jpg": "1024x768"})
    try:
        display = Display(1920, 1080)
        bus = SessionBus(display, f"{home}/run")
        try:
            program = Program(display, binary, home, folder, bus=bus)
            placed(program, display, 3)
            browser = program.window("DialogPrev")
            if not browser or not maximize(program, *browser):
                faults.append(f"1920x1080: the browser window {browser} was not maximized")
            windows = placed(program, display, 3)
            screenshot(display, shots, "desktop-1920x1080-maximized")
            faults += [f"maximized: {f}" for f in off_screen(display, windows)]
            browser, drawer = program.window("DialogPrev"), program.window("FloatSettings")
            if not browser or not drawer:
                faults.append(f"maximized: the browser window and the drawer not both shown: "
                              f"{windows}")
            else:
                (bx, _, bw, _), (dx, _, dw, _) = browser[1], drawer[1]
                if not bx < dx < bx + bw:
                    faults.append(f"maximized: the drawer at {drawer[1]} is not over the "
                                  f"browser window's edge at {browser[1]}")
                hidden = covered_by(program, drawer[1])
                if hidden:
                    faults.append(f"maximized: the drawer at {drawer[1]} covers "
                                  + "; ".join(hidden))
            faults += preferences_on_browser(program, "1920x1080-maximized", shots)
            faults += viewer_covers(program, "1920x1080-maximized", shots)
            program.quit()
        finally:
            bus.close()
            display.close()
        display = Display(1024, 700)
        try:
            program = Program(display, binary, home, folder)
            windows = placed(program, display, 3)
            screenshot(display, shots, "desktop-1024x700-after-1920x1080-maximized")
            faults += [f"1024x700 after a maximized 1920x1080: {f}"
                       for f in off_screen(display, windows)]
            program.stop()
        finally:
            display.close()
    finally:
        shutil.rmtree(home, ignore_errors=True)


def screenshot(display, shots, name):
    os.makedirs(shots, exist_ok=True)
    subprocess.run(["import", "-window", "root", f"{shots}/{name}.png"], env=display.env,
                   capture_output=True)


def toggles(program, typed_in, keys, toggled):
    """Types keys twice in the window typed_in: the window toggled must hide,
    then show again. Answers the fault, or None."""
    for shown in (False, True):
        where = program.window(typed_in)
        if not where:
            return f"{keys}: no {typed_in} window to type in"
        program.key(where[0], keys)
        try:
            wait_for(f"{keys} in {typed_in} to {'show' if shown else 'hide'} {toggled}",
                     lambda: bool(program.window(toggled)) == shown, 5)
        except AssertionError as e:
            return str(e)
    return None


def off_screen(display, windows):
    faults = []
    for wid, title, (x, y, w, h) in windows:
        if x < 0 or y < 0 or x + w > display.width or y + h > display.height:
            faults.append(f'"{title}" ({wid}) at {x},{y} {w}x{h} on a '
                          f"{display.width}x{display.height} screen")
    return faults


def settled(program, least):
    """The windows once at least `least` are shown and none moved for a moment."""
    last = None
    stable_since = None
    end = time.monotonic() + 30
    while time.monotonic() < end:
        now = sorted(program.windows())
        if len(now) >= least and now == last:
            if stable_since and time.monotonic() - stable_since > 1.0:
                return now
            stable_since = stable_since or time.monotonic()
        else:
            stable_since = None
        last = now
        time.sleep(0.2)
    raise AssertionError(f"the program's windows did not settle: {last}")


def placed(program, display, least):
    """The windows once settled and whole on the screen, or as they are after
    10 s. A program still starting on a busy machine may hold a window where
    it first appeared for a moment, before it knows the window manager's
    frame and keeps the window on the screen."""
    end = time.monotonic() + 10
    windows = settled(program, least)
    while off_screen(display, windows) and time.monotonic() < end:
        time.sleep(0.5)
        windows = settled(program, least)
    return windows


def missing_tool(tools):
    """The first of tools that is not installed, said on the way out (the
    caller skips with 77), or None."""
    for tool in tools:
        if not shutil.which(tool):
            print(f"{tool} is not installed")
            return tool
    return None


def make_pictures(folder, pictures):
    """Makes folder with a picture of each name at its size ("WxH")."""
    os.makedirs(folder)
    for i, (name, size) in enumerate(pictures.items()):
        subprocess.run(["convert", "-size", size, "plasma:fractal", "-seed", str(i),
                        f"{folder}/{name}"], check=True, capture_output=True)


def session(binary, width, height, shots, faults):
    display = Display(width, height)
    home = tempfile.mkdtemp(prefix="vg-desktop-")
    folder = f"{home}/Photos"
    make_pictures(folder, {"p0.jpg": "1200x800", "p1.jpg": "800x1200", "p2.jpg": "1024x768"})
    tag = f"{width}x{height}"
    try:
        # First start: the windows at their default places.
        program = Program(display, binary, home, folder)
        windows = placed(program, display, 3)
        screenshot(display, shots, f"desktop-{tag}-first-start")
        faults += [f"first start: {f}" for f in off_screen(display, windows)]

        # The one menu bar serves the drawer too: Ctrl+P from the drawer
        # hides the HTML preview, and again shows it; Ctrl+L in the browser
        # window does the same with the drawer.
        if not program.window("FloatSettings") or not program.window("PreviewHTML"):
            faults.append(f"{tag}: the drawer and the HTML preview are not both shown: {windows}")
        else:
            for typed_in, keys, toggled in (("FloatSettings", "ctrl+p", "PreviewHTML"),
                                            ("DialogPrev", "ctrl+l", "FloatSettings")):
                fault = toggles(program, typed_in, keys, toggled)
                if fault:
                    faults.append(f"{tag}: {fault}")

        faults += preferences_on_browser(program, tag, shots)

        faults += viewer_covers(program, tag, shots)
        program.stop()

        # Places stored on a larger screen, or written by hand.
        prefs_path = f"{home}/.config/{PREFERENCES}"
        prefs = {}
        if os.path.exists(prefs_path):
            with open(prefs_path, "rb") as f:
                prefs = plistlib.load(f)
        prefs.update({"DialogPrevLeft": width + 600, "DialogPrevTop": height + 400,
                      "DialogPrevWidth": width + 500, "DialogPrevHeight": height + 300,
                      "PreviewHTMLLeft": width + 900, "PreviewHTMLTop": height + 700,
                      "PreviewHTMLWidth": width, "PreviewHTMLHeight": height,
                      "ShowPreviewWindow": True, "ShowSettingsWindow": True})
        os.makedirs(os.path.dirname(prefs_path), exist_ok=True)
        with open(prefs_path, "wb") as f:
            plistlib.dump(prefs, f)
        program = Program(display, binary, home, folder)
        windows = placed(program, display, 3)
        screenshot(display, shots, f"desktop-{tag}-stored-places")
        faults += [f"stored places: {f}" for f in off_screen(display, windows)]
        program.stop()
    finally:
        display.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("--screens", default="1280x800,1600x1000")
    parser.add_argument("--no-maximized", action="store_true",
                        help="leave out the maximized session and the smaller screen after it")
    args = parser.parse_args()
    if missing_tool(("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import",
                     "dbus-run-session")):
        return 77
    faults = []
    for screen in args.screens.split(","):
        width, height = map(int, screen.split("x"))
        session(args.program, width, height, args.screenshots, faults)
    if not args.no_maximized:
        maximized_then_small(args.program, args.screenshots, faults)
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
