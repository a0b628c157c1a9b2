/* The frame delay in the browser (platform.h's sleepBeforeFrame).
 * Emscripten's own SDL_Delay is one browser timer, and browser timers fire
 * late: a 10 ms one about every 11.5 ms in Chromium, which would play the
 * game 10 to 35 % slower than the desktop, where a frame lasts the delay
 * plus the frame's work. This one keeps that pace on average: the time a timer overslept is taken off the next
 * delay. It always sleeps on a timer, so the browser can show the frame and
 * deliver keys, and the CPU is never spun. */
#include "shell/platform.h"

#include <emscripten/emscripten.h>

namespace {

/* What the last delay overslept, in ms, paid back by the next one (or, if
 * it woke early, added). A stall longer than a whole delay (a hidden tab's
 * timers run once a second) is not made up for with a burst of frames. */
double owed = 0;

double clamp(double value, double low, double high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

void sleepBeforeFrame(Uint32 ms)
{
    const double wanted = ms - owed; /* 0 to twice ms */
    const double due = emscripten_get_now() + wanted;
    emscripten_sleep(static_cast<unsigned>(wanted + 0.5));
    owed = clamp(emscripten_get_now() - due, -double(ms), double(ms));
}
