// A game in the middle of play, for measuring what its frames cost: the
// shell started for real (dummy video and audio drivers, a 320x240 16-bit
// screen, the pictures from the repository's img/), with a crowd of enemies
// of a chosen size that keeps bouncing without ever reaching the player.
#pragma once

#include "shell/shell.h"

#include <SDL.h>

#include <vector>

// Frees what startShell loaded and stops SDL, as the end of the program
// would; the game itself leaves most of it to the end of the process.
void closeShell(Shell &shell);

// The bench runs from the source folder, so img/ holds the game's own
// pictures, with SDL's dummy drivers: no display, no sound device.
void enterGameFolder();

class FrameScene {
public:
    // Starts the shell; throws std::runtime_error if it cannot.
    FrameScene();
    ~FrameScene();
    FrameScene(const FrameScene &) = delete;
    FrameScene &operator=(const FrameScene &) = delete;

    // A game with this many enemies (1..100) spread over the playfield and
    // moving along both axes. The player sits in the top-left corner, held
    // up-left against it, and every enemy lane keeps clear of it, so the
    // crowd stays the same size for as long as the bench runs.
    void populate(int enemies);

    // One frame's work, as the shell's frame runs it (with an input poll
    // that finds nothing), without the 10 ms delay and the flip. Returns
    // false if the frame hit the player or picked up the target, that is if
    // the crowd would change.
    bool playFrame();

    // The SDL work a frame cannot do without: the playfield and target
    // fills, the same blits of the same pictures, called directly at the
    // positions the crowd had when it was populated (a blit inside the
    // playfield costs the same wherever it lands), and the one input poll
    // every frame makes.
    void playBareFrame();

    SDL_Surface *screen() const { return shell_.screen; }
    int enemies() const { return enemies_; }

private:
    Shell shell_;
    int enemies_ = 0;
    Uint32 white_ = 0, grey_ = 0;
    std::vector<SDL_Rect> enemyBoxes_;
    SDL_Rect targetBox_ = {0, 0, 0, 0};
    SDL_Rect playerBox_ = {0, 0, 0, 0};
};
