/* The end of the run, on the console and the desktop: the console gets its
 * menu back (the desktop build does the same, so that a test build can
 * watch it). The launcher's folder
 * and path are build settings, so a test build can point them elsewhere. */
#include "shell/platform.h"

#include <unistd.h>

#ifndef SWERVE_LAUNCHER_DIR
#define SWERVE_LAUNCHER_DIR "/usr/gp2x"
#endif
#ifndef SWERVE_LAUNCHER_PATH
#define SWERVE_LAUNCHER_PATH "/usr/gp2x/gp2xmenu"
#endif

int handOver()
{
    /* The launcher is run by its full path, so a failed chdir changes
     * nothing that matters here; a failed exec falls through to exit 0. */
    if (chdir(SWERVE_LAUNCHER_DIR) != 0) {
    }
    /* The launcher gets an empty argument list, not even a program name. */
    char *const noArguments[] = {0};
    execv(SWERVE_LAUNCHER_PATH, noArguments);
    return 0;
}
