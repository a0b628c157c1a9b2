#include "desktop.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef SWERVE_CONSOLE

bool desktopDisplayAvailable() { return true; }
bool desktopVideoIsVisible() { return true; }
void setWindowTitle() {}
void reportPictureNotLoaded(const char *) {}

#else

static bool sayNoDisplay()
{
    fprintf(stderr, "swerve: no display found; start it from a graphical desktop session "
                    "(or choose a video driver with SDL_VIDEODRIVER)\n");
    return false;
}

static bool isSet(const char *name)
{
    const char *value = getenv(name);
    return value && *value;
}

bool desktopDisplayAvailable()
{
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER"))
        return true;
    return sayNoDisplay();
}

bool desktopVideoIsVisible()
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

void setWindowTitle() { SDL_WM_SetCaption("swerve", "swerve"); }

/* The game loads 14 different files; paths longer than a slot are compared
 * on their first part only. */
enum { ReportedPathSlots = 32, ReportedPathLength = 256 };
static char reportedPaths[ReportedPathSlots][ReportedPathLength];
static int reportedPathCount = 0;

/* Remembers path; false if it was already remembered. */
static bool firstReportOf(const char *path)
{
    for (int i = 0; i < reportedPathCount; ++i)
        if (strncmp(reportedPaths[i], path, ReportedPathLength - 1) == 0)
            return false;
    if (reportedPathCount < ReportedPathSlots) {
        strncpy(reportedPaths[reportedPathCount], path, ReportedPathLength - 1);
        ++reportedPathCount;
    }
    return true;
}

void reportPictureNotLoaded(const char *path)
{
    if (firstReportOf(path))
        fprintf(stderr, "swerve: could not load the picture %s, playing on without it: %s\n", path,
                IMG_GetError());
}

#endif
