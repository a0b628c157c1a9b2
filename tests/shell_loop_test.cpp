// The real frame loop, headless, driven one frame at a time. The dummy video
// driver has no joystick, so button changes are pushed into SDL's queue as
// the joystick events the console's SDL would make.
#include "app/shell.h"
#include "game_folder.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ShellLoop : public ::testing::Test {
protected:
    void SetUp() override { startIn(GameFolder::WithPictures); }

    void TearDown() override
    {
        if (!started)
            return;
        for (SDL_Surface *&picture : shell.assets.enemy)
            SDL_FreeSurface(picture);
        for (SDL_Surface *&picture : shell.assets.digits.digit)
            SDL_FreeSurface(picture);
        SDL_FreeSurface(shell.assets.background);
        SDL_FreeSurface(shell.assets.player);
        SDL_Quit();
        folder.reset();
    }

    void startIn(GameFolder::Pictures pictures)
    {
        TearDown();
        useHeadlessSdl();
        folder = std::make_unique<GameFolder>(pictures);
        ASSERT_EQ(startShell(shell), 0);
        started = true;
    }

    // The next game starts with the player at (100,100), the target at
    // (200,10) and one enemy running right along row 200: nothing meets.
    void scriptQuietGame()
    {
        draws.add({100, 100, 200, 10, 10, 200, 0});
    }

    static void pushButton(int button, bool pressed)
    {
        SDL_Event event;
        event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.type = event.type;
        event.jbutton.which = 0;
        event.jbutton.button = static_cast<Uint8>(button);
        event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Puts slot 0's enemy right on the player, so this frame's test hits.
    void placeEnemyOnPlayer()
    {
        shell.state.slots[0].x = static_cast<uint16_t>(shell.state.playerX);
        shell.state.slots[0].y = static_cast<uint16_t>(shell.state.playerY);
        shell.state.slots[0].heading = HeadingDown;
    }

    Uint32 screenPixel(int x, int y) const
    {
        const Uint8 *row = static_cast<const Uint8 *>(shell.screen->pixels) + y * shell.screen->pitch;
        return reinterpret_cast<const Uint16 *>(row)[x];
    }

    Uint32 mapped(Rgb colour) const { return SDL_MapRGB(shell.screen->format, colour.r, colour.g, colour.b); }

    // The top-left screen pixel of the player's sprite, or (-1,-1).
    std::pair<int, int> playerOnScreen() const
    {
        for (int y = 0; y < shell.screen->h; ++y)
            for (int x = 0; x < shell.screen->w; ++x)
                if (screenPixel(x, y) == mapped(colours::player))
                    return {x, y};
        return {-1, -1};
    }

    ScriptedRandom draws;
    std::unique_ptr<GameFolder> folder;
    Shell shell;
    bool started = false;
};

// ---- Steering ----

TEST_F(ShellLoop, PressReadInOneFrameAndReleaseInTheNextMoveOnePixel)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(playerOnScreen(), std::make_pair(85 + 100, 5 + 100));

    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell));
    pushButton(6, false);
    ASSERT_TRUE(runFrame(shell));
    ASSERT_TRUE(runFrame(shell));

    EXPECT_EQ(shell.state.playerX, 101);
    EXPECT_EQ(shell.state.playerY, 100);
    EXPECT_EQ(playerOnScreen(), std::make_pair(85 + 101, 5 + 100));
}

TEST_F(ShellLoop, QueuedEventsAreReadOnePerFrame)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    pushButton(0, true); // up
    pushButton(6, true); // right
    pushButton(0, false);

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 100);
    EXPECT_EQ(shell.state.playerY, 99);

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101);
    EXPECT_EQ(shell.state.playerY, 98);

    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 102);
    EXPECT_EQ(shell.state.playerY, 98);
}

TEST_F(ShellLoop, OtherButtonsDoNothingDuringPlay)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    for (int button : {8, 9, 10, 11, 12, 13, 15, 16, 17, 18}) {
        for (bool pressed : {true, false}) {
            pushButton(button, pressed);
            EXPECT_TRUE(runFrame(shell)) << "button " << button;
            EXPECT_EQ(shell.state.playerX, 100) << "button " << button;
            EXPECT_EQ(shell.state.playerY, 100) << "button " << button;
            EXPECT_EQ(screenPixel(0, 0), mapped(colours::background)) << "button " << button;
        }
    }
    for (bool held : shell.state.held.held)
        EXPECT_FALSE(held);
}

TEST_F(ShellLoop, FramesArePacedByTheirDelay)
{
    scriptQuietGame();
    const Uint32 start = SDL_GetTicks();
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(runFrame(shell));
    EXPECT_GE(SDL_GetTicks() - start, 200u);
}

// ---- Quitting ----

TEST_F(ShellLoop, QuitPressEndsTheLoopAtTheEndOfItsFrame)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell));

    pushButton(14, false); // a release alone is no quit
    EXPECT_TRUE(runFrame(shell));
    pushButton(14, true);
    EXPECT_FALSE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 103); // the frame still ran to its end
    EXPECT_EQ(playerOnScreen(), std::make_pair(85 + 103, 5 + 100));
}

TEST_F(ShellLoop, QuitInTheFrameOfAHitStillShowsTheGameOverScreen)
{
    struct Case {
        int nextButton;
        bool nextPressed;
        Rgb screenAfter; // the game-over picture stays only when quitting by 14
    };
    const Case cases[] = {
        {14, false, colours::gameOver},
        {14, true, colours::gameOver},
        {13, true, colours::background},
    };
    for (const Case &c : cases) {
        startIn(GameFolder::WithPictures);
        scriptQuietGame();
        ASSERT_TRUE(runFrame(shell));
        placeEnemyOnPlayer();
        pushButton(14, true);
        pushButton(c.nextButton, c.nextPressed);

        EXPECT_FALSE(runFrame(shell)) << "then button " << c.nextButton;
        EXPECT_EQ(screenPixel(0, 0), mapped(c.screenAfter)) << "then button " << c.nextButton;
        EXPECT_EQ(screenPixel(200, 120), mapped(c.screenAfter)) << "then button " << c.nextButton;
        EXPECT_FALSE(shell.state.slots[0].active); // the game was ended
    }
}

// ---- The game-over screen ----

TEST_F(ShellLoop, GameOverWaitIgnoresEverythingButNextGameAndQuit)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    placeEnemyOnPlayer();
    pushButton(9, true); // read by the frame itself
    for (int button : {0, 6, 8, 12, 15, 18})
        pushButton(button, true);
    SDL_Event key;
    key.type = SDL_USEREVENT;
    SDL_PushEvent(&key);
    pushButton(13, true);

    EXPECT_TRUE(runFrame(shell));
    EXPECT_EQ(SDL_PollEvent(nullptr), 0) << "every event before 13 was consumed";
    EXPECT_EQ(screenPixel(0, 0), mapped(colours::background));
    EXPECT_EQ(screenPixel(200, 120), mapped(colours::background)); // the bare background, one frame

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(screenPixel(85, 5), mapped(colours::white));
    EXPECT_EQ(shell.state.playerX, 100); // the pressed directions were forgotten
    EXPECT_EQ(shell.state.playerY, 100);
}

TEST_F(ShellLoop, NextGameHeldThroughAHitRestartsOnItsRelease)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    pushButton(13, true); // read during play: does nothing
    ASSERT_TRUE(runFrame(shell));
    placeEnemyOnPlayer();
    pushButton(2, true);   // read by the hit frame
    pushButton(13, false); // read by the game-over wait

    EXPECT_TRUE(runFrame(shell));
    EXPECT_FALSE(shell.state.slots[0].active);
    EXPECT_EQ(screenPixel(0, 0), mapped(colours::background));

    draws.add({50, 60, 200, 10, 10, 200, 0});
    ASSERT_TRUE(runFrame(shell));
    EXPECT_TRUE(shell.state.slots[0].active);
    EXPECT_EQ(shell.state.playerX, 50);
}

TEST_F(ShellLoop, DirectionReleasedDuringTheWaitWorksWhenPressedAgain)
{
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell));
    ASSERT_EQ(shell.state.playerX, 101);

    placeEnemyOnPlayer();
    pushButton(10, true);  // read by the hit frame, ignored
    pushButton(6, false);  // consumed by the wait
    pushButton(13, true);  // next game
    ASSERT_TRUE(runFrame(shell));

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 100); // not held any more

    pushButton(6, true);
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101);
    pushButton(6, false);
    ASSERT_TRUE(runFrame(shell));
    EXPECT_EQ(shell.state.playerX, 101);
}

// ---- The score panel across games ----

TEST_F(ShellLoop, SecondGameShowsTheFirstGamesBest)
{
    // Two pick-ups in the first game: score 10.
    draws.add({100, 100, 100, 100, 10, 200, 0, 100, 100, 200, 10, 0, 200, 10, 10, 0});
    ASSERT_TRUE(runFrame(shell)); // target on the player
    ASSERT_TRUE(runFrame(shell)); // scored; the next target lands on the player too
    ASSERT_TRUE(runFrame(shell)); // scored; the last target is far away
    ASSERT_EQ(shell.state.score, 10);
    EXPECT_EQ(screenPixel(15 + 7, 80 + 15), mapped(colours::digit(0)));
    EXPECT_EQ(screenPixel(30 + 7, 80 + 15), mapped(colours::digit(1)));
    EXPECT_EQ(screenPixel(45 + 7, 80 + 15), mapped(colours::digit(0)));

    placeEnemyOnPlayer();
    pushButton(13, false); // read by the hit frame, ignored
    pushButton(13, true);
    ASSERT_TRUE(runFrame(shell));

    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    struct Row {
        int y;
        int hundreds, tens, units;
    };
    const Row rows[] = {{80, 0, 0, 0}, {180, 0, 1, 0}}; // score 000, best 010
    for (const Row &row : rows) {
        EXPECT_EQ(screenPixel(15 + 7, row.y + 15), mapped(colours::digit(row.hundreds))) << "row " << row.y;
        EXPECT_EQ(screenPixel(30 + 7, row.y + 15), mapped(colours::digit(row.tens))) << "row " << row.y;
        EXPECT_EQ(screenPixel(45 + 7, row.y + 15), mapped(colours::digit(row.units))) << "row " << row.y;
    }
}

// ---- Missing pictures ----

TEST_F(ShellLoop, GameRunsWithoutPicturesAndStillEndsOnContact)
{
    startIn(GameFolder::WithoutPictures);
    scriptQuietGame();
    ASSERT_TRUE(runFrame(shell));
    ASSERT_TRUE(runFrame(shell));

    const EnemySlot &enemy = shell.state.slots[0];
    ASSERT_TRUE(enemy.active);
    EXPECT_EQ(screenPixel(85 + enemy.x + 4, 5 + enemy.y + 4), mapped(colours::white)) << "enemy invisible";
    EXPECT_EQ(screenPixel(85 + 200, 5 + 10), mapped(colours::grey)) << "the target is no picture";
    EXPECT_EQ(screenPixel(0, 0), mapped(Rgb{0, 0, 0})) << "no background: the border stays black";

    placeEnemyOnPlayer();
    pushButton(15, true); // read by the hit frame, ignored
    pushButton(14, true); // quits from the game-over wait
    EXPECT_FALSE(runFrame(shell));
    EXPECT_FALSE(shell.state.slots[0].active);
}

} // namespace
