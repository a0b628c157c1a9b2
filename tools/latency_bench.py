#!/usr/bin/env python3
"""Key-to-frame latency of the desktop game in a real X window.

    latency_bench.py GAME PAD_LIBRARY [TRIALS] [--pads-only]

Run inside an X display (tools/latency-bench.sh starts Xvfb). GAME is the
benchmark build of the game (bench/flip_log.cpp), which logs for every frame
it shows the time, the player's position, the directions held and the time
of the frame's read of its one event. For each trial this presses keypad 9
or keypad 1 (a diagonal, which no pad's stick holds) through the X server's
XTest extension, and takes the time from just before the press to the first
frame that holds that direction, and how many of the game's reads that
frame's read was, counting from the press (1: the next read took it). It
does so with the mouse idle, with the mouse sweeping the window (a few
hundred motion events a second), the same two again with the game reading
every event kind, as it did before it ignored the ones it never reads, and
with a pad plugged in (PAD_LIBRARY, bench/virtual_pad_preload.cpp, preloaded:
a virtual SDL 2 pad whose stick turns in circles, or rests, trembling), in
sdl12-compat's game-controller mode and in its raw joystick mode.
--pads-only runs only the pad cases.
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
    def __init__(self, path, read_all_events, pad_library=None, pad="circles", controller_mode=True):
        self.log = tempfile.NamedTemporaryFile(prefix="swerve-flips-", delete=False).name
        env = dict(os.environ, SWERVE_FLIP_LOG=self.log, SDL_AUDIODRIVER="dummy",
                   SDL12COMPAT_WINDOW_SCALING="3", SDL12COMPAT_SCALE_METHOD="nearest",
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("SDL_VIDEODRIVER", None)
        if read_all_events:
            env["SWERVE_BENCH_READ_ALL_EVENTS"] = "1"
        if pad_library:
            env["LD_PRELOAD"] = pad_library
            env["SWERVE_BENCH_PAD"] = pad
            env["SDL12COMPAT_USE_GAME_CONTROLLERS"] = "1" if controller_mode else "0"
        self.process = subprocess.Popen([path], env=env)
        self.window = xdotool("search", "--sync", "--name", "^swerve$").split()[0]
        xdotool("windowfocus", "--sync", self.window)
        geometry = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.split())
        self.left, self.top = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        self.offset = 0
        self.frames = []  # (ns, x, y, held, read_ns)

    def read_frames(self):
        with open(self.log) as f:
            f.seek(self.offset)
            data = f.read()
        complete = data[: data.rfind("\n") + 1]
        self.offset += len(complete)
        for line in complete.splitlines():
            self.frames.append(tuple(int(value) for value in line.split()))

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


UP_RIGHT, DOWN_LEFT = 7, 3  # the game's Direction numbers


def trial(game, keyboard):
    """One press; (latency in ns, reads waited), or None when a game over got in the way."""
    game.read_frames()
    if not game.frames:
        return None
    x0 = game.frames[-1][1]
    key, direction = ("KP_9", UP_RIGHT) if x0 < 110 else ("KP_1", DOWN_LEFT)
    seen = len(game.frames)
    start = time.monotonic_ns()
    keyboard.key(key, True)
    shown = None
    deadline = time.monotonic() + 1.0
    while shown is None and time.monotonic() < deadline:
        time.sleep(0.002)
        game.read_frames()
        reads = 0
        for ns, _, _, held, read_ns in game.frames[seen:]:
            if read_ns > start:
                reads += 1
                if held >> direction & 1:
                    shown = (ns - start, reads)
                    break
    time.sleep(0.03)
    keyboard.key(key, False)
    time.sleep(0.1)
    return shown


def measure(game, keyboard, trials):
    """Latencies in ms, and how many presses never showed within a second."""
    shown = []  # (ms, reads)
    lost = 0
    while len(shown) + lost < trials:
        if not game.playing():
            continue
        result = trial(game, keyboard)
        if result is not None:
            shown.append((result[0] / 1e6, result[1]))
        elif game.playing():
            lost += 1  # still playing: the press took longer than a second, or never came
    return shown, lost


def frame_ms(game):
    times = [frame[0] for frame in game.frames[-400:]]
    return statistics.median(b - a for a, b in zip(times, times[1:])) / 1e6


def report(name, measured):
    shown, lost = measured
    presses = len(shown) + lost
    within = sum(1 for _, reads in shown if reads <= 2)
    if not shown:
        print(f"| {name} | {presses} | | | | {lost} | 0 % |", flush=True)
        return
    latencies = sorted(ms for ms, _ in shown)
    p90 = latencies[int(0.9 * (len(latencies) - 1))]
    print(f"| {name} | {presses} | {statistics.median(latencies):.1f} | {p90:.1f} | "
          f"{latencies[-1]:.1f} | {lost} | {100 * within / presses:.0f} % |", flush=True)


def main(argv):
    args = [arg for arg in argv[1:] if not arg.startswith("--")]
    pads_only = "--pads-only" in argv
    path, pad_library = args[0], os.path.abspath(args[1])
    trials = int(args[2]) if len(args) > 2 else 30
    keyboard = XTest()
    print("| game, mouse or pad | presses | median (ms) | 90th percentile (ms) | worst (ms) | not shown within 1 s "
          "| read within 2 frames |")
    print("|---|---:|---:|---:|---:|---:|---:|", flush=True)
    frames = []
    if not pads_only:
        for read_all, label in ((False, "as shipped"), (True, "reading every event kind")):
            game = Game(path, read_all)
            try:
                report(f"{label}, mouse idle", measure(game, keyboard, trials))
                frames.append((label, frame_ms(game)))
                with MouseSweep(game) as sweep:
                    sweeping = measure(game, keyboard, trials)
                report(f"{label}, mouse sweeping ({sweep.rate:.0f} moves/s)", sweeping)
            finally:
                game.quit()
    for pad, controller_mode, label in (("circles", True, "pad's stick turning in circles, game-controller mode"),
                                        ("rest", True, "pad at rest, trembling, game-controller mode"),
                                        ("circles", False, "pad's stick turning in circles, raw joystick mode")):
        game = Game(path, False, pad_library, pad, controller_mode)
        try:
            report(label, measure(game, keyboard, trials))
            frames.append((label, frame_ms(game)))
        finally:
            game.quit()
    print("\nA frame lasted " + ", ".join(f"{ms:.2f} ms {label}" for label, ms in frames) +
          " (median of the last 400 frames).")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
