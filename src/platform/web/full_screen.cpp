/* Full screen in a browser: the page decides how a full-screen canvas is
 * scaled, and how large the canvas is. */
#include "shell/platform.h"

void fitWindowToDesktop(int, int) {}

void toggleFullScreenMode(SDL_Surface *screen) { SDL_WM_ToggleFullScreen(screen); }
