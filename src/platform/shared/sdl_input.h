/* What the keyboard and pad input (keyboard_and_pad_input.cpp) asks of this
 * build's SDL, which differs between the desktop's SDL 1.2 and the
 * browser's: each has its own sdl_input.cpp, which also defines the seam's
 * functions about the window that differ between them (its events and its
 * exposes). */
#ifndef SWERVE_SDL_INPUT_H
#define SWERVE_SDL_INPUT_H

#include "platform/shared/pad.h"
#include "shell/platform.h"

/* Called by startInput first: keeps event kinds the game never reads out of
 * SDL's queue. */
void keepUnreadEventsOut();

/* Called by startInput next: whatever the build's SDL needs before a pad's
 * buttons and axes reach its queue at all. */
void startPadEvents(const PadLayout &layout);

/* Called by startInput last: keeps a pad's axis motion that changes no
 * direction out of SDL's queue (the desktop's event_filter.h). */
void filterPadAxes(const PadLayout &layout);

/* Whether a key bound to the direction is down by SDL's own keyboard state. */
bool keyStillDown(int direction);

/* The button changes a pad's axis event stands for. pad holds the stick's
 * sides as the game holds them, for a build that reads them from the event;
 * the desktop's filter keeps its own. */
int stickChanges(const SDL_Event &event, const PadLayout &layout, PadState &pad,
                 ButtonChange changes[MaxChangesPerEvent]);

/* Called by stickChangesLostToAFullQueue: the changes of a stick event that
 * a full queue dropped. */
int stickChangesLost(ButtonChange changes[MaxChangesPerEvent]);

/* Whether the game's directions come from a replay (the browser's): then
 * the keys and pads only pause and end it. */
bool liveDirectionsIgnored();

#endif
