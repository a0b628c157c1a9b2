// The desktop build's real shell, headless, with a virtual pad attached
// beneath SDL, for the tests that play it through its own frame loop with
// keys and pads (desktop_input_test.cpp, pause_test.cpp). Real key presses
// and mouse moves are made the way a window system makes them, beneath
// sdl12-compat (window_system_events.h), and so are a pad's axes
// (virtual_pad.h); pad buttons and focus events are pushed as SDL 1.2
// events, as the game reads them.
#pragma once

#include "platform/shared/pad.h"
#include "flip_capture.h"
#include "game_scripts.h"
#include "headless_shell.h"
#include "sdl_events.h"
#include "scripted_random.h"
#include "virtual_pad.h"
#include "window_system_events.h"

#include <gtest/gtest.h>

#include <functional>

class DesktopGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(headless.started()); }

    // Starts a game with the player at (x,100), the target at (200,10) and
    // one enemy running right along row 200: nothing meets for a while.
    void startQuietGame(int x)
    {
        scriptQuietGame(draws, x);
        ASSERT_TRUE(runFrame(shell));
    }

    static bool queueIsEmpty() { return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0; }

    // Pad events as sdl12-compat's game-controller mode reports them.
    static void pushPadButton(int button, bool pressed)
    {
        ASSERT_TRUE(events::push(events::joyButton(button, pressed)));
    }

    // The pad's d-pad right: a button in game-controller mode, the hat
    // under classic SDL.
    static void pushPadRight(bool pressed)
    {
        if (!padLayoutInUse().hatSteers) {
            pushPadButton(14, pressed);
            return;
        }
        ASSERT_TRUE(events::push(events::joyHat(pressed ? SDL_HAT_RIGHT : SDL_HAT_CENTERED)));
    }

    // Whether the pad's buttons mean anything: not under classic SDL, whose
    // pads number them as they please (pad_test covers that layout).
    static bool padButtonsWork() { return padLayoutInUse().bindingCount > 0; }

    static void pushFocus(bool gain, Uint8 state)
    {
        ASSERT_TRUE(events::push(events::focus(gain, state)));
    }

    static void tapP()
    {
        sdl2::key(sdl2::P, true);
        sdl2::key(sdl2::P, false);
    }

    void placeEnemyOnPlayer() { ::placeEnemyOnPlayer(shell.state); }

    Uint32 mapped(Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(shell.screen->format, r, g, b); }

    // Pixels in which two flipped frames differ.
    static int differences(const FlippedFrame &a, const FlippedFrame &b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.at(x, y) != b.at(x, y);
        return count;
    }

    // Frames until runFrame returns false (the game quit), at most limit;
    // each frame first does moveAxes(frame).
    int framesUntilQuit(int limit, const std::function<void(int)> &moveAxes, int firstFrame)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            moveAxes(firstFrame + frame);
            if (!runFrame(shell))
                return frame;
        }
        return limit + 1;
    }

    // Frames until the direction is held, at most limit.
    int framesUntilHeld(Direction direction, int limit, const std::function<void(int)> &moveAxes, int firstFrame)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            moveAxes(firstFrame + frame);
            EXPECT_TRUE(runFrame(shell));
            if (shell.state.held.direction[direction])
                return frame;
        }
        return limit + 1;
    }

    ScriptedRandom draws;
    sdl2::VirtualPad pad; // before the game's SDL starts, which lists the pads
    HeadlessShell headless{GameFolder::WithPictures};
    Shell &shell = headless.shell;
};
