/* Pause: a control the console does not have (its SDL never reports its
 * buttons, so there it never happens). The frame a pause
 * stops on stays on the screen with a pause sign over the playfield, and
 * the game sleeps in waitForEvent until the player resumes; when the window
 * is uncovered or restored meanwhile, that picture is shown again. Nothing
 * of the game runs meanwhile, so a paused game goes on exactly as it would
 * have without the pause. */
#include "shell/shell.h"

#include "render/pause_mark.h"
#include "shell/input.h"

void pauseIfAsked(Shell &shell)
{
    const bool asked = shell.pauseRequested;
    shell.pauseRequested = false;
    /* Only a game in play pauses: a request read in the frame of a hit, or
     * of a quit, is dropped. */
    if (!asked || shell.quitRequested || !gameInPlay(shell.state))
        return;
    drawPauseMark(shell.screen);
    SDL_Flip(shell.screen);
    waitForTheEndOfTheWait(shell, PauseScreen);
    /* As when play's read finds the queue empty: a direction whose key is
     * up by SDL's keyboard state lost its release, and is let go. */
    ButtonChange releases[HeldDirectionCount];
    applyButtonChanges(shell, PauseScreen, releases, releasesOfKeysAlreadyUp(shell.state.held, releases));
}
