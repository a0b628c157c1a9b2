/* A browser shows a pad to the page only once a button on it is pressed,
 * usually long after the game opened joystick 0 at start-up. A pad that
 * appears later is opened when the browser announces it, so its buttons,
 * stick and d-pad reach the game, read in the browser's standard layout
 * (pad.h). */
#include <SDL.h>

#include <emscripten/html5.h>

namespace {

EM_BOOL openAnnouncedPad(int, const EmscriptenGamepadEvent *pad, void *)
{
    if (pad->index == 0)
        SDL_JoystickOpen(0);
    return EM_TRUE;
}

/* Listens from program start: the game itself never looks for pads again. */
struct PadConnection {
    PadConnection() { emscripten_set_gamepadconnected_callback(0, EM_TRUE, openAnnouncedPad); }
};
const PadConnection padConnection;

} // namespace
