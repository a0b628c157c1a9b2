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

#ifndef SWERVE_CONSOLE
/* Controls only the desktop and the browser have, numbered past the
 * console's 19 buttons. */
enum {
    ButtonPause = 20,      /* P: pauses and resumes */
    ButtonFullScreen = 21, /* F11, Alt+Enter */
    ButtonPadStart = 22,   /* a pad's Start: pauses and resumes, or starts the next game */
    ButtonFocusLost = 23   /* the window lost the keyboard or was minimised: pauses */
};
#endif

struct ButtonChange {
    int button;
    bool pressed; /* false: released */
};

/* Turns one SDL event into a button change, or returns false when the event
 * means nothing to the game. The console build reads joystick buttons as
 * they are. The desktop build maps keys onto the same numbers, closing the
 * window onto the quit button and losing its focus onto ButtonFocusLost;
 * its pads go through pad.h instead. */
bool buttonChangeFromEvent(const SDL_Event &event, ButtonChange &change);

/* On the game-over screen: whether the change starts the next game. */
bool startsNextGame(const ButtonChange &change);

#ifndef SWERVE_CONSOLE
/* Whether any key bound to the button is down in SDL's keyboard state, as
 * SDL_GetKeyState returns it. */
bool anyKeyDownFor(int button, const Uint8 *keyState);
#endif

#endif
