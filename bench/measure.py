#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up, memory, idle load and response of the game in a real window, beside TuxMath
(and GCompris, when it is installed), as a person at the screen would see them.

Starts its own Xvfb (1280x800, the screen read straight from Xvfb's frame buffer file) and
its own PulseAudio with a null sink, then runs, interleaved, round after round:
  - numbers, TuxMath (and GCompris) to their menus: the time to the first picture (the first
    frame on screen that is not one flat colour), to the menu drawn (the first frame from
    which the screen stays the menu it shows at rest), and to the screen settling; resident
    memory and threads at the menu; idle CPU of the program and of the sound server over the
    idle window; the CPU time spent up to the settled menu; and clicks: the pointer rests at
    least 5 s on the spot before each one, and the time from the press to the first change on
    screen outside what moves by itself is taken (median and p90). The game's clicks are taps
    on its four menu game buttons, press and release sent together as a quick tap or an X
    click sends them (also the time to the game's first picture), and the same held until the
    screen answers; TuxMath's are its menu's mouse clicks, both ways, and its arrow keys. For
    numbers, the game's --bench lines split each click into press -> read, read -> presented
    (in how many passes, and the presenting pass's work) and presented -> on screen;
  - numbers in the puzzle: the same idle figures.
Then, once: the pop scene with balloons (its CPU share over 4 minutes, and over the last
minute, with the X server's and the screen's changes per second); the pop scene's frame work
times (p50, p99) at 1280x800 and 1920x1080 on SDL's software renderer; and a tour through
all four games, again and again (30 minutes), with the window's resident memory sampled
throughout: the curve, the high-water mark, and per scene the level and the peak of its
first visit against the later visits'.
Prints one JSON object (medians over the rounds, the ratios numbers / TuxMath, the targets
and the raw runs) on standard output and a short table on standard error.

    bench/measure.py                  # 6 rounds, 10 s idle windows, 4 min pop, 30 min tour
    bench/measure.py --quick          # 1 round, 3 s idle, 4 clicks, short pop and tour (CI)
    bench/measure.py --game build/release/game/numbers --json out.json

    bench/measure.py --tour-only --tour-seconds 3600   # the long tour alone

Needs the packages of NUMBERS_MEASURE_PACKAGES in scripts/deps.sh (installed as root, else
named). GCompris is measured when gcompris-qt is installed, in a home where it has been
started once (its first-start dialog done). Exits 1 when the game crashes or cannot start,
and when any figure could not be taken (naming each): a figure is true or the run fails.
A peer that will not quit when asked is killed and noted ("did not quit"); that is no
failure of the run.
"""
import argparse
import ctypes
import json
import mmap
import select
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TICK = os.sysconf("SC_CLK_TCK")
W, H = 1280, 800
BAND = 20  # rows per band: the screen is compared band by band

TARGETS = {  # the figures the game is held to, at the menu
    "rss_mib": 37,
    "first_frame_s": 0.15,
    "ready_s": 0.40,
    "startup_cpu_s": 0.05,
    "idle_cpu_pct": 0.05,
    "sound_server_idle_cpu_pct": 0.5,
    "threads": 8,
    "click_to_screen_ms": 8,  # a tap on a menu game button (press and release together)
    "click_to_scene_ms": 50,  # the same tap to the game's first picture
}

# The game's menu game buttons at 1280x800 (puzzle, counting, shelf, pop), and the keys used.
MENU_BUTTONS = [(190, 487), (490, 487), (790, 487), (1090, 487)]
XK_ESCAPE, XK_UP, XK_DOWN = 0xff1b, 0xff52, 0xff54

# Every figure a run must take, per program; one missing fails the run (named).
REQUIRED = {
    "numbers": ["first_frame_s", "ready_s", "settled_s", "rss_mib", "threads", "startup_cpu_s", "idle_cpu_pct",
                "sound_server_idle_cpu_pct", "click_to_screen_ms", "click_to_screen_p90_ms", "click_to_scene_ms",
                "held_to_screen_ms", "click_press_to_read_ms", "click_read_to_presented_ms"],
    "numbers_puzzle": ["rss_mib", "idle_cpu_pct"],
    "tuxmath": ["first_frame_s", "rss_mib", "threads", "startup_cpu_s", "idle_cpu_pct", "click_to_screen_ms",
                "held_to_screen_ms", "key_to_screen_ms"],
    "gcompris": ["first_frame_s", "rss_mib", "threads", "startup_cpu_s", "idle_cpu_pct"],
}


class Crash(Exception):
    pass


def now():
    return time.monotonic()  # CLOCK_MONOTONIC, the clock of the game's --bench lines


def quantile(values, q):
    """Nearest rank, as the game's own bench log takes it."""
    if not values:
        return None
    s = sorted(values)
    rank = max(1, -(-int(q * len(s) * 1000) // 1000))
    return s[min(len(s), rank) - 1]


# ---- the display and the sound server ----

class Display:
    """Xvfb with its screen in a file: a change on screen is a change of that file."""

    def __init__(self, workdir, w=W, h=H):
        self.w, self.h = w, h
        self.fbdir = tempfile.mkdtemp(prefix="fb-", dir=workdir)
        # Xvfb picks a free display number itself and writes it here once it takes clients:
        # no race with other X servers starting on the machine.
        ready_r, ready_w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ready_w), "-screen", "0", f"{w}x{h}x24", "-fbdir", self.fbdir, "-nolisten",
             "tcp", "-br", "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(ready_w,))
        os.close(ready_w)
        self.file = self.map = self.view = self.x = None
        try:
            self.number = read_display_number(ready_r, 20)
            self.name = f":{self.number}"
            self._open()
        except BaseException:
            self.close()
            raise
        finally:
            os.close(ready_r)

    def _open(self):
        w, h = self.w, self.h
        path = os.path.join(self.fbdir, "Xvfb_screen0")
        deadline = now() + 10
        # The file is there before Xvfb has written its header: mapped then, the header reads
        # as zeros and every band as the file's first bytes, so nothing on screen is ever
        # seen. Only a header that names this screen, with the whole frame behind it, counts.
        while True:
            if now() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Xvfb did not start (or never wrote its frame buffer)")
            if xwd_layout(path, w, h):
                break
            time.sleep(0.05)
        header, colours, self.bpl = xwd_layout(path, w, h)
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        self.pixels = header + colours * 12
        self.view = memoryview(self.map)
        self.bands_at = [(self.pixels + y * self.bpl, self.pixels + min(h, y + BAND) * self.bpl)
                         for y in range(0, h, BAND)]
        # A grid of single pixels every 20, to tell a picture from a flat colour (and a
        # mostly white one, GCompris's empty favourites page, from a blank window).
        self.samples = [self.pixels + y * self.bpl + x * 4 for y in range(10, h, 20) for x in range(10, w, 20)]
        self.x = XInput(self.name)
        self.rest_pointer()
        time.sleep(0.2)
        self.blank = self.bands()

    def rest_pointer(self):
        self.x.move(self.w - 1, self.h - 1)

    def bands(self):
        """One checksum per band of BAND rows: which parts of the screen changed."""
        return [zlib.crc32(self.view[a:b]) for a, b in self.bands_at]

    def picture(self):
        """True when the screen holds more than two colours: a blank window on the root (or a
        window filled with one colour) is not yet a picture."""
        seen = set()
        for off in self.samples:
            seen.add(bytes(self.view[off:off + 3]))
            if len(seen) > 2:
                return True
        return False

    def wait_blank(self, timeout=5):
        """Waits for the screen to be still with no program on it, and takes that as the blank
        screen (the pointer, which clicks move, is drawn into it too)."""
        deadline = now() + timeout
        b, since = self.bands(), now()
        while now() < deadline and now() - since < 0.3:
            time.sleep(0.02)
            b2 = self.bands()
            if b2 != b:
                b, since = b2, now()
        self.blank = b

    def close(self):
        if self.x:
            self.x.close()
        if self.view is not None:
            self.view.release()
        if self.map is not None:
            self.map.close()
        if self.file:
            self.file.close()
        stop(self.proc)
        shutil.rmtree(self.fbdir, ignore_errors=True)

    def pid(self):
        return self.proc.pid


def read_display_number(fd, timeout):
    """The display number Xvfb writes to its -displayfd pipe once it is ready."""
    text, deadline = b"", now() + timeout
    while not text.endswith(b"\n"):
        left = deadline - now()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise RuntimeError("Xvfb did not start")
        chunk = os.read(fd, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        text += chunk
    return int(text)


def xwd_layout(path, w, h):
    """(header size, colour map entries, bytes per line) of an XWD frame buffer file once it is
    complete for a w x h screen of 32-bit pixels; None before."""
    try:
        with open(path, "rb") as f:
            head = f.read(100)
            size = os.fstat(f.fileno()).st_size
    except OSError:
        return None
    if len(head) < 100:
        return None
    field = [int.from_bytes(head[i:i + 4], "big") for i in range(0, 100, 4)]
    header, version, width, height, bpl, bits, colours = field[0], field[1], field[4], field[5], field[12], \
        field[11], field[19]
    if version != 7 or width != w or height != h or bits != 32 or bpl < 4 * w or header < 100:
        return None
    if size < header + colours * 12 + bpl * h:
        return None
    return header, colours, bpl


class XInput:
    """Pointer moves and clicks through XTest, with no process started per event."""

    def __init__(self, name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open the X display " + name)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def tap(self):
        """Press and release sent together, as a quick tap (or a mouse click) reaches a window."""
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)

    def key(self, keysym):
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


class SoundServer:
    """A private PulseAudio with a null sink, as on a machine with no sound card."""

    def __init__(self, workdir):
        self.proc = None
        self.runtime = os.path.join(workdir, "pulse-runtime")
        os.makedirs(self.runtime)
        if not shutil.which("pulseaudio"):
            return
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime)
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-L", "module-null-sink", "-L", "module-native-protocol-unix", "-L", "module-suspend-on-idle",
             "-L", "module-always-sink"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = os.path.join(self.runtime, "pulse", "native")
        deadline = now() + 10
        while not os.path.exists(self.socket):
            if now() > deadline or self.proc.poll() is not None:
                self.proc = None
                return
            time.sleep(0.05)

    def env(self, sdl1=False):
        """The sound server for a program: SDL 2 names PulseAudio's driver "pulseaudio", SDL 1.2
        (TuxMath's) "pulse"."""
        if not self.proc:
            return {"SDL_AUDIODRIVER": "dummy"}
        return {"SDL_AUDIODRIVER": "pulse" if sdl1 else "pulseaudio", "PULSE_SERVER": "unix:" + self.socket,
                "XDG_RUNTIME_DIR": self.runtime}

    def pid(self):
        return self.proc.pid if self.proc else None

    def close(self):
        if self.proc:
            stop(self.proc)


def stop(proc, timeout=5):
    """Ends a program this script started (SIGTERM, then SIGKILL) and returns its status
    (-SIGKILL when it had to be killed)."""
    if proc is None:
        return None
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return proc.returncode


# ---- what /proc tells ----

def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime of every thread


def thread_cpu_ns(pid):
    """CPU time of each living thread in nanoseconds (schedstat), by thread id: an idle window
    of a few seconds is below what clock ticks can tell (one tick over 10 s is 0.1 % of a
    core)."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                out[tid] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
    return out


def cpu_ns_since(pid, before):
    """CPU time the process's threads used since `before` (thread_cpu_ns): each thread's own
    growth, so a thread that ends in the window takes only its last slice with it instead of
    its whole life (a sum over the living threads went below zero when the sound thread
    ended)."""
    after = thread_cpu_ns(pid)
    return sum(max(0, t - before.get(tid, 0)) for tid, t in after.items())


def status(pid):
    out = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            out[key] = value.strip()
    return out


def rss_mib(pid):
    return int(status(pid)["VmRSS"].split()[0]) / 1024


def thread_names(pid):
    names = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        names[name] = names.get(name, 0) + 1
    return names


def cpu_share(pids, seconds, display=None, poll=0.02):
    """Percent of one core each pid used over the window; with a display, also which bands
    changed in it (what moves by itself) and how many times the screen changed."""
    before = {p: thread_cpu_ns(p) for p in pids if p}
    start = now()
    restless, changes = set(), 0
    last = display.bands() if display else None
    while now() - start < seconds:
        time.sleep(poll)
        if display:
            b = display.bands()
            if b != last:
                changes += 1
                restless.update(i for i, (x, y) in enumerate(zip(b, last)) if x != y)
                last = b
    wall = now() - start
    return {p: 100.0 * cpu_ns_since(p, t) / 1e9 / wall for p, t in before.items()}, restless, changes / wall, last


# ---- watching the screen ----

def record_start(display, proc, start, quiet, deadline, done=lambda: True):
    """Polls the screen from the program's start: every change as (seconds after start, bands,
    is a picture), until `quiet` s pass with no change after the first (once `done()` says the
    start-up is over: a title pause is not the end) or the deadline."""
    frames = []
    last = display.blank
    while now() - start < deadline:
        if proc.poll() is not None:
            raise Crash(f"exited with status {proc.returncode} while starting")
        b = display.bands()
        t = now() - start
        if b != last:
            frames.append((t, b, display.picture()))
            last = b
        elif frames and t - frames[-1][0] >= quiet and done():
            break
        time.sleep(0.002)
    return frames


def first_picture(frames):
    return next((t for t, _, pic in frames if pic), None)


def menu_drawn(frames, reference, skip):
    """The first recorded frame from which every later one matches the menu at rest
    (`reference`), leaving out the bands in `skip` (what moves by itself, the ad banner)."""
    if 2 * len(skip) > len(reference):
        return None  # most of the screen moves by itself: the menu at rest cannot be told
    def same(b):
        return all(x == y for i, (x, y) in enumerate(zip(b, reference)) if i not in skip)
    ready = None
    for t, b, _ in reversed(frames):
        if not same(b):
            break
        ready = t
    return ready


def settle(display, skip, quiet=1.0, timeout=3.0):
    """Waits until the bands outside `skip` stay still for `quiet` seconds."""
    start = now()
    last, since = display.bands(), now()
    while now() - start < timeout and now() - since < quiet:
        time.sleep(0.01)
        b = display.bands()
        if any(x != y for i, (x, y) in enumerate(zip(b, last)) if i not in skip):
            since = now()
        last = b


def rest_at(display, x, y, rest, skip):
    """The pointer goes to (x, y) (None: stays) and rests `rest` seconds, as a person's hand
    does before a click; what changes meanwhile moves by itself. Returns the screen then and
    the bands to leave out when looking for the answer."""
    settle(display, skip, quiet=0.5)
    if x is not None:
        display.x.move(x, y)
        settle(display, skip, quiet=0.5)  # a hover answer to the move is not what moves by itself
    _, restless, _, base = cpu_share([], rest, display)
    ignore = set(skip) | restless
    if len(ignore) >= len(base):
        ignore = set()
    return base, ignore


def differing(display, base, ignore):
    b = display.bands()
    return sum(1 for i, (u, v) in enumerate(zip(b, base)) if i not in ignore and u != v)


def click(display, proc, x, y, rest, skip, how="tap", timeout=1.5, scene_share=None):
    """One click at (x, y) as a person makes it, after `rest` seconds of rest there (see
    rest_at); the answer is the first change elsewhere on screen. `how`: "tap" sends the press
    and the release together (a quick tap, a mouse click as X delivers it); "held" holds the
    press until the screen answers (or for the timeout), then releases, and a program that
    answers only on the release is timed from it; "key" presses and releases the key whose
    keysym is x. With `scene_share`, also the time until that share of the screen differs:
    the new scene's first picture."""
    base, ignore = rest_at(display, None if how == "key" else x, y, rest, skip)
    out = {"x": x, "y": y, "how": how, "left_out_bands": len(ignore)}
    counted = len(base) - len(ignore)
    t0 = now()  # taken before the press is sent, so no part of its way is missed
    if how == "key":
        display.x.key(x)
    elif how == "tap":
        display.x.tap()
    else:
        display.x.button(True)
    out["pressed"] = t0
    seen = scene = None
    deadline = t0 + timeout
    while now() < deadline:
        if proc.poll() is not None:
            raise Crash(f"exited with status {proc.returncode} after a click")
        n = differing(display, base, ignore)
        if n and seen is None:
            seen = now()
            if scene_share is None:
                break
        if scene_share is not None and n >= scene_share * counted:
            scene = now()
            break
        time.sleep(0.001)
    if how == "held":
        display.x.button(False)
        if seen is None:
            t1 = now()
            while now() - t1 < timeout:
                if differing(display, base, ignore):
                    seen = now()
                    out["on_release"] = True
                    t0 = t1
                    break
                time.sleep(0.001)
    out["seen"] = seen
    out["to_screen_ms"] = 1000 * (seen - t0) if seen else None
    if scene_share is not None:
        out["to_scene_ms"] = 1000 * (scene - t0) if scene else None
    return out


# ---- the programs ----

def read_bench(path):
    events = []
    try:
        with open(path) as f:
            for line in f:
                if line.endswith("\n"):
                    try:
                        events.append(json.loads(line))
                    except ValueError:
                        pass
    except OSError:
        pass
    return events


def kind_of(e):
    return e.get("event") or e.get("type")


def bench_event(path, pred, deadline, proc=None):
    while now() < deadline:
        if proc is not None and proc.poll() is not None:
            raise Crash(f"exited with status {proc.returncode} before its scene showed")
        for e in read_bench(path):
            if pred(e):
                return e
        time.sleep(0.01)
    return None


def split_clicks(clicks, events):
    """Adds the game's own view of each click from its input lines: press -> read, read ->
    presented, the passes between and the presenting pass's work, presented -> on screen."""
    inputs = [e for e in events if kind_of(e) == "input" and e.get("kind") == "press"]
    for c in clicks:
        e = next((e for e in inputs if c["pressed"] - 0.005 <= e.get("read", -1) <= c["pressed"] + 1.0), None)
        if not e:
            continue
        c["press_to_read_ms"] = 1000 * (e["read"] - c["pressed"])
        if e.get("presented") is not None:
            c["read_to_presented_ms"] = 1000 * (e["presented"] - e["read"])
            if c.get("seen"):
                c["presented_to_screen_ms"] = 1000 * (c["seen"] - e["presented"])
        c["passes"] = e.get("passes")
        if e.get("work") is not None:
            c["work_ms"] = 1000 * e["work"]
        # The switch: the pass that built the game's scene and drew its first picture.
        s = next((s for s in events if kind_of(s) == "scene" and s.get("name") != "MenuScene" and
                  isinstance(s.get("work"), (int, float)) and e["read"] <= s.get("t", -1) <= e["read"] + 2.0), None)
        if s:
            c["switch_work_ms"] = 1000 * s["work"]


def click_summary(clicks, prefix="click"):
    """Medians over the clicks (and the p90 of the time to screen), named `prefix`_..."""
    out = {}
    for key in ("to_screen_ms", "to_scene_ms", "press_to_read_ms", "read_to_presented_ms", "presented_to_screen_ms",
                "passes", "work_ms", "switch_work_ms"):
        vals = [c[key] for c in clicks if isinstance(c.get(key), (int, float))]
        if key == "to_scene_ms" and not any(key in c for c in clicks):
            continue
        name = prefix + "_" + key
        out[name] = round(statistics.median(vals), 2) if vals else None
        if key == "to_screen_ms":
            out[prefix + "_to_screen_p90_ms"] = round(quantile(vals, 0.9), 2) if vals else None
            out[prefix + "s"] = len(vals)
    return out


class Run:
    def __init__(self, args, display, sound, workdir, label, extra_env=None, peer=False, home_from=None):
        self.args, self.display, self.sound, self.label = args, display, sound, label
        self.home = tempfile.mkdtemp(prefix=label + "-", dir=workdir)
        if home_from:  # a home the program has been started in before
            shutil.copytree(home_from, self.home, dirs_exist_ok=True)
        self.bench = os.path.join(self.home, "bench.jsonl")
        self.extra_env = extra_env or {}
        self.peer = peer
        self.proc = None
        self.quit = None  # how the program ended: "quit", or "did not quit" (killed)

    def env(self):
        env = dict(os.environ)
        for k in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER", "PULSE_SERVER"):
            env.pop(k, None)
        env.update(DISPLAY=self.display.name, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        env.update(self.sound.env(sdl1=self.label == "tuxmath"))
        env.update(self.extra_env)
        return env

    def start(self, argv):
        self.display.wait_blank()
        self.t0 = now()
        self.proc = subprocess.Popen(argv, env=self.env(), cwd=self.home, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.home, "stderr.txt"), "w"))
        return self.t0

    def finish(self):
        if self.proc is None:
            return
        rc = stop(self.proc)
        self.proc_status = rc
        # SIGTERM reaches SDL as a quit request: a clean exit is 0 (or the signal's own status).
        clean = rc in (0, -signal.SIGTERM, 128 + signal.SIGTERM)
        self.quit = "quit" if clean else "did not quit" if rc == -signal.SIGKILL else f"exited with status {rc}"
        if not clean and not self.peer:
            with open(os.path.join(self.home, "stderr.txt")) as f:
                raise Crash(f"{self.label} exited with status {rc}: {f.read()[-2000:]}")
        time.sleep(0.3)


def numbers_argv(args, run, size=(W, H), extra=()):
    return [args.game, "--window", f"{size[0]}x{size[1]}", "--prefs", os.path.join(run.home, "prefs.txt"),
            "--bench", run.bench, *extra]


def banner_bands(h):
    """The bands of the house banner at the bottom (90 px high on screens over 720 px): not the
    menu, and it arrives after it."""
    height = 32 if h <= 400 else 50 if h <= 720 else 90
    return {i for i in range(0, (h + BAND - 1) // BAND) if (i + 1) * BAND > h - height}


def back_to_menu(display, skip):
    """From a game the menu button took it to, back to the menu (the back key) and still. The
    key waits for the game to be on screen and still: pressed while the switch is under way,
    the menu would take it (as a child's back press on the menu)."""
    settle(display, skip, quiet=0.5, timeout=5.0)
    display.x.key(XK_ESCAPE)
    settle(display, skip, quiet=1.0, timeout=5.0)


def measure_menu(args, display, sound, workdir, who, gcompris_home=None):
    """Start-up to the menu, memory, idle load and clicks, for `who`."""
    run = Run(args, display, sound, workdir, who, peer=who != "numbers", home_from=gcompris_home)
    skip = set()
    if who == "numbers":
        # No ad fills: an interstitial card that the game shows after some plays would take
        # the clicks that follow (TuxMath and GCompris show none either).
        argv = numbers_argv(args, run, extra=("--ads", "nofill"))
        skip = banner_bands(display.h)
    elif who == "tuxmath":
        argv = [args.tuxmath]
    else:
        argv = [args.gcompris]
    t0 = run.start(argv)
    out = {}
    taps, held, keys = [], [], []
    try:
        if who == "numbers":
            # Its own log tells when the menu is up; a peer is watched for the whole window.
            def done():
                return any(kind_of(e) == "scene" and e.get("name") == "MenuScene" for e in read_bench(run.bench))
        else:
            def done():
                return False
        frames = record_start(display, run.proc, t0, args.quiet, args.start_window, done)
        out["startup_cpu_s"] = cpu_ticks(run.proc.pid) / TICK
        out["first_frame_s"] = first_picture(frames)
        out["settled_s"] = frames[-1][0] if frames and now() - t0 - frames[-1][0] >= args.quiet else None
        if who == "numbers":
            e = bench_event(run.bench, lambda e: kind_of(e) == "first_frame", now() + 1)
            out["first_present_s"] = e["t"] - t0 if e else None
            e = bench_event(run.bench, lambda e: kind_of(e) == "scene" and e.get("name") == "MenuScene", now() + 1)
            out["menu_scene_shown_s"] = e["t"] - t0 if e else None
        time.sleep(1.0)
        st = status(run.proc.pid)
        out["rss_mib"] = int(st["VmRSS"].split()[0]) / 1024
        out["threads"] = int(st["Threads"])
        out["thread_names"] = thread_names(run.proc.pid)
        cpu, restless, changes, reference = cpu_share([run.proc.pid, sound.pid()], args.idle, display)
        out["idle_cpu_pct"] = cpu[run.proc.pid]
        out["sound_server_idle_cpu_pct"] = cpu.get(sound.pid())
        out["idle_screen_changes_per_s"] = round(changes, 2)
        out["ready_s"] = menu_drawn(frames, reference, skip | restless)
        out["cpu_s_total"] = cpu_ticks(run.proc.pid) / TICK
        quiet = skip | restless
        if who == "numbers":
            # Each menu game button in turn, tapped (and later held): the squash is the first
            # change, the game's picture filling the screen the second; the back key returns.
            for i in range(args.clicks):
                x, y = MENU_BUTTONS[i % len(MENU_BUTTONS)]
                taps.append(click(display, run.proc, x, y, args.rest, quiet, "tap", scene_share=0.5))
                back_to_menu(display, quiet)
            for i in range(len(MENU_BUTTONS) if args.quick else args.clicks):
                x, y = MENU_BUTTONS[i % len(MENU_BUTTONS)]
                held.append(click(display, run.proc, x, y, args.rest, quiet, "held"))
                back_to_menu(display, quiet)
        elif who == "tuxmath":
            # A menu entry that opens a submenu, and the submenu's way back.
            spots = [tuple(args.tuxmath_click), tuple(args.tuxmath_back)]
            # The quick run (CI's, which only prints) takes each spot once each way.
            peer_clicks = len(spots) if args.quick else args.clicks
            for how, n in (("tap", peer_clicks), ("held", peer_clicks)):
                for i in range(n):
                    x, y = spots[i % 2]
                    (taps if how == "tap" else held).append(click(display, run.proc, x, y, args.rest, quiet, how))
            display.rest_pointer()
            # The arrow keys move its menu's highlight: down, then up again.
            for i in range(peer_clicks):
                keys.append(click(display, run.proc, XK_DOWN if i % 2 == 0 else XK_UP, None, args.rest, quiet, "key"))
        elif args.gcompris_click:
            spots = [tuple(args.gcompris_click), tuple(args.gcompris_back)]
            for i in range(args.clicks):
                x, y = spots[i % 2]
                taps.append(click(display, run.proc, x, y, args.rest, quiet, "tap"))
        display.rest_pointer()
    finally:
        run.finish()
        out["quit"] = run.quit
    if who == "numbers":
        split_clicks(taps, read_bench(run.bench))
    out.update(click_summary(taps))
    if held:
        out.update({k: v for k, v in click_summary(held, "held").items() if k.startswith("held_to_screen")})
    if keys:
        out.update({k: v for k, v in click_summary(keys, "key").items() if k.startswith("key_to_screen")})
    out["click_runs"] = [{k: (round(v, 2) if isinstance(v, float) else v) for k, v in c.items()
                          if k not in ("pressed", "seen")} for c in taps + held + keys]
    return out


def prepare_gcompris(args, display, sound, workdir):
    """A home in which GCompris has been started once and closed: its first-start dialog is
    then behind it, as on a machine where a child has used it before."""
    run = Run(args, display, sound, workdir, "gcompris-first", peer=True)
    run.start([args.gcompris])
    try:
        record_start(display, run.proc, run.t0, args.quiet, args.start_window)
    finally:
        run.finish()
    conf = os.path.join(run.home, ".config", "gcompris", "gcompris-qt.conf")
    try:
        with open(conf) as f:
            if "exeCount=" not in f.read():
                raise OSError
    except OSError:
        raise Crash("GCompris's first start left no settings (its first-start dialog would show every time)")
    for name in os.listdir(run.home):
        if name not in (".config", ".local", ".cache"):
            path = os.path.join(run.home, name)
            (shutil.rmtree if os.path.isdir(path) else os.remove)(path)
    return run.home


def measure_scene(args, display, sound, workdir, scene, seed):
    """numbers started straight into a scene: its idle load there."""
    run = Run(args, display, sound, workdir, scene)
    t0 = run.start(numbers_argv(args, run, extra=("--scene", scene, "--seed", str(seed))))
    out = {}
    try:
        e = bench_event(run.bench, lambda e: kind_of(e) == "scene" and e.get("name") == scene, now() + 20, run.proc)
        out["scene_shown_s"] = e["t"] - t0 if e else None
        frames = record_start(display, run.proc, t0, args.quiet, 20)
        out["settled_s"] = frames[-1][0] if frames else None
        time.sleep(1.0)
        st = status(run.proc.pid)
        out["rss_mib"] = int(st["VmRSS"].split()[0]) / 1024
        out["threads"] = int(st["Threads"])
        cpu, _, changes, _ = cpu_share([run.proc.pid, sound.pid()], args.idle, display)
        out["idle_cpu_pct"] = cpu[run.proc.pid]
        out["sound_server_idle_cpu_pct"] = cpu.get(sound.pid())
        out["idle_screen_changes_per_s"] = round(changes, 2)
    finally:
        run.finish()
    return out


def measure_pop_cpu(args, display, sound, workdir):
    """The pop scene with balloons (seed 1) left alone: the game's CPU share over the whole
    window and over its last part, the X server's, and how often the screen still changes."""
    run = Run(args, display, sound, workdir, "pop-cpu")
    run.start(numbers_argv(args, run, extra=("--scene", "PopScene", "--seed", "1")))
    out = {"scene": "PopScene", "seed": 1, "seconds": args.pop_seconds}
    try:
        e = bench_event(run.bench, lambda e: kind_of(e) == "scene" and e.get("name") == "PopScene", now() + 20,
                        run.proc)
        if not e:
            raise Crash("the pop scene never showed")
        # The last minute (the last 5 s of a quick run): once every copy has left the view.
        tail = min(60.0, max(5.0, args.pop_seconds - 30.0))
        pids = [run.proc.pid, display.pid()]
        whole0 = {p: cpu_ticks(p) for p in pids}
        start = now()
        cpu_share([], args.pop_seconds - tail, display, poll=0.1)
        cpu, _, changes, _ = cpu_share(pids, tail, display)
        wall = now() - start
        out["cpu_pct"] = round(100.0 * (cpu_ticks(run.proc.pid) - whole0[run.proc.pid]) / TICK / wall, 2)
        out["x_server_cpu_pct"] = round(100.0 * (cpu_ticks(display.pid()) - whole0[display.pid()]) / TICK / wall, 2)
        out["last_s"] = round(tail, 1)
        out["cpu_pct_last"] = round(cpu[run.proc.pid], 2)
        out["x_server_cpu_pct_last"] = round(cpu[display.pid()], 2)
        out["screen_changes_per_s_last"] = round(changes, 2)
        out["rss_mib"] = rss_mib(run.proc.pid)
    finally:
        run.finish()
    for e in read_bench(run.bench):
        if kind_of(e) == "frames" and e.get("scene") == "PopScene":
            out.update(frames=e.get("count"), drawn=e.get("drawn"))
    return out


def measure_pop_frames(args, sound, workdir, size):
    """The pop scene with its 120 fruit (seed 2, the busiest) on SDL's software renderer, in a
    window filling a screen of `size`: the frame work times from the game's own log."""
    display = Display(workdir, *size)
    try:
        run = Run(args, display, sound, workdir, f"pop-{size[0]}x{size[1]}", {"SDL_RENDER_DRIVER": "software"})
        run.start(numbers_argv(args, run, size, ("--scene", "PopScene", "--seed", "2",
                                                 "--frames", str(args.pop_frames))))
        try:
            run.proc.wait(args.pop_frames / 60 * 3 + 30)
        except subprocess.TimeoutExpired:
            pass
        finally:
            run.finish()
    finally:
        display.close()
    out = {"screen": f"{size[0]}x{size[1]}", "renderer": "software"}
    for e in read_bench(run.bench):
        if kind_of(e) == "frames" and e.get("scene") == "PopScene":
            out.update(frames=e.get("count"), drawn=e.get("drawn"), frame_p50_ms=e.get("p50_ms"),
                       frame_p99_ms=e.get("p99_ms"), frame_max_ms=e.get("max_ms"))
    return out


# The tour: each game in turn from the menu, played a little, and back; ads closed or skipped
# when they show (a tap on a name not on screen is skipped by the game).
TOUR_GAMES = [
    ("PuzzleButton", ["at {t:.2f} tap 0,0"]),
    ("CountButton", ["at {t:.2f} tap @item_%d" % i for i in range(1, 10)] + ["at {t:.2f} tap @board_%d" % i
                                                                           for i in range(1, 5)]),
    ("ShelfButton", ["at {t:.2f} drag @item_%d @shelf_%d 0.5" % (i, i) for i in range(1, 4)]),
    ("PopButton", ["at {t:.2f} tap @Balloon(Clone)", "at {t:.2f} tap @Rocket(Clone)", "at {t:.2f} tap @Fall(Clone)"]
     * 4),
]


def tour_script(seconds, visit):
    """Each game for `visit` seconds in turn: its menu button, its actions spread over the
    middle of the visit, the home button near its end, and taps that close an ad card or
    skip a video card wherever one may show."""
    lines, t, k = [], 3.0, visit / 24.0
    while True:
        for button, actions in TOUR_GAMES:
            if t + visit > seconds:
                lines.sort(key=lambda line: float(line.split()[1]))
                return "\n".join(lines) + "\n"
            lines.append(f"at {t:.2f} tap @{button}")
            step = 14.0 * k / max(1, len(actions))
            for i, a in enumerate(actions):
                lines.append(a.format(t=t + 4.0 * k + i * step))
            lines.append(f"at {t + 19.5 * k:.2f} tap @HomeButton")
            for extra in (18.5, 21.0, 22.5):
                lines += [f"at {t + extra * k:.2f} tap @AdClose", f"at {t + extra * k:.2f} tap @AdSkip"]
            t += visit


# A scene this long after it shows is at rest: its pictures are in and the scene before's gone.
TOUR_SETTLE_S = 1.5


def tour_levels(samples, scenes, t0, settle=TOUR_SETTLE_S):
    """From (time, RSS) samples and the game's (time, scene) lines: the curve as [seconds from
    t0, MiB, scene], the visits in order, and per scene the level of its first visit at rest
    (the median of its samples taken `settle` seconds or more after a switch), the highest such
    level of its later visits and the growth between them, and the peaks (every sample, a
    switch's too). A visit sampled only mid-switch has no level: it counts in the peaks alone."""
    def scene_at(t):
        name, since = None, None
        for ts, n in scenes:
            if ts <= t:
                name, since = n, ts
        return name, since

    curve, visits = [], []  # visits: [scene, its samples, those at rest]
    for t, rss in samples:
        name, since = scene_at(t)
        curve.append([round(t - t0, 1), round(rss, 1), name])
        if not name:
            continue
        if not visits or visits[-1][0] != name:
            visits.append([name, [], []])
        visits[-1][1].append(rss)
        if t - since >= settle:
            visits[-1][2].append(rss)
    per_scene = {}
    for name, values, resting in visits:
        level = round(statistics.median(resting), 1) if resting else None
        peak = round(max(values), 1)
        s = per_scene.setdefault(name, {"visits": 0, "first_mib": None, "first_peak_mib": peak,
                                        "later_max_mib": None, "later_peak_mib": None})
        s["visits"] += 1
        if s["visits"] > 1:
            s["later_peak_mib"] = max(s["later_peak_mib"] or 0, peak)
        if level is None:
            continue
        if s["first_mib"] is None:
            s["first_mib"] = level  # the first visit seen at rest
        elif s["visits"] > 1:
            s["later_max_mib"] = max(s["later_max_mib"] or 0, level)
    for s in per_scene.values():
        s["growth_mib"] = round(s["later_max_mib"] - s["first_mib"], 1) if s["later_max_mib"] else None
    return curve, visits, per_scene


def measure_tour(args, display, sound, workdir):
    """A window touring all four games for `tour_seconds`: its resident memory every
    `tour_sample` seconds, with the scene shown; per scene, the level of its first visit at rest
    (the median of its samples from TOUR_SETTLE_S after the switch on, so the overlap of two
    scenes in a switch does not count as a level) against the highest level of its later
    visits. The high-water mark is the highest sample of all, a switch's too."""
    run = Run(args, display, sound, workdir, "tour")
    script = os.path.join(run.home, "tour.txt")
    with open(script, "w") as f:
        f.write(tour_script(args.tour_seconds, args.tour_visit))
    t0 = run.start(numbers_argv(args, run, extra=("--script", script)))
    samples = []
    try:
        while now() - t0 < args.tour_seconds:
            if run.proc.poll() is not None:
                raise Crash(f"the tour exited with status {run.proc.returncode}")
            samples.append((now(), rss_mib(run.proc.pid)))
            time.sleep(args.tour_sample)
    finally:
        run.finish()
    scenes = [(e["t"], e["name"]) for e in read_bench(run.bench) if kind_of(e) == "scene"]
    curve, visits, per_scene = tour_levels(samples, scenes, t0)
    growths = [s["growth_mib"] for s in per_scene.values() if s["growth_mib"] is not None]
    mid_switch = sum(1 for v in visits if not v[2])
    # The curve, thinned to about 120 points for the report.
    step = max(1, len(curve) // 120)
    menu = per_scene.get("MenuScene") or {}
    high = max(c[1] for c in curve if c[2]) if any(c[2] for c in curve) else None
    return {"seconds": args.tour_seconds, "sample_s": args.tour_sample, "visit_s": args.tour_visit, "visits": len(visits),
            "rss_first_menu_mib": menu.get("first_mib"),
            "rss_last_mib": curve[-1][1] if curve else None,
            "rss_max_mib": high,
            "high_water_over_first_menu": round(high / menu["first_mib"], 3) if high and menu.get("first_mib") else None,
            "max_growth_over_first_visit_mib": max(growths) if growths else None,
            "max_peak_over_first_visit_mib": max((s["later_peak_mib"] - s["first_mib"] for s in per_scene.values()
                                                  if s["later_peak_mib"] is not None and s["first_mib"] is not None),
                                                 default=None),
            "scenes_visited_again": sum(1 for s in per_scene.values() if s["visits"] > 1),
            "visits_sampled_only_mid_switch": mid_switch, "settle_s": TOUR_SETTLE_S,
            "per_scene": per_scene, "curve": curve[::step]}


# ---- summary ----

def medians(runs):
    keys = []
    for r in runs:
        keys += [k for k in r if (isinstance(r[k], (int, float)) or r[k] is None) and k not in keys]
    out = {}
    for k in keys:
        vals = [r[k] for r in runs if isinstance(r.get(k), (int, float))]
        out[k] = round(statistics.median(vals), 4) if vals else None
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "game", "numbers"))
    ap.add_argument("--tuxmath", default=shutil.which("tuxmath") or "/usr/games/tuxmath")
    ap.add_argument("--tuxmath-click", type=float, nargs=2, default=(680, 226), metavar=("X", "Y"),
                    help="a TuxMath menu entry that opens a submenu (default: \"Play Alone\")")
    ap.add_argument("--tuxmath-back", type=float, nargs=2, default=(668, 518), metavar=("X", "Y"),
                    help="the submenu's way back (default: \"Main Menu\")")
    ap.add_argument("--gcompris", default=shutil.which("gcompris-qt") or "/usr/games/gcompris-qt")
    ap.add_argument("--gcompris-click", type=float, nargs=2, default=None, metavar=("X", "Y"),
                    help="a GCompris spot whose click changes the screen (no clicks without it)")
    ap.add_argument("--gcompris-back", type=float, nargs=2, default=None, metavar=("X", "Y"),
                    help="the spot that undoes it")
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of each idle window")
    ap.add_argument("--quiet", type=float, default=2.0, help="seconds without a change that count as settled")
    ap.add_argument("--start-window", type=float, default=12.0, help="seconds a start-up is watched at most")
    ap.add_argument("--clicks", type=int, default=10, help="clicks per run")
    ap.add_argument("--rest", type=float, default=5.0, help="seconds the pointer rests before each click")
    ap.add_argument("--pop-seconds", type=float, default=240.0, help="the pop scene's CPU window (0: none)")
    ap.add_argument("--pop-frames", type=int, default=1800, help="frames of each pop frame-time run (0: none)")
    ap.add_argument("--tour-seconds", type=float, default=1800.0, help="the tour's length (0: none)")
    ap.add_argument("--tour-sample", type=float, default=5.0, help="seconds between the tour's memory samples")
    ap.add_argument("--tour-visit", type=float, default=24.0, help="seconds the tour spends in each game")
    ap.add_argument("--tour-only", action="store_true", help="only the tour (for a long one: --tour-seconds 3600)")
    ap.add_argument("--quick", action="store_true",
                    help="1 round, 2.5 s idle, 4 clicks (TuxMath 2), 32 s pop CPU, 150 pop frames, a 48 s tour")
    ap.add_argument("--json", help="also write the JSON here")
    args = ap.parse_args()
    if args.quick:
        args.rounds, args.idle, args.pop_seconds, args.pop_frames = 1, 2.5, 32.0, 150
        args.tour_seconds, args.tour_sample, args.tour_visit, args.start_window = 48.0, 1.0, 5.5, 7.0
    args.rest = max(args.rest, 5.0)  # below 5 s the game may still be in its busy loop
    # A full run takes at least 10 clicks; the quick one (CI's, which only prints) takes 4.
    args.clicks = 4 if args.quick else max(args.clicks, 10)
    if not os.access(args.game, os.X_OK):
        sys.exit(f"measure.py: no game at {args.game} (build it: cmake --preset release && "
                 "cmake --build build/release)")
    need_packages()
    # TuxMath is one of the packages above; GCompris is measured when it is installed.
    peers = [] if args.tour_only else ["tuxmath"] + (["gcompris"] if os.access(args.gcompris, os.X_OK) else [])
    if args.tour_only:
        args.rounds, args.pop_seconds, args.pop_frames = 0, 0, 0

    # Stopped from outside, it still ends the programs it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    workdir = tempfile.mkdtemp(prefix="numbers-measure-")
    display = sound = None
    result = {"screen": f"{W}x{H}", "rounds": args.rounds, "idle_window_s": args.idle, "rest_s": args.rest,
              "clicks_per_run": args.clicks, "cores": len(os.sched_getaffinity(0)), "peers": peers}
    status_code = 0
    try:
        display = Display(workdir)
        sound = SoundServer(workdir)
        result["sound_server"] = "pulseaudio, null sink" if sound.proc else None
        raw = {"numbers": [], "numbers_puzzle": []}
        for p in peers:
            raw[p] = []
        gcompris_home = prepare_gcompris(args, display, sound, workdir) if "gcompris" in peers else None
        for r in range(args.rounds):
            raw["numbers"].append(measure_menu(args, display, sound, workdir, "numbers"))
            for p in peers:
                raw[p].append(measure_menu(args, display, sound, workdir, p, gcompris_home if p == "gcompris" else None))
            raw["numbers_puzzle"].append(measure_scene(args, display, sound, workdir, "MapShadows", 1 + r))
            print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
        if args.pop_seconds:
            result["pop_cpu"] = measure_pop_cpu(args, display, sound, workdir)
            print("pop scene CPU done", file=sys.stderr)
        if args.pop_frames:
            result["pop_frames"] = [measure_pop_frames(args, sound, workdir, size)
                                    for size in ((1280, 800), (1920, 1080))]
            print("pop scene frames done", file=sys.stderr)
        if args.tour_seconds:
            result["tour"] = measure_tour(args, display, sound, workdir)
            print("tour done", file=sys.stderr)
        for who in ["numbers", "numbers_puzzle"] + peers:
            result[who] = medians(raw[who]) if raw[who] else None
            if result[who] and "thread_names" in raw[who][-1]:
                result[who]["thread_names"] = raw[who][-1]["thread_names"]
            if result[who] and who in peers:
                result[who]["did_not_quit"] = sum(1 for r in raw[who] if r.get("quit") == "did not quit")
        for p in ("tuxmath", "gcompris"):
            result.setdefault(p, None)
        if result["tuxmath"]:
            ratios = {}
            for k, v in result["numbers"].items():
                t = result["tuxmath"].get(k)
                if isinstance(v, (int, float)) and isinstance(t, (int, float)) and t:
                    ratios[k] = round(v / t, 3)
            result["ratio_numbers_to_tuxmath"] = ratios
        result["targets"] = targets(result) if not args.tour_only else tour_targets(result)
        result["raw"] = raw
        result["missing"] = missing_figures(result, args, peers)
    except (Crash, RuntimeError, OSError) as e:
        print(f"measure.py: {e}", file=sys.stderr)
        status_code = 1
    finally:
        if sound:
            sound.close()
        if display:
            display.close()
        shutil.rmtree(workdir, ignore_errors=True)
    if status_code == 0:
        text = json.dumps(result, indent=2)
        print(text)
        if args.json:
            with open(args.json, "w") as f:
                f.write(text + "\n")
        summary(result)
        if result["missing"]:
            print("measure.py: figures that could not be taken: " + ", ".join(result["missing"]), file=sys.stderr)
            status_code = 1
    return status_code


def need_packages():
    """The packages this script uses, as the other scripts have theirs (scripts/deps.sh):
    installed as root, else named with the command that installs them."""
    deps = os.path.join(ROOT, "scripts", "deps.sh")
    rc = subprocess.call(["bash", "-c", 'source "$1" && numbers_need_packages "${NUMBERS_MEASURE_PACKAGES[@]}"',
                          "deps", deps])
    if rc != 0:
        sys.exit(1)


def missing_figures(result, args, peers):
    """Every figure the run was to take and could not, by its place in the result."""
    out = []
    whos = [] if args.tour_only else ["numbers", "numbers_puzzle"] + peers
    raw = result.get("raw") or {}
    for who in whos:
        required = [k for k in REQUIRED[who]
                    if not (who == "gcompris" and k.startswith("click") and not args.gcompris_click)]
        figures = result.get(who) or {}
        out += [f"{who}.{k}" for k in required if not isinstance(figures.get(k), (int, float))]
        # A median hides a round that could not take a figure, and a click with no answer:
        # each is named too.
        for r, run in enumerate(raw.get(who) or []):
            out += [f"{who}[round {r + 1}].{k}" for k in required
                    if k in figures and isinstance(figures.get(k), (int, float)) and
                    not isinstance(run.get(k), (int, float)) and not k.startswith(("click_", "held_", "key_"))]
            for c in run.get("click_runs") or []:
                for k in ("to_screen_ms", "to_scene_ms"):
                    if k in c and c[k] is None:
                        out.append(f"{who}[round {r + 1}].{c['how']} at {c['x']},{c['y']}: no {k}")
    if args.pop_seconds:
        pop = result.get("pop_cpu") or {}
        out += [f"pop_cpu.{k}" for k in ("cpu_pct", "cpu_pct_last", "x_server_cpu_pct") if pop.get(k) is None]
    if args.pop_frames:
        for fr in result.get("pop_frames") or [{"screen": "?"}]:
            out += [f"pop_frames[{fr['screen']}].{k}" for k in ("frame_p50_ms", "frame_p99_ms")
                    if fr.get(k) is None]
    if args.tour_seconds:
        tour = result.get("tour") or {}
        out += [f"tour.{k}" for k in ("rss_first_menu_mib", "rss_max_mib", "high_water_over_first_menu",
                                      "max_growth_over_first_visit_mib", "max_peak_over_first_visit_mib")
                if tour.get(k) is None]
    return out


def targets(result):
    n, t = result["numbers"], result.get("tuxmath") or {}

    def at_most(v, limit):
        return v is not None and v <= limit

    out = {k: {"limit": lim, "value": n.get(k), "met": at_most(n.get(k), lim)} for k, lim in TARGETS.items()}
    for k, theirs in (("rss_mib", "rss_mib"), ("click_to_screen_ms", "click_to_screen_ms"),
                      ("click_to_screen_ms", "key_to_screen_ms"), ("click_to_scene_ms", "click_to_screen_ms")):
        out[f"{k}_below_tuxmath_{theirs}"] = {"value": n.get(k), "tuxmath": t.get(theirs),
                                              "met": t.get(theirs) is not None and n.get(k) is not None and
                                              n[k] < t[theirs]}
    frames = {f["screen"]: f for f in result.get("pop_frames", [])}
    big = frames.get("1920x1080", {})
    out["pop_frame_p99_ms_1920x1080"] = {"limit": 16.7, "value": big.get("frame_p99_ms"),
                                         "met": at_most(big.get("frame_p99_ms"), 16.7)}
    pop = result.get("pop_cpu") or {}
    out["pop_cpu_pct_last"] = {"limit": 1.0, "value": pop.get("cpu_pct_last"), "met": at_most(pop.get("cpu_pct_last"), 1.0)}
    out.update(tour_targets(result))
    return out


def tour_targets(result):
    tour = result.get("tour") or {}
    v = tour.get("max_growth_over_first_visit_mib")
    hw = tour.get("high_water_over_first_menu")
    return {"tour_growth_mib": {"limit": 4, "value": v, "met": v is not None and v <= 4},
            "tour_high_water_over_first_menu": {"limit": 1.3, "value": hw, "met": hw is not None and hw <= 1.3}}


def summary(result):
    n, t = result.get("numbers") or {}, result.get("tuxmath") or {}
    g, p = result.get("gcompris") or {}, result.get("numbers_puzzle") or {}

    def f(v, unit=""):
        return "-" if v is None else (f"{v:.3g}{unit}" if isinstance(v, float) else f"{v}{unit}")

    rows = [("first picture (s)", "first_frame_s"), ("menu drawn (s)", "ready_s"), ("menu settled (s)", "settled_s"),
            ("resident at menu (MiB)", "rss_mib"), ("threads at menu", "threads"),
            ("start-up CPU (CPU-s)", "startup_cpu_s"),
            ("idle CPU at menu (%)", "idle_cpu_pct"), ("sound server idle (%)", "sound_server_idle_cpu_pct"),
            ("tap to screen (ms)", "click_to_screen_ms"), ("  p90 (ms)", "click_to_screen_p90_ms"),
            ("  to the game (ms)", "click_to_scene_ms"), ("held to screen (ms)", "held_to_screen_ms"),
            ("key to screen (ms)", "key_to_screen_ms"), ("did not quit (runs)", "did_not_quit"),
            ("  press to read (ms)", "click_press_to_read_ms"),
            ("  read to presented (ms)", "click_read_to_presented_ms"), ("  passes", "click_passes"),
            ("  presenting work (ms)", "click_work_ms"), ("  presented to screen", "click_presented_to_screen_ms"),
            ("  switch pass work (ms)", "click_switch_work_ms")]
    print(f"{'cores':26}{result['cores']:>12}", file=sys.stderr)
    if n:
        print(f"{'':26}{'numbers':>12}{'TuxMath':>12}{'GCompris':>12}", file=sys.stderr)
        for label, k in rows:
            print(f"{label:26}{f(n.get(k)):>12}{f(t.get(k)):>12}{f(g.get(k)):>12}", file=sys.stderr)
        print(f"{'puzzle idle CPU (%)':26}{f(p.get('idle_cpu_pct')):>12}", file=sys.stderr)
    pop = result.get("pop_cpu")
    if pop:
        print(f"{'pop CPU (%), whole/last':26}{f(pop.get('cpu_pct'))}/{f(pop.get('cpu_pct_last'))} "
              f"(X server {f(pop.get('x_server_cpu_pct_last'))}, {f(pop.get('screen_changes_per_s_last'))} "
              f"changes/s in the last {f(pop.get('last_s'))} s)", file=sys.stderr)
    for fr in result.get("pop_frames", []):
        print(f"{'pop p50/p99 ' + fr['screen']:26}{f(fr.get('frame_p50_ms'))}/{f(fr.get('frame_p99_ms'))} ms",
              file=sys.stderr)
    tour = result.get("tour")
    if tour:
        print(f"{'tour RSS first/max/last':26}{f(tour.get('rss_first_menu_mib'))}/{f(tour.get('rss_max_mib'))}/"
              f"{f(tour.get('rss_last_mib'))} MiB over {f(tour.get('seconds'))} s (high-water, any sample, "
              f"{f(tour.get('high_water_over_first_menu'))} x the first menu), growth over a first visit at rest "
              f"{f(tour.get('max_growth_over_first_visit_mib'))} MiB, peaks "
              f"{f(tour.get('max_peak_over_first_visit_mib'))} MiB over it ({tour['visits']} visits, "
              f"{tour.get('visits_sampled_only_mid_switch')} sampled only in their first "
              f"{f(tour.get('settle_s'))} s)", file=sys.stderr)
        curve = [c for c in tour.get("curve") or [] if c[2]]
        step = max(1, len(curve) // 12)
        print(f"{'tour RSS curve (s: MiB)':26}" + "  ".join(f"{c[0]:.0f}: {c[1]:.0f}" for c in curve[::step]),
              file=sys.stderr)
        for name, sc in (tour.get("per_scene") or {}).items():
            print(f"{'  ' + name:26}first visit at rest {f(sc['first_mib'])} (peak {f(sc['first_peak_mib'])}), "
                  f"later at most {f(sc['later_max_mib'])} (peak {f(sc['later_peak_mib'])}) MiB ({sc['visits']} visits)",
                  file=sys.stderr)
    met = [k for k, v in result["targets"].items() if v["met"]]
    missed = [k for k, v in result["targets"].items() if not v["met"]]
    print("targets met: " + (", ".join(met) or "none") + "; missed: " + (", ".join(missed) or "none"),
          file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
