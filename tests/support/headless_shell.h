// The real program shell, started headless (SDL's dummy drivers) in a
// throw-away game folder, for tests that run the shell's own frames.
#pragma once

#include "shell/shell.h"
#include "game_folder.h"

#include <gtest/gtest.h>

#include <memory>

inline unsigned seedOne() { return 1; }

class HeadlessShell {
public:
    // Fails the calling test (and leaves started() false) if the shell
    // does not start.
    explicit HeadlessShell(GameFolder::Pictures pictures) : folder_(std::make_unique<GameFolder>(pictures))
    {
        useHeadlessSdl();
        started_ = startShell(shell, seedOne) == 0;
        EXPECT_TRUE(started_) << "the shell did not start: " << SDL_GetError();
    }

    ~HeadlessShell()
    {
        // The game leaves these to the end of the process; a test frees
        // them so that each test starts from nothing.
        for (SDL_Surface *&picture : shell.assets.enemy)
            SDL_FreeSurface(picture);
        for (SDL_Surface *&picture : shell.assets.digits.digit)
            SDL_FreeSurface(picture);
        SDL_FreeSurface(shell.assets.background);
        SDL_FreeSurface(shell.assets.player);
        SDL_Quit();
    }

    HeadlessShell(const HeadlessShell &) = delete;
    HeadlessShell &operator=(const HeadlessShell &) = delete;

    bool started() const { return started_; }

    Shell shell = {};

private:
    std::unique_ptr<GameFolder> folder_;
    bool started_ = false;
};
