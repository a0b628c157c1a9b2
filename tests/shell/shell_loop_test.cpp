// The real frame loop, headless, driven one frame at a time and checked on
// what each SDL_Flip showed. Console buttons are pressed the way the build
// under test reads them: the console build gets the joystick events its SDL
// makes (the dummy video driver has no joystick, so they are pushed into
// SDL's queue); the desktop build gets the keys bound to them, pressed as a
// window system would (window_system_events.h).
#include "shell/shell.h"
#include "flip_capture.h"
#include "game_scripts.h"
#include "headless_shell.h"
#include "sdl_events.h"
#include "render/playfield.h"
#include "scripted_random.h"
#ifndef SWERVE_CONSOLE
#include "window_system_events.h"
#endif

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

class ShellLoop : public ::testing::Test {
protected:
    void SetUp() override { startIn(GameFolder::WithPictures); }

    // A fresh program: new folder, SDL started anew, nothing flipped yet.
    void startIn(GameFolder::Pictures pictures)
    {
        game.reset();
        game = std::make_unique<HeadlessShell>(pictures);
        ASSERT_TRUE(game->started());
        flips::clear();
    }

    Shell &shell() { return game->shell; }

    void scriptQuietGame() { ::scriptQuietGame(draws); }

    // Presses or releases console button N. The desktop build has keys for
    // the directions (0-7), the next game (13) and quitting (14); for the
    // console's other buttons it gets a key bound to nothing, which takes
    // the frame's read and does nothing, as those buttons do.
    static void pushButton(int button, bool pressed)
    {
#ifndef SWERVE_CONSOLE
        static const sdl2::Key directionKeys[] = {sdl2::Up,   sdl2::Keypad7, sdl2::Left,  sdl2::Keypad1,
                                                  sdl2::Down, sdl2::Keypad3, sdl2::Right, sdl2::Keypad9};
        if (button >= 0 && button <= 7)
            sdl2::key(directionKeys[button], pressed);
        else if (button == 13)
            sdl2::key(sdl2::Return, pressed);
        else if (button == 14)
            sdl2::key(sdl2::Escape, pressed);
        else
            sdl2::key(sdl2::A, pressed);
#else
        ASSERT_TRUE(events::push(events::joyButton(button, pressed)));
#endif
    }

    void placeEnemyOnPlayer() { ::placeEnemyOnPlayer(shell().state); }

    Uint32 mapped(Rgb colour) { return SDL_MapRGB(shell().screen->format, colour.r, colour.g, colour.b); }

    // Whether every pixel of a flipped frame is this colour.
    bool wholly(const FlippedFrame &frame, Rgb colour)
    {
        return frame.count(mapped(colour), 0, 0, frame.width(), frame.height()) == frame.width() * frame.height();
    }

    // The top-left screen pixel of the player's sprite in a flipped frame,
    // or (-1,-1).
    std::pair<int, int> playerOn(const FlippedFrame &frame)
    {
        const Uint32 player = mapped(colours::player);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.at(x, y) == player)
                    return {x, y};
        return {-1, -1};
    }

    // The player's place as the last flip showed it, in playfield pixels.
    std::pair<int, int> playerShown() { return playerOn(flips::last()); }

    static std::pair<int, int> onScreen(int x, int y) { return {PlayfieldLeft + x, PlayfieldTop + y}; }

    ScriptedRandom draws;
    std::unique_ptr<HeadlessShell> game;
};

// ---- What each frame shows ----

TEST_F(ShellLoop, EachFrameIsFlippedOnceWithThePlayerOnTopOfTheEnemiesAndTheTarget)
{
    // Player at (100,100); target at (112,100); an enemy placed at (108,100)
    // heading down, drawn at (108,101): it covers the target's left columns
    // and the player's two right columns, eight pixels right of the
    // player's corner, which is no hit.
    draws.add({100, 100, 112, 100, 108, 100, 2});
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_EQ(flips::count(), 1u);
    const FlippedFrame &frame = flips::last();

    const auto [overlapX, overlapY] = onScreen(108, 104); // enemy and player
    EXPECT_EQ(frame.at(overlapX, overlapY), mapped(colours::player)) << "the player lies over the enemy";
    EXPECT_EQ(frame.at(overlapX + 1, overlapY), mapped(colours::player));
    const auto [enemyX, enemyY] = onScreen(113, 104); // enemy and target
    EXPECT_EQ(frame.at(enemyX, enemyY), mapped(colours::enemy)) << "the enemy lies over the target";
    const auto [targetX, targetY] = onScreen(118, 104);
    EXPECT_EQ(frame.at(targetX, targetY), mapped(colours::grey));
    EXPECT_EQ(playerOn(frame), onScreen(100, 100));

    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(flips::count(), 2u);
    EXPECT_EQ(flips::last().at(overlapX, overlapY + 1), mapped(colours::player)) << "a frame later";
}

// ---- Steering ----

TEST_F(ShellLoop, EveryButtonDuringPlay)
{
    // A press read in one frame acts in it and holds; its release, read two
    // frames later, stops the player in that frame.
    struct Case {
        int button;
        int dx, dy; // per frame while held
        bool quits;
    };
    const Case cases[] = {
        {0, 0, -1, false}, {1, -1, -1, false}, {2, -1, 0, false}, {3, -1, 1, false},
        {4, 0, 1, false},  {5, 1, 1, false},   {6, 1, 0, false},  {7, 1, -1, false},
        {8, 0, 0, false},  {9, 0, 0, false},   {10, 0, 0, false}, {11, 0, 0, false},
        {12, 0, 0, false}, {13, 0, 0, false},  {14, 0, 0, true},  {15, 0, 0, false},
        {16, 0, 0, false}, {17, 0, 0, false},  {18, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        startIn(GameFolder::WithPictures);
        scriptQuietGame();
        ASSERT_TRUE(runFrame(shell()));
        ASSERT_EQ(playerShown(), onScreen(100, 100));

        pushButton(c.button, true);
        EXPECT_EQ(runFrame(shell()), !c.quits);
        EXPECT_EQ(playerShown(), onScreen(100 + c.dx, 100 + c.dy)) << "the frame that read the press";
        if (c.quits)
            continue;
        ASSERT_TRUE(runFrame(shell()));
        EXPECT_EQ(playerShown(), onScreen(100 + 2 * c.dx, 100 + 2 * c.dy)) << "held";
        pushButton(c.button, false);
        ASSERT_TRUE(runFrame(shell()));
        ASSERT_TRUE(runFrame(shell()));
        EXPECT_EQ(playerShown(), onScreen(100 + 2 * c.dx, 100 + 2 * c.dy)) << "released";
        EXPECT_EQ(flips::last().at(0, 0), mapped(colours::background)) << "still in play";
    }
}

TEST_F(ShellLoop, PressReadInOneFrameAndReleaseInTheNextMoveOnePixel)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(playerShown(), onScreen(100, 100));

    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell()));
    pushButton(6, false);
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_TRUE(runFrame(shell()));

    EXPECT_EQ(shell().state.playerX, 101);
    EXPECT_EQ(shell().state.playerY, 100);
    EXPECT_EQ(playerShown(), onScreen(101, 100));
}

TEST_F(ShellLoop, QueuedEventsAreReadOnePerFrame)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    pushButton(0, true); // up
    pushButton(6, true); // right
    pushButton(0, false);

    const std::pair<int, int> expected[] = {{100, 99}, {101, 98}, {102, 98}};
    for (const auto &[x, y] : expected) {
        ASSERT_TRUE(runFrame(shell()));
        EXPECT_EQ(playerShown(), onScreen(x, y));
    }
}

TEST_F(ShellLoop, FramesArePacedByTheirDelay)
{
    scriptQuietGame();
    const Uint32 start = SDL_GetTicks();
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(runFrame(shell()));
    EXPECT_GE(SDL_GetTicks() - start, 200u);
}

// ---- Quitting ----

TEST_F(ShellLoop, QuitPressEndsTheLoopAtTheEndOfItsFrame)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell()));

    pushButton(14, false); // a release alone is no quit
    EXPECT_TRUE(runFrame(shell()));
    pushButton(14, true);
    const std::size_t flipsBefore = flips::count();
    EXPECT_FALSE(runFrame(shell()));
    EXPECT_EQ(flips::count(), flipsBefore + 1) << "the quitting frame is still shown";
    EXPECT_EQ(playerShown(), onScreen(103, 100)); // the frame still ran to its end
}

TEST_F(ShellLoop, QuitInTheFrameOfAHitStillShowsTheGameOverScreen)
{
    struct Case {
        int nextButton;
        bool nextPressed;
        Rgb lastShown; // the game-over picture stays only when quitting by 14
    };
    const Case cases[] = {
        {14, false, colours::gameOver},
        {14, true, colours::gameOver},
        {13, true, colours::background},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("then button " + std::to_string(c.nextButton));
        startIn(GameFolder::WithPictures);
        scriptQuietGame();
        ASSERT_TRUE(runFrame(shell()));
        placeEnemyOnPlayer();
        pushButton(14, true);
        pushButton(c.nextButton, c.nextPressed);
        flips::clear();

        EXPECT_FALSE(runFrame(shell()));
        ASSERT_EQ(flips::count(), 2u);
        EXPECT_TRUE(wholly(flips::all()[0], colours::gameOver)) << "the game-over picture was shown";
        EXPECT_TRUE(wholly(flips::all()[1], c.lastShown));
        EXPECT_FALSE(shell().state.slots[0].active); // the game was ended
    }
}

// ---- The game-over screen ----

TEST_F(ShellLoop, HitShowsTheGameOverPictureThenTheBareBackgroundThenANewGame)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    placeEnemyOnPlayer();
    pushButton(13, true); // read by the hit frame: nothing during play
    pushButton(13, false); // read by the game-over wait
    flips::clear();

    EXPECT_TRUE(runFrame(shell()));
    ASSERT_EQ(flips::count(), 2u);
    EXPECT_TRUE(wholly(flips::all()[0], colours::gameOver));
    EXPECT_TRUE(wholly(flips::all()[1], colours::background));

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_EQ(flips::count(), 3u);
    EXPECT_EQ(flips::last().at(PlayfieldLeft, PlayfieldTop), mapped(colours::white));
    EXPECT_EQ(flips::last().at(0, 0), mapped(colours::background));
    EXPECT_EQ(playerShown(), onScreen(100, 100));
}

TEST_F(ShellLoop, GameOverWaitIgnoresEverythingButNextGameAndQuit)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    placeEnemyOnPlayer();
    pushButton(9, true); // read by the frame itself
    for (int button : {0, 6, 8, 12, 15, 18})
        pushButton(button, true);
    SDL_Event user;
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);
    pushButton(13, true);
    flips::clear();

    EXPECT_TRUE(runFrame(shell()));
    EXPECT_EQ(SDL_PollEvent(nullptr), 0) << "every event before 13 was consumed";
    ASSERT_EQ(flips::count(), 2u);
    EXPECT_TRUE(wholly(flips::last(), colours::background)); // the bare background, one frame

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(flips::last().at(PlayfieldLeft, PlayfieldTop), mapped(colours::white));
    EXPECT_EQ(playerShown(), onScreen(100, 100)); // the pressed directions were forgotten
}

TEST_F(ShellLoop, NextGameHeldThroughAHitRestartsOnItsRelease)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    pushButton(13, true); // read during play: does nothing
    ASSERT_TRUE(runFrame(shell()));
    placeEnemyOnPlayer();
    pushButton(2, true);   // read by the hit frame
    pushButton(13, false); // read by the game-over wait

    EXPECT_TRUE(runFrame(shell()));
    EXPECT_FALSE(shell().state.slots[0].active);
    EXPECT_TRUE(wholly(flips::last(), colours::background));

    draws.add({50, 60, 200, 10, 10, 200, 0});
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_TRUE(shell().state.slots[0].active);
    EXPECT_EQ(playerShown(), onScreen(50, 60));
}

TEST_F(ShellLoop, DirectionReleasedDuringTheWaitWorksWhenPressedAgain)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_EQ(shell().state.playerX, 101);

    placeEnemyOnPlayer();
    pushButton(10, true);  // read by the hit frame, ignored
    pushButton(6, false);  // consumed by the wait
    pushButton(13, true);  // next game
    ASSERT_TRUE(runFrame(shell()));

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(playerShown(), onScreen(100, 100)); // not held any more

    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(playerShown(), onScreen(101, 100));
    pushButton(6, false);
    ASSERT_TRUE(runFrame(shell()));
    EXPECT_EQ(playerShown(), onScreen(101, 100));
}

// ---- The score panel across games ----

TEST_F(ShellLoop, SecondGameShowsTheFirstGamesBest)
{
    struct Row {
        int y;
        int hundreds, tens, units;
    };
    auto expectRows = [this](std::initializer_list<Row> rows) {
        for (const Row &row : rows) {
            SCOPED_TRACE("row " + std::to_string(row.y));
            const FlippedFrame &frame = flips::last();
            EXPECT_EQ(frame.at(15 + 7, row.y + 15), mapped(colours::digit(row.hundreds)));
            EXPECT_EQ(frame.at(30 + 7, row.y + 15), mapped(colours::digit(row.tens)));
            EXPECT_EQ(frame.at(45 + 7, row.y + 15), mapped(colours::digit(row.units)));
        }
    };

    // Two pick-ups in the first game: score 10.
    draws.add({100, 100, 100, 100, 10, 200, 0, 100, 100, 200, 10, 0, 200, 10, 10, 0});
    ASSERT_TRUE(runFrame(shell())); // target on the player
    ASSERT_TRUE(runFrame(shell())); // scored; the next target lands on the player too
    ASSERT_TRUE(runFrame(shell())); // scored; the last target is far away
    ASSERT_EQ(shell().state.score, 10);
    expectRows({{80, 0, 1, 0}, {180, 0, 0, 0}});

    placeEnemyOnPlayer();
    pushButton(13, false); // read by the hit frame, ignored
    pushButton(13, true);
    ASSERT_TRUE(runFrame(shell()));

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    expectRows({{80, 0, 0, 0}, {180, 0, 1, 0}}); // score 000, best 010
}

// ---- Missing pictures ----

TEST_F(ShellLoop, GameRunsWithoutPicturesAndStillEndsOnContact)
{
    startIn(GameFolder::WithoutPictures);
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell()));
    ASSERT_TRUE(runFrame(shell()));

    const EnemySlot &enemy = shell().state.slots[0];
    ASSERT_TRUE(enemy.active);
    const FlippedFrame &frame = flips::last();
    const auto [enemyX, enemyY] = onScreen(enemy.x + 4, enemy.y + 4);
    EXPECT_EQ(frame.at(enemyX, enemyY), mapped(colours::white)) << "enemy invisible";
    const auto [targetX, targetY] = onScreen(200, 10);
    EXPECT_EQ(frame.at(targetX, targetY), mapped(colours::grey)) << "the target is no picture";
    EXPECT_EQ(frame.at(0, 0), mapped(Rgb{0, 0, 0})) << "no background: the border stays black";

    placeEnemyOnPlayer();
    pushButton(15, true); // read by the hit frame, ignored
    pushButton(14, true); // quits from the game-over wait
    EXPECT_FALSE(runFrame(shell()));
    EXPECT_FALSE(shell().state.slots[0].active);
}

} // namespace
