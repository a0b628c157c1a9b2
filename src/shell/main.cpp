/* swerve: steer the ball, take the grey targets, dodge the bouncing crowd. */
#include "shell/shell.h"
#include "shell/standard_streams.h"

#include <time.h>

/* The clock seeds the random draws, read by start-up between the digit
 * pictures and SDL's start. A test build sets a fixed seed, so that its
 * games replay exactly. */
static unsigned startingSeed()
{
#ifdef SWERVE_FIXED_SEED
    return SWERVE_FIXED_SEED;
#else
    return static_cast<unsigned>(time(NULL));
#endif
}

/* One game for the whole run; kept out of main's stack frame because of its
 * size on the console. */
static Shell shell;

int main(int, char **)
{
    keepStandardStreamsOpen();
    const int status = startShell(shell, startingSeed);
    if (status != 0)
        return status;
    while (runFrame(shell)) {
    }
    stopShell(shell);
    return handOver();
}
