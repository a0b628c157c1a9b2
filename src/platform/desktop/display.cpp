/* Without a display the desktop's SDL falls back to an invisible offscreen
 * screen or a text-mode one (which may end the process itself when there is
 * no terminal): the game would run where nobody can see or quit it. These
 * checks say so on standard error and refuse. */
#include "shell/platform.h"

#include "platform/desktop/environment.h"

#include <stdio.h>
#include <string.h>

static bool sayNoDisplay()
{
    fprintf(stderr, "swerve: no display found; start it from a graphical desktop session "
                    "(or choose a video driver with SDL_VIDEODRIVER)\n");
    return false;
}

/* A display, or a video driver chosen by hand. */
bool displayAvailable()
{
    if (variableIsSet("DISPLAY") || variableIsSet("WAYLAND_DISPLAY") || variableIsSet("SDL_VIDEODRIVER"))
        return true;
    return sayNoDisplay();
}

bool videoIsVisible()
{
    /* What SDL falls back to when the display cannot be reached:
     * sdl12-compat's invisible screen, or classic SDL's text-mode drivers. */
    static const char *const fallbacks[] = {"offscreen", "caca", "aalib"};
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    for (size_t i = 0; i < sizeof fallbacks / sizeof fallbacks[0]; ++i)
        if (strcmp(driver, fallbacks[i]) == 0)
            return sayNoDisplay();
    return true;
}
