/* What the desktop build does with input beyond mapping events onto the
 * console's buttons. The console's SDL queues nothing but its buttons, so
 * the console build compiles these to nothing and makes no SDL call here. */
#ifndef SWERVE_DESKTOP_INPUT_H
#define SWERVE_DESKTOP_INPUT_H

#include "buttons.h"
#include "game/game_state.h"

#include <SDL.h>

struct Shell;

/* Which held directions were last pressed by a key rather than by a pad:
 * only those may be released by reading the keyboard's state. */
struct KeyHolds {
    bool byKey[HeldDirectionCount];
};

/* Called by start-up once SDL has started. Event kinds the game never
 * reads (mouse motion and buttons, expose, resize, window-system messages)
 * are kept out of SDL's queue from then on, so they never take a frame's
 * one read from a key. */
void startDesktopInput(Shell &shell);

/* Called for every direction change the frame applies, with the event it
 * came from. */
void noteDirectionHolder(Shell &shell, const SDL_Event &event, const ButtonChange &change);

/* Called when the frame's read finds SDL's queue empty: every event SDL
 * saw has been read, so a direction whose keys are all up by SDL's own
 * keyboard state lost its release to a full queue. It is released now. */
void releaseDirectionsOfReleasedKeys(Shell &shell);

#endif
