// The desktop build's input through the real frame loop, headless: events
// the game never reads stay out of SDL's queue, a key release that a full
// queue dropped does not leave a direction held, pads steer, and the game
// pauses, and a pad's axes never make a key wait. Real key presses and mouse
// moves are made the way a window system makes them, beneath sdl12-compat
// (window_system_events.h), and so are a pad's axes (virtual_pad.h); pad
// buttons and focus events are pushed as SDL 1.2 events, as the game reads
// them.
#include "platform/shared/pad.h"
#include "flip_capture.h"
#include "game_scripts.h"
#include "headless_shell.h"
#include "sdl_events.h"
#include "render/playfield.h"
#include "scripted_random.h"
#include "virtual_pad.h"
#include "window_system_events.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <functional>

#include <thread>

namespace {

class DesktopInput : public ::testing::Test {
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

// ---- Pause ----

TEST_F(DesktopInput, PausedAndResumedGamePlaysOnExactlyLikeAnUnpausedOne)
{
    // Two runs of the same game: one pauses (and resumes) at frame 10, the
    // other reads nothing in that frame. Every frame but the paused one's
    // mark must match, and so must the draws.
    struct Run {
        std::vector<FlippedFrame> frames;
        std::vector<GameState> states;
        int draws;
    };
    auto play = [this](bool pause) {
        Run run;
        HeadlessShell fresh{GameFolder::WithPictures};
        Shell &game = fresh.shell;
        ScriptedRandom script;
        script.add({100, 100, 200, 10, 10, 200, 0, 30, 40, 50});
        flips::clear();
        for (int frame = 0; frame < 30; ++frame) {
            if (frame == 2)
                sdl2::key(sdl2::Right, true);
            if (frame == 10 && pause) {
                sdl2::key(sdl2::P, true);  // read by this frame: pause after its flip
                sdl2::key(sdl2::P, false); // read by the pause
                sdl2::key(sdl2::P, true);  // resumes
                sdl2::key(sdl2::P, false); // read by the next frame: nothing
            }
            if (frame == 11 && !pause)
                sdl2::key(sdl2::A, false); // the same kind of read: nothing
            EXPECT_TRUE(runFrame(game));
            run.states.push_back(game.state);
        }
        for (size_t i = 0; i < flips::count(); ++i)
            run.frames.push_back(flips::all()[i]);
        run.draws = script.drawsTaken();
        return run;
    };
    const Run paused = play(true);
    const Run straight = play(false);

    ASSERT_EQ(straight.frames.size(), 30u);
    ASSERT_EQ(paused.frames.size(), 31u) << "one more flip: the paused frame with its mark";
    EXPECT_EQ(paused.draws, straight.draws);
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const FlippedFrame &shown = paused.frames[frame <= 10 ? frame : frame + 1];
        EXPECT_EQ(differences(shown, straight.frames[frame]), 0);
        EXPECT_EQ(paused.states[frame].playerX, straight.states[frame].playerX);
        EXPECT_EQ(paused.states[frame].playerY, straight.states[frame].playerY);
        EXPECT_EQ(paused.states[frame].slots[0].x, straight.states[frame].slots[0].x);
        EXPECT_EQ(paused.states[frame].slots[0].y, straight.states[frame].slots[0].y);
        EXPECT_EQ(paused.states[frame].score, straight.states[frame].score);
    }
    EXPECT_EQ(straight.states[29].playerX, 100 + 28) << "Right was held throughout";
}

TEST_F(DesktopInput, PauseShowsTheLastFrameWithAMarkOverThePlayfield)
{
    startQuietGame(100);
    sdl2::key(sdl2::Right, true);
    ASSERT_TRUE(runFrame(shell));
    const GameState before = shell.state;
    tapP(); // pauses after this frame, which reads the press
    flips::clear();
    sdl2::key(sdl2::P, true); // read by the pause: resume
    ASSERT_TRUE(runFrame(shell));

    ASSERT_EQ(flips::count(), 2u) << "the frame, then the same frame marked as paused";
    const FlippedFrame &frame = flips::all()[0];
    const FlippedFrame &marked = flips::all()[1];
    EXPECT_EQ(shell.state.playerX, before.playerX + 1) << "only the frame itself moved";
    EXPECT_EQ(shell.state.slots[0].x, before.slots[0].x + 1);

    // The mark: a dark square with two white bars, in the playfield's middle.
    const int cx = PlayfieldLeft + PlayfieldSize / 2, cy = PlayfieldTop + PlayfieldSize / 2;
    EXPECT_EQ(marked.at(cx, cy), mapped(32, 32, 48)) << "between the bars";
    EXPECT_EQ(marked.at(cx - 12, cy), mapped(255, 255, 255)) << "left bar";
    EXPECT_EQ(marked.at(cx + 12, cy), mapped(255, 255, 255)) << "right bar";
    EXPECT_EQ(marked.at(cx - 30, cy - 30), mapped(32, 32, 48)) << "the square's corner";
    // Everything else is the frame as it was.
    int changed = 0, changedOutsideThePlayfield = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.at(x, y) != marked.at(x, y)) {
                ++changed;
                const bool inside = x >= PlayfieldLeft && x < PlayfieldLeft + PlayfieldSize &&
                                    y >= PlayfieldTop && y < PlayfieldTop + PlayfieldSize;
                changedOutsideThePlayfield += !inside;
            }
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 64 * 64);
    EXPECT_EQ(changedOutsideThePlayfield, 0) << "the next frame's clear must wipe the mark";

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(flips::last().at(cx, cy), mapped(255, 255, 255)) << "playing again: the mark is gone";
}

TEST_F(DesktopInput, DirectionReleasedWhilePausedIsNotHeldAfterwards)
{
    struct Case {
        const char *what;
        void (*right)(bool pressed);
    };
    const Case cases[] = {
        {"key", [](bool pressed) { sdl2::key(sdl2::Right, pressed); }},
        {"pad", [](bool pressed) { pushPadRight(pressed); }}, // no keyboard state to fall back on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startQuietGame(100);
        c.right(true);
        sdl2::key(sdl2::Down, true);
        ASSERT_TRUE(runFrame(shell)); // reads Right: (101,100)
        ASSERT_TRUE(runFrame(shell)); // reads Down: (102,101)
        tapP();
        c.right(false); // let go while paused
        sdl2::key(sdl2::P, true);
        ASSERT_TRUE(runFrame(shell)); // reads P: (103,102), then the pause
        sdl2::key(sdl2::P, false);
        sdl2::key(sdl2::Down, false);
        for (int frame = 0; frame < 4; ++frame)
            ASSERT_TRUE(runFrame(shell));
        EXPECT_EQ(shell.state.playerX, 103) << "Right was released during the pause";
        EXPECT_EQ(shell.state.playerY, 103) << "Down was held until its release was read, a frame later";
        shell.state.slots[0].active = false; // the next case starts a new game
    }
}

TEST_F(DesktopInput, FocusLossAndPadStartPause)
{
    struct Case {
        const char *what;
        void (*pause)();
        void (*resume)();
        bool padButtons;
    };
    const Case cases[] = {
        {"focus lost", [] { pushFocus(false, SDL_APPINPUTFOCUS); }, [] { sdl2::key(sdl2::P, true); }, false},
        {"minimised", [] { pushFocus(false, SDL_APPACTIVE); }, [] { sdl2::key(sdl2::P, true); }, false},
        {"pad Start", [] { pushPadButton(6, true); }, [] { pushPadButton(6, true); }, true},
        {"focus lost, pad Start", [] { pushFocus(false, SDL_APPINPUTFOCUS); }, [] { pushPadButton(6, true); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.padButtons && !padButtonsWork())
            continue; // classic SDL: a pad's buttons do nothing
        startQuietGame(100);
        c.pause();
        pushFocus(true, SDL_APPINPUTFOCUS); // read by the pause: it stays paused
        c.resume();
        flips::clear();
        ASSERT_TRUE(runFrame(shell));
        EXPECT_EQ(flips::count(), 2u) << "the frame, then the paused mark";
        EXPECT_TRUE(queueIsEmpty()) << "the pause read up to its resume";
        while (!queueIsEmpty())
            SDL_PollEvent(nullptr);
        shell.state.slots[0].active = false; // the next case starts a new game
    }
}

TEST_F(DesktopInput, PointerLeavingTheWindowDoesNotPause)
{
    startQuietGame(100);
    pushFocus(false, SDL_APPMOUSEFOCUS);
    flips::clear();
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(flips::count(), 1u);
}

TEST_F(DesktopInput, QuitWhilePausedEndsTheGame)
{
    startQuietGame(100);
    tapP();
    sdl2::key(sdl2::Escape, true);
    EXPECT_FALSE(runFrame(shell));
}

TEST_F(DesktopInput, PauseSleepsInsteadOfSpinning)
{
    startQuietGame(100);
    tapP();
    std::thread resume([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sdl2::key(sdl2::P, true);
    });
    timespec cpuBefore, cpuAfter, wallBefore, wallAfter;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuBefore);
    clock_gettime(CLOCK_MONOTONIC, &wallBefore);
    ASSERT_TRUE(runFrame(shell));
    clock_gettime(CLOCK_MONOTONIC, &wallAfter);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuAfter);
    resume.join();
    auto seconds = [](const timespec &a, const timespec &b) {
        return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
    };
    const double wall = seconds(wallBefore, wallAfter), cpu = seconds(cpuBefore, cpuAfter);
    ASSERT_GE(wall, 0.35) << "the frame waited for the resume";
    EXPECT_LT(cpu, 0.25 * wall) << "paused for " << wall << " s, busy for " << cpu << " s";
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
