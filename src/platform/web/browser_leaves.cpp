/* What the browser's build leaves to the browser: the page keeps the F-keys
 * for it (F12 opens its developer tools), and a picture of the page is the
 * browser's own to take. */
#include "platform/shared/key_buttons.h"
#include "shell/platform.h"

bool buttonForOwnKey(SDLKey, int &) { return false; }

void savePicture(SDL_Surface *) {}
