/* What the desktop (and browser) build does with input beyond the console's
 * buttons: pads, pause, full screen, and keeping keys prompt. The console's
 * SDL queues nothing but its buttons, so the console build compiles these
 * to plain button reading and makes no SDL call of its own here. */
#ifndef SWERVE_DESKTOP_INPUT_H
#define SWERVE_DESKTOP_INPUT_H

#include "buttons.h"
#include "game/game_state.h"
#include "pad.h"

#include <SDL.h>

struct Shell;

/* What the desktop's controls remember from one event to the next. */
struct DesktopInput {
    /* Which held directions were last pressed by a key rather than by a
     * pad: only those may be released by reading the keyboard's state. */
    bool heldByKey[HeldDirectionCount];
    const PadLayout *padLayout;
    PadState pad;
    /* The Enter key that went down with Alt (full screen) until it comes
     * up, so that its release does not count as the next-game button. */
    SDLKey fullScreenEnter;
    bool pauseRequested; /* read in this frame; the pause starts after its flip */
};

/* Called by start-up just before SDL starts: asks for sdl12-compat's
 * game-controller mode and sharp scaling, unless the player chose. */
void prepareDesktopInput();

/* Called by start-up once SDL has started. Event kinds the game never
 * reads (mouse motion and buttons, expose, resize, window-system messages)
 * are kept out of SDL's queue from then on, so they never take a frame's
 * one read from a key. */
void startDesktopInput(Shell &shell);

/* Turns one event into the button changes it stands for; returns how many.
 * On the console that is the joystick button, or nothing. */
int buttonChangesFromEvent(Shell &shell, const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent]);

/* Applies a direction button's change (0..7) to the held directions; the
 * desktop also notes whether a key or a pad made it. */
void holdDirection(Shell &shell, const SDL_Event &event, const ButtonChange &change);

/* Called when the frame's read finds SDL's queue empty: every event SDL
 * saw has been read, so a direction whose keys are all up by SDL's own
 * keyboard state lost its release to a full queue. It is released now. */
void releaseDirectionsOfReleasedKeys(Shell &shell);

/* Acts on a change that only the desktop has, read during play or on the
 * game-over screen: asks for a pause, or switches full screen. Returns true
 * when the window must be shown again (SDL_Flip) to show the same picture. */
bool applyDesktopControl(Shell &shell, const ButtonChange &change);

/* Called after each frame's flip: when a pause was asked for during play,
 * marks the playfield as paused and waits (pause.cpp). */
void pauseIfAsked(Shell &shell);

#endif
