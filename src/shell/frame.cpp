/* One frame of play, and the game-over screen that a hit opens. */
#include "shell/shell.h"

#include "render/playfield.h"
#include "render/score_panel.h"
#include "shell/assets.h"
#include "shell/input.h"

/* The only pacing: a frame lasts this long plus its own work, and
 * everything that moves moves one pixel per frame. */
enum { FrameDelayMs = 10 };

/* A picture asked for in play is of what the frame shows next, once it is
 * flipped: the frame itself, or in the frame of a hit the game-over
 * picture. */
static void savePictureIfAsked(Shell &shell)
{
    if (!shell.pictureRequested)
        return;
    shell.pictureRequested = false;
    savePicture(shell.screen);
}

static void runGameOver(Shell &shell)
{
    SDL_Surface *picture = loadGameOverPicture();
    drawWholeScreen(shell.screen, picture);
    SDL_Flip(shell.screen);
    SDL_FreeSurface(picture);
    savePictureIfAsked(shell);

    const int score = shell.state.score;
    endGame(shell.state);
    /* A replay's run ends with its game, on the game-over picture. */
    if (gameEnded(score, shell.state.best)) {
        shell.quitRequested = true;
        return;
    }
    /* A quit request from outside read in the frame of the hit ends the
     * program with this picture on the screen: the wait is for a player's
     * choice, and no player may be there to make one. A quit button read
     * in that frame still waits, as the console does. */
    if (shell.quitFromOutside)
        return;
    waitForTheEndOfTheWait(shell, GameOverScreen);
}

bool playFrame(Shell &shell)
{
    if (!gameInPlay(shell.state))
        gameStarts(); /* this frame's beginFrame starts the game */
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
    sleepBeforeFrame(FrameDelayMs);
    if (playFrame(shell))
        runGameOver(shell); /* returns once the player chose */
    SDL_Flip(shell.screen);
    savePictureIfAsked(shell); /* before a pause marks the frame */
    pauseIfAsked(shell);       /* returns once the player resumed */
    return !shell.quitRequested;
}
