/* Pause, and full screen: controls the console does not have (its SDL never
 * reports their buttons, so there they never happen). The frame a pause
 * stops on stays on the screen with a pause sign over the playfield, and
 * the game sleeps in SDL_WaitEvent until the player resumes; when the window
 * is uncovered or restored meanwhile, that picture is shown again. Nothing
 * of the game runs meanwhile, so a paused game goes on exactly as it would
 * have without the pause. */
#include "shell/shell.h"

#include "render/pause_mark.h"

namespace {

/* Directions pressed or released meanwhile are applied, so a direction let
 * go during the pause is not held when play resumes. */
void waitForResume(Shell &shell)
{
    SDL_Event event;
    ButtonChange changes[MaxChangesPerEvent];
    for (;;) {
        const int count = waitForButtonChanges(shell, event, changes);
        if (count < 0)
            return;
        for (int i = 0; i < count; ++i) {
            const ButtonChange &change = changes[i];
            if (change.button >= 0 && change.button <= LastDirectionButton) {
                holdDirection(shell, event, change);
                continue;
            }
            if (!change.pressed)
                continue;
            if (change.button == ButtonQuit) {
                shell.quitRequested = true;
                return;
            }
            if (change.button == ButtonPause || change.button == ButtonPadStart)
                return;
            if (change.button == ButtonFullScreen) {
                toggleFullScreenMode(shell.screen);
                SDL_Flip(shell.screen);
            }
        }
    }
}

} // namespace

bool applyControl(Shell &shell, const ButtonChange &change)
{
    if (!change.pressed)
        return false;
    switch (change.button) {
    case ButtonPause:
    case ButtonPadStart:
        shell.pauseRequested = true;
        return false;
    case ButtonFullScreen:
        toggleFullScreenMode(shell.screen);
        return true;
    default:
        return false;
    }
}

void pauseIfAsked(Shell &shell)
{
    const bool asked = shell.pauseRequested;
    shell.pauseRequested = false;
    /* Only a game in play pauses: a request read in the frame of a hit, or
     * of a quit, is dropped. */
    if (!asked || shell.quitRequested || !shell.state.slots[0].active)
        return;
    drawPauseMark(shell.screen);
    SDL_Flip(shell.screen);
    beginWaiting();
    waitForResume(shell);
    endWaiting();
    releaseDirectionsOfReleasedKeys(shell.input, shell.state.held);
}
