/* Browser gamepads report the standard layout, where the d-pad's raw button
 * numbers 13 and 14 are the console's next-game and quit buttons. Until pads
 * are mapped onto the console's buttons, the web build opens no joystick,
 * and its SDL then reports no joystick events at all. */
#include <SDL.h>

extern "C" SDL_Joystick *SDL_JoystickOpen(int)
{
    return NULL;
}
