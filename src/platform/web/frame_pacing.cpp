/* The frame delay in the browser (platform.h's sleepBeforeFrame).
 * Emscripten's own SDL_Delay is one browser timer, and browser timers fire
 * late: a 10 ms one about every 11.5 ms in Chromium, which would play the
 * game 10 to 35 % slower than the desktop, where a frame lasts the delay
 * plus the frame's work. This one keeps that pace on average: the time a timer overslept is taken off the next
 * delay. It always sleeps on a timer, so the browser can show the frame and
 * deliver keys, and the CPU is never spun. */
#include "shell/platform.h"

#include <emscripten/emscripten.h>

/* web/page_library.js: whether this run is a replay the page plays as fast
 * as it can (the pictures and clips, web/clips.js). */
extern "C" int swerve_page_fast_replay(void);

namespace {

/* What the last delay overslept, in ms, paid back by the next one (or, if
 * it woke early, added). A stall longer than a whole delay (a hidden tab's
 * timers run once a second) is not made up for with a burst of frames. */
double owed = 0;

double clamp(double value, double low, double high)
{
    return value < low ? low : value > high ? high : value;
}

/* A fast replay gives the page its thread back (a timer of 0 ms, which
 * browsers stretch to 4 ms) once it has worked this long, not every frame:
 * a frame's work is microseconds, and a yield each frame would play no
 * faster than 250 frames a second. */
const double FastReplayWorkMs = 25;
bool fastAsked = false, fast = false;
double fastReplayYielded = 0; /* when it last yielded */

bool fastReplay()
{
    if (!fastAsked) {
        fastAsked = true;
        fast = swerve_page_fast_replay() != 0;
        fastReplayYielded = emscripten_get_now();
    }
    return fast;
}

} // namespace

void sleepBeforeFrame(Uint32 ms)
{
    if (fastReplay()) {
        if (emscripten_get_now() - fastReplayYielded >= FastReplayWorkMs) {
            emscripten_sleep(0);
            fastReplayYielded = emscripten_get_now();
        }
        return;
    }
    const double wanted = ms - owed; /* 0 to twice ms */
    const double due = emscripten_get_now() + wanted;
    emscripten_sleep(static_cast<unsigned>(wanted + 0.5));
    owed = clamp(emscripten_get_now() - due, -double(ms), double(ms));
}
