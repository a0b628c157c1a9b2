/* The one input route: events and what a full queue lost, as button
 * changes, applied by applyButtonChanges on each screen's own rules. */
#include "shell/input.h"

#include "render/playfield.h"

namespace {

void holdDirection(Shell &shell, const ButtonChange &change)
{
    directionChangeApplied(change);
    setHeld(shell.state, static_cast<Direction>(change.button), change.pressed);
}

/* Switched while the game waits: the same picture, shown in the new window. */
void switchFullScreenAndShowAgain(Shell &shell)
{
    toggleFullScreenMode(shell.screen);
    SDL_Flip(shell.screen);
}

/* In play: directions are held; a quit press ends the program after this
 * frame, a pause press pauses it after its flip, a picture press takes
 * one after that flip (the frame is only half drawn now), and full screen
 * switches (the frame's flip shows it). Nothing ends here. */
void applyInPlay(Shell &shell, const ButtonChange &change)
{
    if (isDirectionButton(change.button))
        holdDirection(shell, change);
    else if (!change.pressed)
        return;
    else if (change.button == ButtonQuit)
        shell.quitRequested = true;
    else if (isPauseButton(change.button))
        shell.pauseRequested = true;
    else if (change.button == ButtonFullScreen)
        toggleFullScreenMode(shell.screen);
    else if (change.button == ButtonPicture)
        shell.pictureRequested = true;
}

/* In a pause: directions pressed or released meanwhile are applied, so a
 * direction let go during the pause is not held when play resumes. A pause
 * press resumes, a quit press ends the pause and the program; full screen
 * switches; a picture is taken of the paused frame, its mark included, as
 * the screen shows it. Releases of the rest do nothing. */
bool applyInPause(Shell &shell, const ButtonChange &change)
{
    if (isDirectionButton(change.button)) {
        holdDirection(shell, change);
        return false;
    }
    if (!change.pressed)
        return false;
    if (change.button == ButtonQuit) {
        shell.quitRequested = true;
        return true;
    }
    if (isPauseButton(change.button))
        return true;
    if (change.button == ButtonFullScreen)
        switchFullScreenAndShowAgain(shell);
    else if (change.button == ButtonPicture)
        savePicture(shell.screen);
    return false;
}

/* On the game-over screen: the next game (startsNextGame) clears the
 * screen to the bare background and ends the wait, and so does quit,
 * pressed or released, as on the console; full screen switches, and a
 * picture is taken of the game-over picture. Everything else is consumed,
 * directions included: the ended game holds none, and no game is in play
 * to pause. */
bool applyOnGameOverScreen(Shell &shell, const ButtonChange &change)
{
    if (startsNextGame(change)) {
        drawWholeScreen(shell.screen, shell.assets.background);
        return true;
    }
    if (change.button == ButtonQuit) {
        shell.quitRequested = true;
        return true;
    }
    if (change.pressed && change.button == ButtonFullScreen)
        switchFullScreenAndShowAgain(shell);
    else if (change.pressed && change.button == ButtonPicture)
        savePicture(shell.screen);
    return false;
}

} // namespace

bool applyButtonChanges(Shell &shell, Screen screen, const ButtonChange *changes, int count)
{
    for (int i = 0; i < count; ++i) {
        bool endsTheWait = false;
        switch (screen) {
        case PlayScreen:
            applyInPlay(shell, changes[i]);
            break;
        case PauseScreen:
            endsTheWait = applyInPause(shell, changes[i]);
            break;
        case GameOverScreen:
            endsTheWait = applyOnGameOverScreen(shell, changes[i]);
            break;
        }
        if (endsTheWait)
            return true;
    }
    return false;
}

/* The frame's one event, or when the queue is empty, what a full queue
 * lost. */
static void readFrameEvent(Shell &shell)
{
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        ButtonChange releases[HeldDirectionCount];
        applyButtonChanges(shell, PlayScreen, releases, releasesOfKeysAlreadyUp(shell.state.held, releases));
        ButtonChange stickChanges[MaxChangesPerEvent];
        applyButtonChanges(shell, PlayScreen, stickChanges, stickChangesLostToAFullQueue(stickChanges));
        return;
    }
    if (eventLeavesWindow(event))
        shell.pauseRequested = true;
    ButtonChange changes[MaxChangesPerEvent];
    applyButtonChanges(shell, PlayScreen, changes, buttonChangesFromEvent(event, changes));
    /* Only a quit press read in this frame ends the program. */
    shell.quitFromOutside = shell.quitRequested && event.type == SDL_QUIT;
}

void readFrameInput(Shell &shell)
{
    shell.quitRequested = false;
    shell.quitFromOutside = false;
    shell.pictureRequested = false;
    readFrameEvent(shell);
    ButtonChange replayed[MaxReplayedChangesPerFrame];
    applyButtonChanges(shell, PlayScreen, replayed, replayedChanges(replayed));
}

void waitForTheEndOfTheWait(Shell &shell, Screen screen)
{
    letExposesIn();
    letScreenSleep(true);
    for (;;) {
        SDL_Event event;
        if (!waitForEvent(event)) {
            shell.quitRequested = true;
            break;
        }
        if (eventUncoversWindow(event))
            SDL_Flip(shell.screen); /* the same picture, in the uncovered window */
        ButtonChange changes[MaxChangesPerEvent];
        if (applyButtonChanges(shell, screen, changes, buttonChangesFromEvent(event, changes)))
            break;
    }
    letScreenSleep(false);
    keepExposesOut();
}
