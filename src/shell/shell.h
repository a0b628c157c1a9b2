/* The program shell, the same in every build: start-up, the frame loop,
 * the game-over screen, pause, and the end of the run. main() runs them in
 * that order; the tests drive the same functions a frame at a time. What
 * each build does differently is behind platform.h. */
#ifndef SWERVE_SHELL_H
#define SWERVE_SHELL_H

#include "game/game_state.h"
#include "render/asset_set.h"
#include "shell/platform.h"

#include <SDL.h>

struct Shell {
    SDL_Surface *screen;
    AssetSet assets;
    GameState state;
    bool quitRequested;  /* lives for one frame */
    /* The quit request came from outside the game (the window's close
     * button, SIGTERM), never from a button; also for one frame. */
    bool quitFromOutside;
    bool pauseRequested; /* read in this frame; the pause starts after its flip */
    /* Read in this frame: the picture is taken after its flip, of what
     * the player sees then. Lives for one frame. */
    bool pictureRequested;
};

/* Gives the seed of the random draws. Start-up calls it once, after the
 * digit pictures and before SDL starts: the shipped game reads the clock
 * there, a test build returns a fixed seed. */
typedef unsigned (*SeedSource)();

/* Loads the pictures, seeds rand() from readSeed, starts SDL, opens
 * joystick 0 and the 320x240 screen, and draws the background. Returns 0
 * when the game can run, otherwise the exit status. */
int startShell(Shell &shell, SeedSource readSeed);

/* One frame of play, game-over screen and pause included. Returns false
 * when the player asked to quit in it. */
bool runFrame(Shell &shell);

/* The frame's work between its delay and its flip, in the frame's order:
 * the rule steps with the drawing and the one input read between them.
 * Returns whether an enemy hit the player; runFrame then opens the
 * game-over screen. Also called by the benchmark and the rules tests,
 * so they run the shell's own order. */
bool playFrame(Shell &shell);

/* Called by runFrame after each frame's flip: when a pause was asked for
 * during play, marks the playfield as paused and waits for the player. */
void pauseIfAsked(Shell &shell);

/* The end of the run: frees the background (the other pictures go with the
 * process) and stops SDL, before the platform's handOver(). */
void stopShell(Shell &shell);

#endif
