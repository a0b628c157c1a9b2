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

/* Pictures already named, by a hash of their whole path (FNV-1a): the game
 * loads 14 different files, wherever its folder is. */
enum { ReportedPictureSlots = 32 };
static unsigned long reportedPaths[ReportedPictureSlots];
static int reportedPathCount = 0;

static unsigned long pathHash(const char *path)
{
    unsigned long hash = 2166136261UL;
    for (const char *c = path; *c; ++c)
        hash = ((hash ^ static_cast<unsigned char>(*c)) * 16777619UL) & 0xFFFFFFFFUL;
    return hash;
}

/* Remembers path; false if it was already remembered. */
static bool firstReportOf(const char *path)
{
    const unsigned long hash = pathHash(path);
    for (int i = 0; i < reportedPathCount; ++i)
        if (reportedPaths[i] == hash)
            return false;
    if (reportedPathCount < ReportedPictureSlots)
        reportedPaths[reportedPathCount++] = hash;
    return true;
}

void reportPictureNotLoaded(const char *path)
{
    if (firstReportOf(path))
        fprintf(stderr, "swerve: could not load the picture %s, playing on without it: %s\n", path,
                IMG_GetError());
}

#endif
