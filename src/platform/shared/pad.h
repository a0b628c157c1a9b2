/* Gamepads on the desktop and in the browser: a pad's buttons, hat and left
 * stick turned into the console's buttons. Each platform numbers a pad in
 * its own way, so each has a layout table; padLayoutInUse picks the one. */
#ifndef SWERVE_PAD_H
#define SWERVE_PAD_H

#include "game/game_state.h"
#include "shell/buttons.h"

#include <SDL.h>

/* How far the stick must lean (of 32767) before it steers. */
enum { StickDeadZone = 12000 };

struct PadButtonBinding {
    int padButton;
    int button; /* a console button, or ButtonPadStart */
};

struct PadLayout {
    const PadButtonBinding *bindings;
    int bindingCount;
    int stickX, stickY; /* the left stick's axes */
    bool hatSteers;     /* hat 0 is the d-pad */
};

/* sdl12-compat's game-controller mode (SDL12COMPAT_USE_GAME_CONTROLLERS=1):
 * every known pad in SDL 2's controller order, A 0, B 1, X 2, Y 3, Back 4,
 * Guide 5, Start 6, the d-pad as buttons 11 to 14 (up, down, left, right),
 * the left stick as axes 0 and 1, and no hat. */
extern const PadLayout gameControllerLayout;

/* Classic SDL, or sdl12-compat with the controller mode turned off: buttons
 * are numbered by each pad's driver and mean nothing reliable, so they do
 * nothing; the hat (a d-pad on most pads) and axes 0 and 1 steer. */
extern const PadLayout rawJoystickLayout;

/* A browser's standard gamepad layout: A 0, B 1, X 2, Y 3, Back 8, Start 9,
 * the d-pad as buttons 12 to 15 (up, down, left, right), the left stick as
 * axes 0 and 1. */
extern const PadLayout browserStandardLayout;

/* Called once SDL has started: the layout of the pads this build will see
 * (sdl_input.cpp, one for the desktop, one for the browser). */
const PadLayout &padLayoutInUse();

/* Which side of the centre an axis value leans to: -1, 0 (inside the dead
 * zone) or +1. */
int stickSide(Sint16 value);

/* What the stick and the hat hold now, so that each event changes only what
 * it moved: the stick's sides (-1, 0, +1) and the hat's SDL_HAT_ bits. */
struct PadState {
    int stickX, stickY;
    Uint8 hat;
};

/* Turns one joystick event into the button changes it stands for under the
 * layout, and returns how many (at most MaxChangesPerEvent; 0 when the event
 * means nothing). The stick and the hat press and release the four straight
 * directions, so two held together give the diagonal; a stick moved from one
 * side past the centre to the other in a single event releases the old side
 * and presses the new one. */
int padChangesFromEvent(const SDL_Event &event, const PadLayout &layout, PadState &state,
                        ButtonChange changes[MaxChangesPerEvent]);

#endif
