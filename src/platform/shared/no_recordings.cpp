/* The console and the desktop record no games (platform.h): the shell's
 * hooks for them do nothing there. */
#include "shell/platform.h"

void gameStarts() {}
void directionChangeApplied(const ButtonChange &) {}
int replayedChanges(ButtonChange[MaxReplayedChangesPerFrame]) { return 0; }
