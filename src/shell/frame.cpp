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

/* Applies the button changes one event stood for, in their order. */
static void applyFrameChanges(Shell &shell, const SDL_Event &event, const ButtonChange *changes, int count)
{
    for (int i = 0; i < count; ++i) {
        const ButtonChange &change = changes[i];
        if (change.button >= 0 && change.button <= LastDirectionButton)
            holdDirection(shell, event, change);
        else if (change.button == ButtonQuit && change.pressed) {
            shell.quitRequested = true;
            shell.quitFromOutside = event.type == SDL_QUIT;
        } else
            applyControl(shell, change);
    }
}

/* Reads at most one event: further events wait in SDL's queue for later
 * frames. One event may stand for several button changes (a pad's stick
 * crossing the centre), all applied in this frame. Only a quit press read
 * in this frame ends the program. An empty queue means every event SDL saw
 * has been read: what a full queue dropped is made up for then. */
static void readFrameInput(Shell &shell)
{
    shell.quitRequested = false;
    shell.quitFromOutside = false;
    SDL_Event event;
    ButtonChange changes[MaxChangesPerEvent];
    if (!SDL_PollEvent(&event)) {
        releaseDirectionsOfReleasedKeys(shell.input, shell.state.held);
        event.type = SDL_NOEVENT; /* the changes come from no event */
        applyFrameChanges(shell, event, changes, missedButtonChanges(shell.input, changes));
        return;
    }
    if (eventLeavesWindow(event))
        shell.pauseRequested = true;
    applyFrameChanges(shell, event, changes, buttonChangesFromEvent(shell.input, event, changes));
}

int waitForButtonChanges(Shell &shell, SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    if (!SDL_WaitEvent(&event)) {
        shell.quitRequested = true;
        return -1;
    }
    if (eventUncoversWindow(event))
        SDL_Flip(shell.screen); /* the same picture, in the uncovered window */
    return buttonChangesFromEvent(shell.input, event, changes);
}

/* Blocks until the next-game or quit button changes, pressed or released.
 * Everything else, direction releases included, is consumed here. */
static void waitForNextGameOrQuit(Shell &shell)
{
    SDL_Event event;
    ButtonChange changes[MaxChangesPerEvent];
    for (;;) {
        const int count = waitForButtonChanges(shell, event, changes);
        if (count < 0)
            return;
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
    /* A quit request from outside read in the frame of the hit ends the
     * program with this picture on the screen: the wait is for a player's
     * choice, and no player may be there to make one. A quit button read
     * in that frame still waits, as the console does. */
    if (shell.quitFromOutside)
        return;
    beginWaiting();
    waitForNextGameOrQuit(shell);
    endWaiting();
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
