/* The keys of the desktop and of the browser (both build this; the table
 * is key_table.h), and the window's close button, as the console's
 * buttons; a pad goes through pad.h instead. */
#ifndef SWERVE_KEY_BUTTONS_H
#define SWERVE_KEY_BUTTONS_H

#include "shell/buttons.h"

#include <SDL.h>

/* Turns one key or quit event into a button change, or returns false when
 * the event means nothing to the game. Keys map onto the console's numbers,
 * plus pause and full screen; closing the window presses quit. */
bool keyOrQuitButtonChange(const SDL_Event &event, ButtonChange &change);

/* A key that one build binds and the other leaves alone: the desktop's F12
 * saves a picture (desktop/desktop_keys.cpp), the browser's page keeps the
 * F-keys for the browser (web/browser_leaves.cpp). Sets the button the key
 * stands for, or returns false. */
bool buttonForOwnKey(SDLKey key, int &button);

/* Whether any key bound to the button is down in SDL's keyboard state, as
 * SDL_GetKeyState returns it. */
bool anyKeyDownFor(int button, const Uint8 *keyState);

#endif
