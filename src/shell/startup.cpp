/* Start-up: pictures, SDL, the screen; and the end of the run. */
#include "shell/shell.h"

#include "render/playfield.h"
#include "shell/assets.h"

#include "game/random.h"

#include <stdio.h>

int startShell(Shell &shell, SeedSource readSeed)
{
    resetGameState(shell.state); /* every slot inactive, heading right */
    shell.quitRequested = false;
    shell.quitFromOutside = false;
    shell.pauseRequested = false;
    shell.screen = 0;

    /* Picture loading works before SDL starts. */
    loadSpritesAndDigits(shell.assets);
    seedRandomDraws(readSeed());
    shell.state.best = keptBest();

    if (!displayAvailable())
        return 1;
    prepareSdl();
    if (!startSdl())
        return 1;
    if (!videoIsVisible()) {
        SDL_Quit(); /* gives a text-mode fallback's terminal back */
        return 1;
    }
    startInput();
    fitWindowToDesktop(ScreenWidth, ScreenHeight);
    /* Without joystick 0 no button events arrive; the game still runs. */
    SDL_JoystickOpen(0);

    shell.screen = SDL_SetVideoMode(ScreenWidth, ScreenHeight, ScreenBitsPerPixel, 0);
    if (!shell.screen) {
        fprintf(stderr, "Couldn't set video mode: %s\n", SDL_GetError());
        return 1;
    }
    /* The console's screen starts black, but a desktop SDL may hand over
     * uncleared memory; a missing background must leave a black border. */
    SDL_FillRect(shell.screen, NULL, 0);
    nameWindow();
    SDL_ShowCursor(0);

    loadBackgroundAndPlayer(shell.assets);
    drawWholeScreen(shell.screen, shell.assets.background);
    return 0;
}

void stopShell(Shell &shell)
{
    SDL_FreeSurface(shell.assets.background);
    shell.assets.background = 0;
    SDL_Quit();
}
