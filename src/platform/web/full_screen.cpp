/* Full screen in a browser: the page decides how a full-screen canvas is
 * scaled. */
#include "shell/platform.h"

void toggleFullScreenMode(SDL_Surface *screen) { SDL_WM_ToggleFullScreen(screen); }
