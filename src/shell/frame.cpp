/* One frame of play, and the game-over screen that a hit opens. */
#include "shell/shell.h"

#include "render/playfield.h"
#include "render/score_panel.h"
#include "shell/assets.h"

/* The only pacing: a frame lasts this long plus its own work, and
 * everything that moves moves one pixel per frame. */
enum { FrameDelayMs = 10 };

void holdDirection(Shell &shell, const SDL_Event &event, const ButtonChange &change)
{
    setHeld(shell.state, static_cast<Direction>(change.button), change.pressed);
    noteHeldDirection(shell.input, event, change);
}

/* Reads at most one event: further events wait in SDL's queue for later
 * frames. One event may stand for several button changes (a pad's stick
 * crossing the centre), all applied in this frame. Only a quit press read
 * in this frame ends the program. */
static void readFrameInput(Shell &shell)
{
    shell.quitRequested = false;
    SDL_Event event;
    if (!SDL_PollEvent(&event)) {
        releaseDirectionsOfReleasedKeys(shell.input, shell.state.held);
        return;
    }
    if (eventLeavesWindow(event))
        shell.pauseRequested = true;
    ButtonChange changes[MaxChangesPerEvent];
    const int count = buttonChangesFromEvent(shell.input, event, changes);
    for (int i = 0; i < count; ++i) {
        const ButtonChange &change = changes[i];
        if (change.button >= 0 && change.button <= LastDirectionButton)
            holdDirection(shell, event, change);
        else if (change.button == ButtonQuit && change.pressed)
            shell.quitRequested = true;
        else
            applyControl(shell, change);
    }
}

/* Blocks until the next-game or quit button changes, pressed or released.
 * Everything else, direction releases included, is consumed here. */
static void waitForNextGameOrQuit(Shell &shell)
{
    SDL_Event event;
    ButtonChange changes[MaxChangesPerEvent];
    for (;;) {
        if (!SDL_WaitEvent(&event)) {
            /* The event queue is gone: nothing could ever restart the game. */
            shell.quitRequested = true;
            return;
        }
        const int count = buttonChangesFromEvent(shell.input, event, changes);
        for (int i = 0; i < count; ++i) {
            if (startsNextGame(changes[i])) {
                drawWholeScreen(shell.screen, shell.assets.background);
                return;
            }
            if (changes[i].button == ButtonQuit) {
                shell.quitRequested = true;
                return;
            }
            if (applyControl(shell, changes[i]))
                SDL_Flip(shell.screen); /* the same picture, in the new window */
        }
    }
}

static void runGameOver(Shell &shell)
{
    SDL_Surface *picture = loadGameOverPicture();
    drawWholeScreen(shell.screen, picture);
    SDL_Flip(shell.screen);
    SDL_FreeSurface(picture);

    endGame(shell.state);
    waitForNextGameOrQuit(shell);
}

bool playFrame(Shell &shell)
{
    clearPlayfield(shell.screen);
    if (beginFrame(shell.state))
        drawScorePanel(shell.screen, shell.state, shell.assets.digits);
    drawTarget(shell.screen, shell.state);

    spawnEnemy(shell.state);
    advanceEnemies(shell.state);
    drawEnemies(shell.screen, shell.state, shell.assets);

    readFrameInput(shell);

    movePlayer(shell.state);
    drawPlayer(shell.screen, shell.state, shell.assets);

    return resolveCollisions(shell.state);
}

bool runFrame(Shell &shell)
{
    SDL_Delay(FrameDelayMs);
    if (playFrame(shell))
        runGameOver(shell); /* returns once the player chose */
    SDL_Flip(shell.screen);
    pauseIfAsked(shell); /* returns once the player resumed */
    return !shell.quitRequested;
}
