/* A picture that does not load is named on standard error, once per path
 * however often it is loaded, with SDL_image's reason, so that a player
 * with a broken install learns why a part of the game is invisible. */
#include "shell/platform.h"

#include <SDL_image.h>

#include <stdio.h>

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
