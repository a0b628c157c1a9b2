/* The console's start-up: its SDL starts its frame buffer, sound and
 * buttons in one call, and it has no window and nobody reading standard
 * error. */
#include "shell/platform.h"

bool displayAvailable() { return true; }
void prepareSdl() {}

/* Only a display or terminal it cannot use makes this fail. */
bool startSdl() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) >= 0; }

bool videoIsVisible() { return true; }
void fitWindowToDesktop(int, int) {} /* its screen is 320x240 */
void nameWindow() {}
