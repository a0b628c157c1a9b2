#include "desktop.h"

#include <SDL.h>

#include <stdio.h>
#include <string.h>

#ifdef SWERVE_CONSOLE

bool checkDesktopDisplay() { return true; }
void setWindowTitle() {}

#else

bool checkDesktopDisplay()
{
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (strcmp(driver, "offscreen") != 0)
        return true;
    fprintf(stderr, "swerve: no display found; start it from a graphical desktop session\n");
    return false;
}

void setWindowTitle() { SDL_WM_SetCaption("swerve", "swerve"); }

#endif
