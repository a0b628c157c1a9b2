/* The buttons the shell reads. The console's are its joystick 0's own
 * numbers; every platform turns its events into these (platform.h). */
#ifndef SWERVE_BUTTONS_H
#define SWERVE_BUTTONS_H

enum {
    /* Buttons 0..7 are the stick's eight directions, numbered like Direction. */
    LastDirectionButton = 7,
    ButtonNextGame = 13, /* B */
    ButtonQuit = 14      /* X */
};

/* Controls the console does not have, numbered past its 19 buttons: its
 * SDL never reports them, so on the console they never happen. */
enum {
    ButtonPause = 20,      /* pauses and resumes */
    ButtonFullScreen = 21, /* switches full screen */
    ButtonPadStart = 22,   /* a pad's Start: pauses and resumes, or starts the next game */
    ButtonPicture = 23     /* saves a picture of the screen */
};

/* One event changes at most this many buttons: a pad's hat moving from one
 * diagonal to the opposite one releases two directions and presses two. */
enum { MaxChangesPerEvent = 4 };

struct ButtonChange {
    int button;
    bool pressed; /* false: released */
};

/* Whether the button is one of the stick's eight directions (0..7). Inline,
 * since the platforms ask it too and link nothing of the shell. */
inline bool isDirectionButton(int button) { return button >= 0 && button <= LastDirectionButton; }

/* Whether the button pauses and resumes: the pause button or a pad's Start. */
inline bool isPauseButton(int button) { return button == ButtonPause || button == ButtonPadStart; }

/* On the game-over screen: whether the change starts the next game. The
 * console's rule is button 13 pressed or released; a pad's Start counts
 * when pressed only, since its release may end a press that paused, or
 * that came with the hit, and must not start a game nobody asked for. */
bool startsNextGame(const ButtonChange &change);

#endif
