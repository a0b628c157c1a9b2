#!/usr/bin/env python3
"""Key-to-frame latency of the desktop game in a real X window.

    latency_bench.py GAME [TRIALS]

Run inside an X display (tools/latency-bench.sh starts Xvfb). GAME is the
benchmark build of the game (bench/flip_log.cpp), which logs the time and
the player's position of every frame it shows. For each trial this presses
an arrow key through the X server's XTest extension and takes the time from
just before the press to the first frame in which the player has moved that
way: once with the
mouse idle, once with the mouse sweeping the window (a few hundred motion
events a second), and the same two again with the game reading every event
kind, as it did before it ignored the ones it never reads.
"""

import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time


class XTest:
    """Key presses and pointer moves sent straight to the X server (libXtst),
    so that the time taken just before a press is the time it was made."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("cannot open the X display")

    def key(self, name, pressed):
        keycode = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 1 if pressed else 0, 0)
        self.x11.XFlush(self.display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Game:
    def __init__(self, path, read_all_events):
        self.log = tempfile.NamedTemporaryFile(prefix="swerve-flips-", delete=False).name
        env = dict(os.environ, SWERVE_FLIP_LOG=self.log, SDL_AUDIODRIVER="dummy",
                   SDL12COMPAT_WINDOW_SCALING="3", SDL12COMPAT_SCALE_METHOD="nearest",
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("SDL_VIDEODRIVER", None)
        if read_all_events:
            env["SWERVE_BENCH_READ_ALL_EVENTS"] = "1"
        self.process = subprocess.Popen([path], env=env)
        self.window = xdotool("search", "--sync", "--name", "^swerve$").split()[0]
        xdotool("windowfocus", "--sync", self.window)
        geometry = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.split())
        self.left, self.top = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        self.offset = 0
        self.frames = []  # (ns, x, y)

    def read_frames(self):
        with open(self.log) as f:
            f.seek(self.offset)
            data = f.read()
        complete = data[: data.rfind("\n") + 1]
        self.offset += len(complete)
        for line in complete.splitlines():
            ns, x, y = line.split()
            self.frames.append((int(ns), int(x), int(y)))

    def playing(self):
        """True when frames are being shown; on the game-over screen, starts the next game."""
        count = len(self.frames)
        time.sleep(0.1)
        self.read_frames()
        if len(self.frames) > count:
            return True
        xdotool("key", "Return")
        time.sleep(0.2)
        return False

    def quit(self):
        xdotool("key", "Escape")
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.unlink(self.log)


class MouseSweep:
    """Moves the pointer back and forth across the window until stopped."""

    def __init__(self, game, per_second=500):
        self.game = game
        self.interval = 1.0 / per_second
        self.moves = 0
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run)

    def run(self):
        pointer = XTest()  # its own connection: this runs beside the presses
        g = self.game
        while not self.stop.is_set():
            self.moves += 1
            pointer.move(g.left + 5 + (self.moves * 37) % (g.width - 10), g.top + 5 + (self.moves * 23) % (g.height - 10))
            time.sleep(self.interval)

    def __enter__(self):
        self.started = time.monotonic()
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.stop.set()
        self.thread.join()
        self.rate = self.moves / (time.monotonic() - self.started)


def trial(game, keyboard):
    """One press; its latency in ns, or None when a game over got in the way."""
    game.read_frames()
    if not game.frames:
        return None
    _, x0, _ = game.frames[-1]
    key, sign = ("Right", 1) if x0 < 110 else ("Left", -1)
    seen = len(game.frames)
    start = time.monotonic_ns()
    keyboard.key(key, True)
    latency = None
    deadline = time.monotonic() + 1.0
    while latency is None and time.monotonic() < deadline:
        time.sleep(0.002)
        game.read_frames()
        for ns, x, _ in game.frames[seen:]:
            if ns > start and (x - x0) * sign > 0:
                latency = ns - start
                break
    time.sleep(0.03)
    keyboard.key(key, False)
    time.sleep(0.1)
    return latency


def measure(game, keyboard, trials):
    """Latencies in ms, and how many presses never showed within a second."""
    latencies = []
    lost = 0
    while len(latencies) + lost < trials:
        if not game.playing():
            continue
        latency = trial(game, keyboard)
        if latency is not None:
            latencies.append(latency / 1e6)
        elif game.playing():
            lost += 1  # still playing: the press took longer than a second, or never came
    return latencies, lost


def frame_ms(game):
    times = [ns for ns, _, _ in game.frames[-400:]]
    return statistics.median(b - a for a, b in zip(times, times[1:])) / 1e6


def report(name, measured, frame):
    latencies, lost = measured
    presses = len(latencies) + lost
    within = sum(1 for latency in latencies if latency <= 2 * frame)
    if not latencies:
        print(f"| {name} | {presses} | | | | {lost} | 0 % |", flush=True)
        return
    latencies.sort()
    p90 = latencies[int(0.9 * (len(latencies) - 1))]
    print(f"| {name} | {presses} | {statistics.median(latencies):.1f} | {p90:.1f} | "
          f"{latencies[-1]:.1f} | {lost} | {100 * within / presses:.0f} % |", flush=True)


def main(argv):
    path = argv[1]
    trials = int(argv[2]) if len(argv) > 2 else 30
    keyboard = XTest()
    print("| game, mouse | presses | median (ms) | 90th percentile (ms) | worst (ms) | not shown within 1 s | within 2 frames |")
    print("|---|---:|---:|---:|---:|---:|---:|", flush=True)
    frames = []
    for read_all, label in ((False, "as shipped"), (True, "reading every event kind")):
        game = Game(path, read_all)
        try:
            idle = measure(game, keyboard, trials)
            frame = frame_ms(game)
            report(f"{label}, mouse idle", idle, frame)
            with MouseSweep(game) as sweep:
                sweeping = measure(game, keyboard, trials)
            report(f"{label}, mouse sweeping ({sweep.rate:.0f} moves/s)", sweeping, frame)
            frames.append(frame)
        finally:
            game.quit()
    print(f"\nA frame lasted {frames[0]:.2f} ms as shipped, {frames[1]:.2f} ms reading every event kind "
          "(median of the last 400 frames with the mouse idle).")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
