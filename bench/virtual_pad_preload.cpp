// A pad for the latency benchmark, preloaded into the game (LD_PRELOAD) by
// tools/latency_bench.py; never part of the game. Its constructor attaches a
// virtual SDL 2 pad with a game controller's layout, before the game's
// main() runs: sdl12-compat lists the pads once, in the game's SDL_Init, and
// the game opens joystick 0 right after, so the pad must exist by then.
// Attaching needs no SDL 2 subsystem started; the constructor only loads the
// same libSDL2 that sdl12-compat loads (one copy per process).
//
// Each time SDL reads the pad (every pump of the game's event queue) the
// Update callback moves its axes: the left stick turns in circles once a
// second, leaning fully, and trembles; the right stick and the triggers
// tremble. SDL then queues one event for every axis that moved.
// SWERVE_BENCH_PAD=rest keeps the left stick at rest too, trembling inside
// its dead zone.
#include "../tests/support/virtual_pad.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace {

void *sdl2 = nullptr;
int32_t instance = -1;
bool circling = true;
unsigned tremble = 12345;

int trembling()
{
    tremble = tremble * 1103515245u + 12345u;
    return static_cast<int>((tremble >> 16) % 601) - 300;
}

void movePad(void *)
{
    void *joystick = sdl2::symbol<void *(*)(int32_t)>(sdl2, "SDL_JoystickFromInstanceID")(instance);
    const auto setAxis = sdl2::symbol<int (*)(void *, int, int16_t)>(sdl2, "SDL_JoystickSetVirtualAxis");
    if (!joystick)
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double turn = 2 * M_PI * (now.tv_sec % 1000 + now.tv_nsec / 1e9);
    const double radius = circling ? 30000 : 0;
    setAxis(joystick, 0, static_cast<int16_t>(radius * cos(turn) + trembling()));
    setAxis(joystick, 1, static_cast<int16_t>(radius * sin(turn) + trembling()));
    for (int axis = 2; axis < sdl2::VirtualPad::Axes; ++axis)
        setAxis(joystick, axis, static_cast<int16_t>(trembling()));
}

__attribute__((constructor)) void attachPad()
{
    sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!sdl2)
        return;
    const char *mode = getenv("SWERVE_BENCH_PAD");
    circling = !(mode && strcmp(mode, "rest") == 0);
    sdl2::VirtualJoystickDesc desc = {};
    desc.version = sdl2::VirtualJoystickDescVersion;
    desc.type = sdl2::JoystickTypeGameController;
    desc.naxes = sdl2::VirtualPad::Axes;
    desc.nbuttons = sdl2::VirtualPad::Buttons;
    desc.axisMask = (1u << sdl2::VirtualPad::Axes) - 1;
    desc.buttonMask = (1u << sdl2::VirtualPad::Buttons) - 1;
    desc.name = "swerve benchmark pad";
    desc.update = movePad;
    const int index = sdl2::symbol<int (*)(const sdl2::VirtualJoystickDesc *)>(sdl2, "SDL_JoystickAttachVirtualEx")(&desc);
    if (index >= 0)
        instance = sdl2::symbol<int32_t (*)(int)>(sdl2, "SDL_JoystickGetDeviceInstanceID")(index);
}

} // namespace
