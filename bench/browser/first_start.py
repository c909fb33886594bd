#!/usr/bin/env python3
"""The first start of the program on a big folder, as a person sees it.

For each count of photographs, each build named starts as a new user would
start it (a home of its own, no preferences, so the HTML preview window is
shown) on a folder of that many photographs, under Xvfb with openbox. The
run ends when the program is idle: its processes (the program and the
helpers it starts, the page renderer among them) have used no processor for
two seconds. It gives the time until the last moment they did, the
processor time they took, and the resident memory of the program at its
peak and of all its processes at the end.

The photographs are a few real JPEGs (ImageMagick's plasma, blurred and
grained like a photograph, 3072 x 2048, made once in the work folder) and
hard links of them, each with its line of the folder's descriptions file.

Builds are run one round at a time, in turn (A B A B ...), each round
starting with the next build, so that the load of a shared machine falls
on all alike; the end gives per build and count the best and the median of
the rounds and the ratio of the last count to the first.

    bench/browser/first_start.py [--counts 1000,10000] [--rounds 3]
        [--dir DIR] LABEL=BIN [LABEL=BIN...]

BIN is a build's bin/vignora. Example, main against this branch:
    bench/browser/first_start.py main=../main-build/bin/vignora \\
        new=build/bin/vignora
A benchmark, never run by ctest.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
PAGE = os.sysconf("SC_PAGE_SIZE")
QUIET = 2.0      # seconds with no processor time that make the program idle
LONGEST = 300.0  # a run that is never idle is stopped


def make_photos(folder, kinds=4):
    """A few real photographs, made once."""
    os.makedirs(folder, exist_ok=True)
    names = []
    for k in range(kinds):
        name = os.path.join(folder, f"photo{k}.jpg")
        if not os.path.exists(name):
            subprocess.run(["convert", "-seed", str(k + 1), "-size", "1536x1024",
                            "plasma:fractal", "-blur", "0x1", "-attenuate", "0.3",
                            "+noise", "Gaussian", "-resize", "3072x2048!",
                            "-quality", "90", "jpg:" + name + ".part"], check=True)
            os.rename(name + ".part", name)
        names.append(name)
    return names


def make_folder(work, photos, count):
    folder = os.path.join(work, f"Photos{count}")
    if os.path.isdir(folder):
        return folder
    part = folder + ".part"
    shutil.rmtree(part, ignore_errors=True)
    os.makedirs(part)
    with open(os.path.join(part, "descriptions"), "w") as lines:
        for k in range(count):
            os.link(photos[k % len(photos)], os.path.join(part, f"p{k:05d}.jpg"))
            lines.write(f"Photo number {k}\n")
    os.rename(part, folder)
    return folder


class Display:
    """An X server of its own with openbox on it."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.env = dict(os.environ, DISPLAY=":" + f.readline().strip())
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 20
        while time.monotonic() < end:
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                 env=self.env, capture_output=True, text=True).stdout
            if "window id" in out:
                break
            time.sleep(0.1)

    def close(self):
        for p in (self.wm, self.server):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


def stat_of(pid):
    """(parent, processor seconds, resident bytes) of a process, or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return int(fields[1]), (int(fields[11]) + int(fields[12])) / TICK, int(fields[21]) * PAGE


def tree(root):
    """Processor seconds and resident bytes of root and its descendants."""
    stats = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            s = stat_of(int(name))
            if s:
                stats[int(name)] = s
    members, grew = {root}, True
    while grew:
        grew = False
        for pid, (parent, _, _) in stats.items():
            if parent in members and pid not in members:
                members.add(pid)
                grew = True
    cpu = sum(stats[p][1] for p in members if p in stats)
    rss = sum(stats[p][2] for p in members if p in stats)
    return cpu, rss


def peak_resident(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


def one_start(binary, folder, display):
    home = tempfile.mkdtemp(prefix="vg-first-start-")
    env = dict(display.env, HOME=home, XDG_CONFIG_HOME=f"{home}/.config",
               XDG_DATA_HOME=f"{home}/.local/share", XDG_CACHE_HOME=f"{home}/.cache",
               XDG_STATE_HOME=f"{home}/.local/state", XDG_RUNTIME_DIR=f"{home}/run",
               QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    read, write = os.pipe()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                           pass_fds=(write,), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=env)
    os.close(write)
    with os.fdopen(read) as f:
        env["DBUS_SESSION_BUS_ADDRESS"] = f.readline().strip()
    log = open(os.path.join(home, "program.log"), "w")
    start = time.monotonic()
    program = subprocess.Popen([binary, folder], env=env, stdout=log, stderr=log)
    last_cpu, last_growth, peak, rss, cpu = 0.0, start, 0, 0, 0.0
    try:
        while True:
            time.sleep(0.1)
            now = time.monotonic()
            if program.poll() is not None:
                raise RuntimeError(f"{binary} ended with {program.returncode}; see {log.name}")
            cpu, rss = tree(program.pid)
            peak = max(peak, peak_resident(program.pid))
            if cpu > last_cpu:
                last_cpu, last_growth = cpu, now
            elif now - last_growth >= QUIET or now - start > LONGEST:
                break
    finally:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        bus.terminate()
        bus.wait()
        log.close()
        shutil.rmtree(home, ignore_errors=True)
    return {"idle": last_growth - start, "cpu": cpu, "peak": peak, "rss": rss}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--counts", default="1000,10000")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--dir", default=os.path.join(tempfile.gettempdir(), "vg-first-start"))
    parser.add_argument("builds", nargs="+", metavar="LABEL=BIN")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    counts = [int(c) for c in args.counts.split(",")]
    photos = make_photos(os.path.join(args.dir, "sources"))
    folders = {c: make_folder(args.dir, photos, c) for c in counts}
    results = {}
    display = Display()
    try:
        for r in range(args.rounds):
            turn = builds[r % len(builds):] + builds[:r % len(builds)]
            for count in counts:
                for label, binary in turn:
                    m = one_start(os.path.abspath(binary), folders[count], display)
                    results.setdefault((label, count), []).append(m)
                    print(f"round {r + 1} {label:>8} {count:6d} photos: idle after {m['idle']:6.2f} s, "
                          f"processor {m['cpu']:6.2f} s, program's peak {m['peak'] / 2**20:5.0f} MB, "
                          f"all processes at the end {m['rss'] / 2**20:5.0f} MB", flush=True)
    finally:
        display.close()
    for label, _ in builds:
        line = []
        for count in counts:
            runs = results.get((label, count), [])
            idle = [m["idle"] for m in runs]
            line.append(f"{count} photos: best {min(idle):.2f} s, median {statistics.median(idle):.2f} s, "
                        f"peak {max(m['peak'] for m in runs) / 2**20:.0f} MB")
        first = statistics.median(m["idle"] for m in results[(label, counts[0])])
        last = statistics.median(m["idle"] for m in results[(label, counts[-1])])
        print(f"{label}: " + "; ".join(line) + f"; {counts[-1]} / {counts[0]} = {last / first:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
