// The desktop build's input through the real frame loop, headless: events
// the game never reads stay out of SDL's queue, and a key release that a
// full queue dropped does not leave a direction held. Real key presses and
// mouse moves are made the way a window system makes them, beneath
// sdl12-compat (window_system_events.h).
#include "headless_shell.h"
#include "scripted_random.h"
#include "window_system_events.h"

#include <gtest/gtest.h>

namespace {

class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(headless.started()); }

    // Starts a game with the player at (x,100), the target at (200,10) and
    // one enemy running right along row 200: nothing meets for a while.
    void startQuietGame(int x)
    {
        draws.add({x, 100, 200, 10, 10, 200, 0});
        ASSERT_TRUE(runFrame(shell));
    }

    static bool queueIsEmpty() { return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0; }

    ScriptedRandom draws;
    HeadlessShell headless{GameFolder::WithPictures};
    Shell &shell = headless.shell;
};

TEST_F(DesktopInput, OnlyTheKindsTheGameReadsEnterTheQueue)
{
    struct Case {
        Uint8 kind;
        const char *name;
        Uint8 state;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, "key down", SDL_ENABLE},
        {SDL_KEYUP, "key up", SDL_ENABLE},
        {SDL_QUIT, "quit", SDL_ENABLE},
        {SDL_ACTIVEEVENT, "focus", SDL_ENABLE},
        {SDL_JOYBUTTONDOWN, "pad button down", SDL_ENABLE},
        {SDL_JOYBUTTONUP, "pad button up", SDL_ENABLE},
        {SDL_JOYAXISMOTION, "pad axis", SDL_ENABLE},
        {SDL_JOYHATMOTION, "pad hat", SDL_ENABLE},
        {SDL_MOUSEMOTION, "mouse motion", SDL_IGNORE},
        {SDL_MOUSEBUTTONDOWN, "mouse button down", SDL_IGNORE},
        {SDL_MOUSEBUTTONUP, "mouse button up", SDL_IGNORE},
        {SDL_JOYBALLMOTION, "trackball", SDL_IGNORE},
        {SDL_VIDEORESIZE, "resize", SDL_IGNORE},
        {SDL_VIDEOEXPOSE, "expose", SDL_IGNORE},
        {SDL_SYSWMEVENT, "window-system message", SDL_IGNORE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SDL_EventState(c.kind, SDL_QUERY), c.state) << c.name;
}

TEST_F(DesktopInput, MouseMotionBurstDoesNotDelayADirectionPress)
{
    startQuietGame(100);
    for (int move = 0; move < 100; ++move)
        sdl2::mouseMotion(move, move);
    sdl2::key(sdl2::Right, true);

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101) << "the press was read in the next frame";
    EXPECT_TRUE(queueIsEmpty()) << "no motion waits behind it";

    sdl2::key(sdl2::Right, false);
    ASSERT_TRUE(runFrame(shell));
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101);
}

TEST_F(DesktopInput, HeldKeyKeepsMovingWhileTheQueueIsEmpty)
{
    startQuietGame(100);
    sdl2::key(sdl2::Right, true);
    sdl2::key(sdl2::Down, true);
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 110);
    EXPECT_EQ(shell.state.playerY, 109); // down was read a frame later
}

TEST_F(DesktopInput, ReleaseDroppedByAFullQueueStillStopsThePlayer)
{
    startQuietGame(10);
    sdl2::key(sdl2::Right, true);
    ASSERT_TRUE(runFrame(shell));
    ASSERT_EQ(shell.state.playerX, 11);

    // A flood of key events the game reads (and ignores) fills the queue,
    // so the release of Right that follows is dropped; SDL's keyboard state
    // still sees it.
    for (int press = 0; press < 150; ++press) {
        sdl2::key(sdl2::A, true);
        sdl2::key(sdl2::A, false);
    }
    sdl2::key(sdl2::Right, false);
    ASSERT_FALSE(SDL_GetKeyState(nullptr)[SDLK_RIGHT]);

    int frames = 0;
    while (!queueIsEmpty() && frames < 1000) {
        ASSERT_TRUE(runFrame(shell));
        ++frames;
    }
    ASSERT_GT(frames, 100) << "the queue was full";
    const int stoppedAt = shell.state.playerX;
    ASSERT_LT(stoppedAt, 220) << "the player must not be stopped by the edge instead";
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, stoppedAt) << "Right is no longer held";
}

TEST_F(DesktopInput, KeyboardCheckLeavesAPadsHoldAlone)
{
    startQuietGame(100);
    // The same direction pressed by a key, then by the pad, then the key let go
    // while its release is lost: the pad still holds it.
    sdl2::key(sdl2::Right, true);
    ASSERT_TRUE(runFrame(shell));
    SDL_Event pad = {};
    pad.type = SDL_JOYBUTTONDOWN;
    pad.jbutton.type = SDL_JOYBUTTONDOWN;
    pad.jbutton.button = 6;
    pad.jbutton.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&pad), 0);
    ASSERT_TRUE(runFrame(shell));
    SDL_GetKeyState(nullptr)[SDLK_RIGHT] = 0; // the key is up, its release never queued

    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 107);
}

} // namespace
