#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Start-up, memory, idle load and response of the game in a real window, beside TuxMath.

Starts its own Xvfb (1280x800, the screen read straight from Xvfb's frame buffer file) and
its own PulseAudio with a null sink, then runs, interleaved, round after round:
  - numbers to its menu, and TuxMath (Debian's package) to its menu: the time to the first
    frame drawn, to the menu being ready for input, and to the screen settling; resident
    memory and threads at the menu; idle CPU of the program and of the sound server over
    the idle window; the time from a click to the screen's answer;
  - numbers in the puzzle: the same idle figures;
  - once, numbers in the pop scene with its 120 copies (the busiest scene): the frame work
    time distribution, from the game's own --bench log.
Prints one JSON object (medians over the rounds, the ratios numbers / TuxMath, the targets
and the raw runs) on standard output and a short table on standard error.

    bench/measure.py                  # 6 rounds, 10 s idle windows (about 6 minutes)
    bench/measure.py --quick          # 1 round, 3 s idle windows, a short pop run (CI)
    bench/measure.py --game build/release/game/numbers --json out.json

Needs xvfb, xauth (for nothing but Xvfb's own needs), pulseaudio and tuxmath; without
tuxmath its figures are null. Exits 1 only when a program crashes or cannot start; the
figures themselves never fail the run.
"""
import argparse
import ctypes
import json
import mmap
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

TARGETS = {  # the figures the game is held to, at the menu
    "rss_mib": 60,
    "first_frame_s": 0.15,
    "ready_s": 0.40,
    "idle_cpu_pct": 0.5,
    "sound_server_idle_cpu_pct": 0.5,
    "threads": 8,
}


class Crash(Exception):
    pass


def now():
    return time.monotonic()


# ---- the display and the sound server ----

class Display:
    """Xvfb with its screen in a file: a change on screen is a change of that file."""

    def __init__(self, workdir):
        self.fbdir = os.path.join(workdir, "fb")
        os.makedirs(self.fbdir)
        self.number = None
        for n in range(90, 140):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.number = n
                break
        if self.number is None:
            raise RuntimeError("no free X display number")
        self.name = f":{self.number}"
        self.proc = subprocess.Popen(
            ["Xvfb", self.name, "-screen", "0", f"{W}x{H}x24", "-fbdir", self.fbdir, "-nolisten", "tcp", "-br",
             "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.fbdir, "Xvfb_screen0")
        deadline = now() + 10
        while not (os.path.exists(path) and os.path.exists(f"/tmp/.X11-unix/X{self.number}")):
            if now() > deadline or self.proc.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        # XWD: the pixels follow the header and its colour map. The pointer rests in the
        # bottom-right corner, and a box there is left out of the comparison: a window that
        # maps under the pointer changes its picture, which is not a frame of the program.
        header, colours = int.from_bytes(self.map[0:4], "big"), int.from_bytes(self.map[76:80], "big")
        bpl = int.from_bytes(self.map[48:52], "big")
        pixels, box = header + colours * 12, 40
        view = memoryview(self.map)
        self.compared = [view[:pixels + (H - box) * bpl]] + [
            view[pixels + y * bpl:pixels + y * bpl + (W - box) * 4] for y in range(H - box, H)]
        self.x = XInput(self.name)
        self.rest_pointer()
        time.sleep(0.2)
        self.blank = self.hash()

    def rest_pointer(self):
        self.x.move(W - 1, H - 1)

    def hash(self):
        crc = 0
        for part in self.compared:
            crc = zlib.crc32(part, crc)
        return crc

    def wait_blank(self, timeout=5):
        """Waits for the screen to be still with no program on it, and takes that as the
        blank screen (the pointer, which clicks move, is drawn into it too)."""
        deadline = now() + timeout
        h, since = self.hash(), now()
        while now() < deadline and now() - since < 0.3:
            time.sleep(0.02)
            h2 = self.hash()
            if h2 != h:
                h, since = h2, now()
        self.blank = h

    def close(self):
        self.x.close()
        for part in self.compared:
            part.release()
        self.map.close()
        self.file.close()
        stop(self.proc)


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
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open the X display " + name)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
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

    def env(self):
        if not self.proc:
            return {"SDL_AUDIODRIVER": "dummy"}
        return {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": "unix:" + self.socket,
                "XDG_RUNTIME_DIR": self.runtime}

    def pid(self):
        return self.proc.pid if self.proc else None

    def close(self):
        if self.proc:
            stop(self.proc)


def stop(proc, timeout=5):
    """Ends a program this script started (SIGTERM, then SIGKILL) and returns its status."""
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


def status(pid):
    out = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            out[key] = value.strip()
    return out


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


def idle_cpu(pids, seconds):
    """Percent of one core each pid used over the window."""
    before = {p: cpu_ticks(p) for p in pids if p}
    start = now()
    time.sleep(seconds)
    wall = now() - start
    return {p: 100.0 * (cpu_ticks(p) - t) / TICK / wall for p, t in before.items()}


# ---- watching the screen ----

def watch(display, proc, start, quiet, deadline, first_only=False):
    """Polls the screen from now on: (first change, last change before `quiet` s of no
    change), as seconds after start; None for what did not happen by the deadline."""
    first = last = None
    h = display.hash()
    changed = h != display.blank
    if changed:
        first = last = now() - start
    while now() - start < deadline:
        if proc.poll() is not None:
            raise Crash(f"exited with status {proc.returncode} while starting")
        h2 = display.hash()
        t = now() - start
        if h2 != h:
            h = h2
            last = t
            if first is None:
                first = t
                if first_only:
                    break
        elif last is not None and t - last >= quiet:
            break
        time.sleep(0.002)
    settled = last if last is not None and now() - start - last >= quiet else None
    return first, settled


def click_latency(display, proc, x, y, timeout=2.0):
    """Seconds from a press at (x, y) to the first change on screen; the pointer rests
    there first, so a hover effect is not taken for the answer."""
    display.x.move(x, y)
    start = now()
    watch(display, proc, start, 0.5, 3.0)
    h = display.hash()
    display.x.button(True)
    t0 = now()
    answered = None
    while now() - t0 < timeout:
        if display.hash() != h:
            answered = now() - t0
            break
        time.sleep(0.001)
    display.x.button(False)
    display.rest_pointer()
    watch(display, proc, now(), 0.5, 3.0)
    return answered


# ---- the programs ----

def read_bench(path):
    events = []
    try:
        with open(path) as f:
            for line in f:
                if line.endswith("\n"):
                    events.append(json.loads(line))
    except OSError:
        pass
    return events


def bench_event(path, pred, deadline, proc=None):
    while now() < deadline:
        if proc is not None and proc.poll() is not None:
            raise Crash(f"exited with status {proc.returncode} before its scene showed")
        for e in read_bench(path):
            if pred(e):
                return e
        time.sleep(0.01)
    return None


class Run:
    def __init__(self, args, display, sound, workdir, label):
        self.args, self.display, self.sound, self.label = args, display, sound, label
        self.home = tempfile.mkdtemp(prefix=label + "-", dir=workdir)
        self.bench = os.path.join(self.home, "bench.jsonl")
        self.proc = None

    def env(self):
        env = dict(os.environ)
        for k in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER", "PULSE_SERVER"):
            env.pop(k, None)
        env.update(DISPLAY=self.display.name, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        env.update(self.sound.env())
        return env

    def start(self, argv):
        self.display.wait_blank()
        self.t0 = now()
        self.proc = subprocess.Popen(argv, env=self.env(), cwd=self.home, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.home, "stderr.txt"), "w"))
        return self.t0

    def finish(self):
        rc = stop(self.proc)
        # SIGTERM reaches SDL as a quit request: a clean exit is 0 (or the signal's own status).
        if rc not in (0, -signal.SIGTERM, 128 + signal.SIGTERM):
            with open(os.path.join(self.home, "stderr.txt")) as f:
                raise Crash(f"{self.label} exited with status {rc}: {f.read()[-2000:]}")
        time.sleep(0.3)


def measure_menu(args, display, sound, workdir, who):
    """Start-up to the menu, memory, idle load and a click, for `who` (numbers or tuxmath)."""
    run = Run(args, display, sound, workdir, who)
    if who == "numbers":
        argv = [args.game, "--window", f"{W}x{H}", "--prefs", os.path.join(run.home, "prefs.txt"),
                "--bench", run.bench]
    else:
        argv = [args.tuxmath]
    t0 = run.start(argv)
    out = {}
    try:
        first, settled = watch(display, run.proc, t0, args.quiet, 20)
        # The first picture, for both alike: the first change on screen.
        out["first_frame_s"] = first
        out["settled_s"] = settled
        if who == "numbers":
            e = bench_event(run.bench, lambda e: e.get("event") == "first_frame", now() + 1)
            out["first_present_s"] = e["t"] - t0 if e else None
            e = bench_event(run.bench, lambda e: e.get("event") == "scene" and e.get("name") == "MenuScene",
                            now() + 1)
            out["ready_s"] = e["t"] - t0 if e else None
        else:
            # TuxMath tells nothing of itself: its menu answers once drawn, when the screen settles.
            out["first_present_s"] = None
            out["ready_s"] = settled
        time.sleep(1.0)
        st = status(run.proc.pid)
        out["rss_mib"] = int(st["VmRSS"].split()[0]) / 1024
        out["threads"] = int(st["Threads"])
        out["thread_names"] = thread_names(run.proc.pid)
        cpu = idle_cpu([run.proc.pid, sound.pid()], args.idle)
        out["idle_cpu_pct"] = cpu[run.proc.pid]
        out["sound_server_idle_cpu_pct"] = cpu.get(sound.pid())
        out["cpu_s_total"] = cpu_ticks(run.proc.pid) / TICK
        if who == "numbers":
            # The quit button in the top-right corner opens its dialog; its "no" closes it.
            lat = [click_latency(display, run.proc, W - 28 - 65, 28 + 65),
                   click_latency(display, run.proc, W / 2 + 130, H / 2 + 120)]
        else:
            # The first entry of TuxMath's menu opens the next menu.
            lat = [click_latency(display, run.proc, *args.tuxmath_click)]
        lat = [x for x in lat if x is not None]
        out["click_to_screen_ms"] = 1000 * statistics.median(lat) if lat else None
    finally:
        run.finish()
    return out


def measure_scene(args, display, sound, workdir, scene, seed, frames=None):
    """numbers started straight into a scene: idle load there, or its frame times."""
    run = Run(args, display, sound, workdir, scene)
    argv = [args.game, "--window", f"{W}x{H}", "--prefs", os.path.join(run.home, "prefs.txt"), "--bench", run.bench,
            "--scene", scene, "--seed", str(seed)]
    if frames:
        argv += ["--frames", str(frames)]
    t0 = run.start(argv)
    out = {}
    try:
        e = bench_event(run.bench, lambda e: e.get("event") == "scene" and e.get("name") == scene, now() + 20,
                        run.proc)
        out["ready_s"] = e["t"] - t0 if e else None
        if frames:
            run.proc.wait(frames / 60 * 3 + 30)
        else:
            _, settled = watch(display, run.proc, t0, args.quiet, 20)
            out["settled_s"] = settled
            time.sleep(1.0)
            st = status(run.proc.pid)
            out["rss_mib"] = int(st["VmRSS"].split()[0]) / 1024
            out["threads"] = int(st["Threads"])
            cpu = idle_cpu([run.proc.pid, sound.pid()], args.idle)
            out["idle_cpu_pct"] = cpu[run.proc.pid]
            out["sound_server_idle_cpu_pct"] = cpu.get(sound.pid())
    finally:
        run.finish()
    if frames:
        for e in read_bench(run.bench):
            if e.get("event") == "frames" and e.get("scene") == scene:
                out.update(frames=e["count"], drawn=e["drawn"], frame_p50_ms=e["p50_ms"], frame_p99_ms=e["p99_ms"],
                           frame_max_ms=e["max_ms"])
    return out


# ---- summary ----

def medians(runs):
    keys = [k for k in runs[0] if isinstance(runs[0][k], (int, float)) or runs[0][k] is None]
    out = {}
    for k in keys:
        vals = [r[k] for r in runs if isinstance(r.get(k), (int, float))]
        out[k] = round(statistics.median(vals), 4) if vals else None
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "game", "numbers"))
    ap.add_argument("--tuxmath", default=shutil.which("tuxmath") or "/usr/games/tuxmath")
    ap.add_argument("--tuxmath-click", type=float, nargs=2, default=None, metavar=("X", "Y"),
                    help="where a click answers on TuxMath's menu (default: its first entry)")
    ap.add_argument("--rounds", type=int, default=6)
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of each idle window")
    ap.add_argument("--quiet", type=float, default=2.0, help="seconds without a change that count as settled")
    ap.add_argument("--pop-frames", type=int, default=1800, help="frames of the pop scene run (0: none)")
    ap.add_argument("--quick", action="store_true", help="1 round, 3 s idle windows, 600 pop frames")
    ap.add_argument("--json", help="also write the JSON here")
    args = ap.parse_args()
    if args.quick:
        args.rounds, args.idle, args.pop_frames = 1, 3.0, 600
    if not os.access(args.game, os.X_OK):
        sys.exit(f"measure.py: no game at {args.game} (build it: cmake --preset release && "
                 "cmake --build build/release)")
    have_tux = os.access(args.tuxmath, os.X_OK)
    if args.tuxmath_click is None:
        args.tuxmath_click = (680, 226)  # "Play Alone", full screen at 1280x800

    # Stopped from outside, it still ends the programs it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    workdir = tempfile.mkdtemp(prefix="numbers-measure-")
    display = sound = None
    result = {"screen": f"{W}x{H}", "rounds": args.rounds, "idle_window_s": args.idle, "cores": os.cpu_count()}
    status_code = 0
    try:
        display = Display(workdir)
        sound = SoundServer(workdir)
        result["sound_server"] = "pulseaudio, null sink" if sound.proc else None
        raw = {"numbers": [], "tuxmath": [], "numbers_puzzle": []}
        for r in range(args.rounds):
            raw["numbers"].append(measure_menu(args, display, sound, workdir, "numbers"))
            if have_tux:
                raw["tuxmath"].append(measure_menu(args, display, sound, workdir, "tuxmath"))
            raw["numbers_puzzle"].append(measure_scene(args, display, sound, workdir, "MapShadows", 1 + r))
            print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
        if args.pop_frames:
            # Seed 2 draws the fruit pattern: 120 copies with their tweens.
            result["busiest_scene"] = dict(scene="PopScene", seed=2, **measure_scene(
                args, display, sound, workdir, "PopScene", 2, args.pop_frames))
        result["numbers"] = medians(raw["numbers"])
        result["numbers"]["thread_names"] = raw["numbers"][-1]["thread_names"]
        result["numbers_puzzle"] = medians(raw["numbers_puzzle"])
        result["tuxmath"] = medians(raw["tuxmath"]) if raw["tuxmath"] else None
        if result["tuxmath"]:
            result["tuxmath"]["thread_names"] = raw["tuxmath"][-1]["thread_names"]
            ratios = {}
            for k, v in result["numbers"].items():
                t = result["tuxmath"].get(k)
                if isinstance(v, (int, float)) and isinstance(t, (int, float)) and t:
                    ratios[k] = round(v / t, 3)
            result["ratio_numbers_to_tuxmath"] = ratios
        n = result["numbers"]
        tux_rss = result["tuxmath"]["rss_mib"] if result["tuxmath"] else None

        def at_most(v, limit):
            return v is not None and v <= limit

        result["targets"] = {
            k: {"limit": lim, "value": n.get(k), "met": at_most(n.get(k), lim)} for k, lim in TARGETS.items()}
        result["targets"]["rss_below_tuxmath"] = {
            "value": n.get("rss_mib"), "tuxmath": tux_rss,
            "met": tux_rss is not None and n.get("rss_mib") is not None and n["rss_mib"] < tux_rss}
        result["raw"] = raw
    except Crash as e:
        print(f"measure.py: {e}", file=sys.stderr)
        status_code = 1
    finally:
        if sound:
            sound.close()
        if display:
            display.close()
    if status_code == 0:
        text = json.dumps(result, indent=2)
        print(text)
        if args.json:
            with open(args.json, "w") as f:
                f.write(text + "\n")
        summary(result)
    shutil.rmtree(workdir, ignore_errors=True)
    return status_code


def summary(result):
    n, t, p = result["numbers"], result.get("tuxmath") or {}, result["numbers_puzzle"]

    def f(v, unit=""):
        return "-" if v is None else (f"{v:.3g}{unit}" if isinstance(v, float) else f"{v}{unit}")

    rows = [("first frame (s)", "first_frame_s"), ("menu ready (s)", "ready_s"), ("menu settled (s)", "settled_s"),
            ("resident at menu (MiB)", "rss_mib"), ("threads at menu", "threads"),
            ("idle CPU at menu (%)", "idle_cpu_pct"), ("sound server idle (%)", "sound_server_idle_cpu_pct"),
            ("click to screen (ms)", "click_to_screen_ms")]
    print(f"{'':26}{'numbers':>12}{'TuxMath':>12}", file=sys.stderr)
    for label, k in rows:
        print(f"{label:26}{f(n.get(k)):>12}{f(t.get(k)):>12}", file=sys.stderr)
    print(f"{'puzzle idle CPU (%)':26}{f(p.get('idle_cpu_pct')):>12}", file=sys.stderr)
    print(f"{'puzzle sound server (%)':26}{f(p.get('sound_server_idle_cpu_pct')):>12}", file=sys.stderr)
    b = result.get("busiest_scene")
    if b:
        print(f"{'pop scene frame p50/p99':26}{f(b.get('frame_p50_ms'))}/{f(b.get('frame_p99_ms'))} ms", file=sys.stderr)
    met = [k for k, v in result["targets"].items() if v["met"]]
    missed = [k for k, v in result["targets"].items() if not v["met"]]
    print("targets met: " + (", ".join(met) or "none") + "; missed: " + (", ".join(missed) or "none"),
          file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
