/* swerve: steer the ball, take the grey targets, dodge the bouncing crowd. */
#include "shell.h"

/* One game for the whole run; kept out of main's stack frame because of its
 * size on the console. */
static Shell shell;

int main(int, char **)
{
    const int status = startShell(shell);
    if (status != 0)
        return status;
    while (runFrame(shell)) {
    }
    return handOverToLauncher(shell);
}
