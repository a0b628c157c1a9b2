/* The console's one path from an event to a button. */
#ifndef SWERVE_CONSOLE_BUTTONS_H
#define SWERVE_CONSOLE_BUTTONS_H

#include "shell/buttons.h"

#include <SDL.h>

/* Every control arrives as a button of joystick 0, numbered as the game
 * numbers them, and is read as it is; returns false for any other event. */
bool joystickButtonChange(const SDL_Event &event, ButtonChange &change);

#endif
