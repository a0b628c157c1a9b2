/* The console's and the desktop's SDL sleep for the game themselves. */
#include "shell/platform.h"

void sleepBeforeFrame(Uint32 ms) { SDL_Delay(ms); }

bool waitForEvent(SDL_Event &event) { return SDL_WaitEvent(&event) != 0; }
