// The desktop build's input through the real frame loop, headless: events
// the game never reads stay out of SDL's queue, a key release that a full
// queue dropped does not leave a direction held, pads steer, and a pad's
// axes never make a key wait (desktop_game.h). The pause has its own tests
// (pause_test.cpp).
#include "desktop_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class DesktopInput : public DesktopGame {};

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
        {SDL_VIDEOEXPOSE, "expose (the event filter keeps it out during play)", SDL_ENABLE},
        {SDL_SYSWMEVENT, "window-system message", SDL_IGNORE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SDL_EventState(c.kind, SDL_QUERY), c.state) << c.name;
}

// During play the window's exposes never reach the queue: the frame's one
// read goes to the key behind them.
TEST_F(DesktopInput, ExposesDuringPlayDoNotDelayADirectionPress)
{
    startQuietGame(100);
    for (int expose = 0; expose < 10; ++expose)
        sdl2::exposed();
    sdl2::key(sdl2::Right, true);

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101) << "the press was read in the next frame";
    EXPECT_TRUE(queueIsEmpty()) << "no expose waits behind it";
    sdl2::key(sdl2::Right, false);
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
    pushPadRight(true);
    ASSERT_TRUE(runFrame(shell));
    SDL_GetKeyState(nullptr)[SDLK_RIGHT] = 0; // the key is up, its release never queued

    for (int frame = 0; frame < 5; ++frame)
        ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 107);
}

// ---- Pads ----

TEST_F(DesktopInput, StickSteersAndCrossesTheCentreInOneFrame)
{
    startQuietGame(100);
    const struct {
        int axis, value;
        int x, y; // after the frame that reads it
    } steps[] = {
        {0, -20000, 99, 100},  // left
        {1, -20000, 98, 99},   // and up: the diagonal
        {0, 20000, 99, 98},    // from left to right in one event, read in one frame
        {1, 2000, 100, 98},    // y back inside the dead zone: right only
        {0, 0, 100, 98},       // centred: nothing held
    };
    for (const auto &step : steps) {
        pad.axis(step.axis, step.value);
        ASSERT_TRUE(runFrame(shell));
        EXPECT_EQ(shell.state.playerX, step.x) << "axis " << step.axis << " at " << step.value;
        EXPECT_EQ(shell.state.playerY, step.y) << "axis " << step.axis << " at " << step.value;
    }
}

TEST_F(DesktopInput, KeysAreReadWithinTwoFramesWhateverThePadsAxesDo)
{
    // What a pad's axes do in every frame: SDL reports each axis that moved
    // at the next pump, one event per axis, while the game reads one event a
    // frame.
    struct Case {
        const char *what;
        std::function<void(sdl2::VirtualPad &, int frame)> move;
    };
    const Case cases[] = {
        {"stick trembling at rest, inside the dead zone",
         [](sdl2::VirtualPad &p, int f) {
             p.axis(0, (f % 2 ? 1 : -1) * (300 + 97 * (f % 29)));
             p.axis(1, (f % 3 ? 1 : -1) * (200 + 89 * (f % 31)));
         }},
        {"right stick and triggers swinging",
         [](sdl2::VirtualPad &p, int f) {
             for (int axis = 2; axis < sdl2::VirtualPad::Axes; ++axis)
                 p.axis(axis, (f * 7919 + axis * 13007) % 65535 - 32767);
         }},
        {"stick turning in circles, trembling",
         [](sdl2::VirtualPad &p, int f) {
             p.axis(0, int(30000 * std::cos(f * 0.3)) + f % 5 * 40);
             p.axis(1, int(30000 * std::sin(f * 0.3)) - f % 7 * 40);
         }},
        {"stick thrown from side to side every frame",
         [](sdl2::VirtualPad &p, int f) {
             p.axis(0, f % 2 ? 32000 : -32000);
             p.axis(1, f % 4 < 2 ? 32000 : -32000);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startQuietGame(100);
        const auto move = [&](int frame) { c.move(pad, frame); };
        for (int frame = 0; frame < 200; ++frame) { // long enough to fill SDL's queue of 128
            move(frame);
            ASSERT_TRUE(runFrame(shell));
        }

        // Keypad 9 holds up-right, which no stick holds.
        sdl2::key(sdl2::Keypad9, true);
        EXPECT_LE(framesUntilHeld(DirectionUpRight, 10, move, 200), 2) << "keypad 9 waited";
        sdl2::key(sdl2::Keypad9, false);
        for (int frame = 0; frame < 3; ++frame)
            ASSERT_TRUE(runFrame(shell));

        // The stick itself leaning left is read at once too.
        pad.axis(0, -32000);
        pad.axis(1, 0);
        for (int axis = 2; axis < sdl2::VirtualPad::Axes; ++axis)
            pad.axis(axis, 0);
        EXPECT_LE(framesUntilHeld(DirectionLeft, 10, [](int) {}, 0), 2) << "the stick waited";

        sdl2::key(sdl2::Escape, true);
        EXPECT_LE(framesUntilQuit(10, move, 300), 2) << "Escape waited";
        sdl2::key(sdl2::Escape, false);

        // The next case starts a new game, with the pad at rest.
        for (int axis = 0; axis < sdl2::VirtualPad::Axes; ++axis)
            pad.axis(axis, 0);
        for (int frame = 0; frame < 5; ++frame)
            runFrame(shell);
        ASSERT_TRUE(queueIsEmpty());
        shell.state.slots[0].active = false;
    }
}

TEST_F(DesktopInput, PadButtonIsReadWithinTwoFramesWhileTheStickTurns)
{
    if (!padButtonsWork())
        GTEST_SKIP() << "classic SDL: a pad's buttons do nothing";
    startQuietGame(100);
    const auto circle = [this](int f) {
        pad.axis(0, int(30000 * std::cos(f * 0.3)));
        pad.axis(1, int(30000 * std::sin(f * 0.3)));
        pad.axis(4, f * 3001 % 32767); // a trigger
    };
    for (int frame = 0; frame < 200; ++frame) {
        circle(frame);
        ASSERT_TRUE(runFrame(shell));
    }
    pad.button(4, true); // Back quits
    EXPECT_LE(framesUntilQuit(10, circle, 200), 2);
}

TEST_F(DesktopInput, StickMoveLostToAFullQueueStillSteers)
{
    startQuietGame(100);
    // Key events the game reads (and ignores) fill SDL's queue, so the
    // stick's event that follows finds no room.
    for (int press = 0; press < 150; ++press) {
        sdl2::key(sdl2::A, true);
        sdl2::key(sdl2::A, false);
    }
    pad.axis(0, -32000);
    int frames = 0;
    while (!shell.state.held.direction[DirectionLeft] && frames < 400) {
        ASSERT_TRUE(runFrame(shell));
        ++frames;
    }
    EXPECT_GT(frames, 100) << "the queue was full";
    EXPECT_LT(frames, 400) << "the stick never steered";
    EXPECT_TRUE(queueIsEmpty());
}

TEST_F(DesktopInput, PadStartsTheNextGameAndQuitsOnTheGameOverScreen)
{
    if (!padButtonsWork())
        GTEST_SKIP() << "classic SDL: a pad's buttons do nothing";
    struct Case {
        int button;
        bool quits;
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{4, true}}) { // A, Start, Back
        SCOPED_TRACE("pad button " + std::to_string(c.button));
        startQuietGame(100);
        placeEnemyOnPlayer();
        pushPadButton(1, true); // B: read by the hit frame, nothing
        pushPadButton(c.button, true);
        flips::clear();
        EXPECT_EQ(runFrame(shell), !c.quits);
        ASSERT_EQ(flips::count(), 2u) << "the game-over picture, then what the choice shows";
        EXPECT_FALSE(shell.state.slots[0].active);
        EXPECT_TRUE(queueIsEmpty());
    }
}

TEST_F(DesktopInput, AltEnterOnTheGameOverScreenDoesNotStartAGame)
{
    startQuietGame(100);
    placeEnemyOnPlayer();
    sdl2::key(sdl2::A, true); // read by the hit frame
    sdl2::key(sdl2::LeftAlt, true, KMOD_LALT);
    sdl2::key(sdl2::Return, true, KMOD_LALT); // full screen
    sdl2::key(sdl2::LeftAlt, false);
    sdl2::key(sdl2::Return, false);          // Alt came up first: still no next game
    sdl2::key(sdl2::Escape, true);
    flips::clear();
    EXPECT_FALSE(runFrame(shell));
    EXPECT_EQ(flips::last().at(0, 0), flips::all()[0].at(0, 0)) << "the game-over picture stayed";
}

} // namespace
