#include "shell/platform.h"

/* The window's title bar (the page's title in a browser). */
void nameWindow() { SDL_WM_SetCaption("swerve", "swerve"); }
