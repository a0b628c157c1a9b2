// The pause, on the desktop build's real shell, headless (desktop_game.h):
// what pauses (P, a pad's Start, the window losing the keyboard or being
// minimised) and what does not, the paused frame and its mark, what is
// read while paused, quitting from a pause, and a paused game going on
// exactly as an unpaused one. The console has no pause. Elsewhere: which
// keys and window events stand for pause (buttons_test.cpp), what each
// screen does with a pause button (button_changes_test.cpp), and the pause
// in a real window, minimised, covered and shown again (window_test.sh,
// redraw_window_test.sh).
#include "desktop_game.h"
#include "render/playfield.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class Pause : public DesktopGame {};

TEST_F(Pause, PausedAndResumedGamePlaysOnExactlyLikeAnUnpausedOne)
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

TEST_F(Pause, PauseShowsTheLastFrameWithAMarkOverThePlayfield)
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

TEST_F(Pause, DirectionReleasedWhilePausedIsNotHeldAfterwards)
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

TEST_F(Pause, FocusLossAndPadStartPause)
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

TEST_F(Pause, PointerLeavingTheWindowDoesNotPause)
{
    startQuietGame(100);
    pushFocus(false, SDL_APPMOUSEFOCUS);
    flips::clear();
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(flips::count(), 1u);
}

TEST_F(Pause, QuitWhilePausedEndsTheGame)
{
    startQuietGame(100);
    tapP();
    sdl2::key(sdl2::Escape, true);
    EXPECT_FALSE(runFrame(shell));
}

TEST_F(Pause, PauseSleepsInsteadOfSpinning)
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

} // namespace
