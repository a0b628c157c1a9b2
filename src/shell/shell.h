/* The program shell: start-up, the frame loop and the hand-over to the
 * console's launcher. main() runs them in that order; the tests drive the
 * same functions a frame at a time. */
#ifndef SWERVE_SHELL_H
#define SWERVE_SHELL_H

#include "platform_input.h"
#include "game/game_state.h"
#include "render/asset_set.h"

#include <SDL.h>

struct Shell {
    SDL_Surface *screen;
    AssetSet assets;
    GameState state;
    bool quitRequested; /* lives for one frame */
#ifndef SWERVE_CONSOLE
    DesktopInput input;
#endif
};

/* Gives the seed of the random draws. Start-up calls it once, after the
 * digit pictures and before SDL starts: the shipped game reads the clock
 * there, a test build returns a fixed seed. */
typedef unsigned (*SeedSource)();

/* Loads the pictures, seeds rand() from readSeed, starts SDL, opens
 * joystick 0 and the 320x240 screen, and draws the background. Returns 0
 * when the game can run, otherwise the exit status. */
int startShell(Shell &shell, SeedSource readSeed);

/* One frame of play, game-over screen included. Returns false when the
 * player asked to quit in it. */
bool runFrame(Shell &shell);

/* The frame's work between its delay and its flip, in the frame's order:
 * the rule steps with the drawing and the one input read between them.
 * Returns whether an enemy hit the player; runFrame then opens the
 * game-over screen. Also called by the benchmark and the rules tests,
 * so they run the shell's own order. */
bool playFrame(Shell &shell);

/* Shuts SDL down and replaces the process with the console's launcher.
 * Returns only if the launcher cannot be started, with main's status. */
int handOverToLauncher(Shell &shell);

#endif
