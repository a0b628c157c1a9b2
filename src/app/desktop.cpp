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
    /* What SDL falls back to when it finds no display: sdl12-compat's
     * invisible screen, or classic SDL's text-mode drivers. */
    static const char *const fallbacks[] = {"offscreen", "caca", "aalib"};
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    bool fellBack = false;
    for (size_t i = 0; i < sizeof fallbacks / sizeof fallbacks[0]; ++i)
        fellBack = fellBack || strcmp(driver, fallbacks[i]) == 0;
    if (!fellBack)
        return true;
    fprintf(stderr, "swerve: no display found; start it from a graphical desktop session\n");
    return false;
}

void setWindowTitle() { SDL_WM_SetCaption("swerve", "swerve"); }

#endif
