/* What the input code (keyboard_and_pad_input.cpp) asks of this build's SDL, which differs
 * between the desktop's SDL 1.2 and the browser's: each has its own
 * sdl_input.cpp. */
#ifndef SWERVE_SDL_INPUT_H
#define SWERVE_SDL_INPUT_H

#include "shell/platform.h"

/* Called by startInput: keeps event kinds the game never reads out of SDL's
 * queue. */
void keepUnreadEventsOut();

/* Whether a key bound to the direction is down by SDL's own keyboard state. */
bool keyStillDown(int direction);

/* Called by startInput after keepUnreadEventsOut: keeps a pad's axis
 * motion that changes no direction out of SDL's queue (event_filter.h). */
void filterPadAxes(PlatformInput &input);

/* The button changes a pad's axis event stands for. */
int stickChanges(PlatformInput &input, const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent]);

#endif
