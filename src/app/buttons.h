/* The console's buttons, as joystick 0 of its SDL reports them. Buttons 0..7
 * are the stick's eight directions, numbered like Direction. */
#ifndef SWERVE_BUTTONS_H
#define SWERVE_BUTTONS_H

#include <SDL.h>

enum {
    LastDirectionButton = 7,
    ButtonNextGame = 13, /* B */
    ButtonQuit = 14      /* X */
};

struct ButtonChange {
    int button;
    bool pressed; /* false: released */
};

/* Turns one SDL event into a button change, or returns false when the event
 * means nothing to the game. Joystick buttons pass through as they are; the
 * desktop build also maps keys onto the same numbers and treats closing the
 * window as a press of the quit button. */
bool buttonChangeFromEvent(const SDL_Event &event, ButtonChange &change);

#ifndef SWERVE_CONSOLE
/* Whether any key bound to the button is down in SDL's keyboard state, as
 * SDL_GetKeyState returns it. */
bool anyKeyDownFor(int button, const Uint8 *keyState);
#endif

#endif
