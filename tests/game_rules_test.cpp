// The rules, driven through the shell's own frame (headless, with pictures of
// known colours), with the random draws scripted so that each test places
// things where it needs them.
#include "game/game_state.h"
#include "headless_shell.h"
#include "render/score_panel.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>

namespace {

class Rules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.started()); }

    void scriptDraws(std::initializer_list<int> values) { draws.add(values); }

    // One frame's work in the shell's own order (without its delay and
    // flip); returns the hit. The score panel is redrawn exactly when
    // beginFrame reports a change, which *panelChanged tells: the panel's
    // score row is blacked out first and a redraw covers it with digits.
    bool runFrame(bool *panelChanged = nullptr)
    {
        SDL_Surface *screen = game.shell.screen;
        SDL_Rect scoreRow = {ScorePanelLeft, ScoreRowTop, 3 * DigitWidth, DigitHeight};
        SDL_FillRect(screen, &scoreRow, 0);
        const bool hit = playFrame(game.shell);
        if (panelChanged) {
            SDL_LockSurface(screen);
            const Uint8 *row = static_cast<const Uint8 *>(screen->pixels) + (ScoreRowTop + 15) * screen->pitch;
            *panelChanged = reinterpret_cast<const Uint16 *>(row)[ScorePanelLeft + 7] != 0;
            SDL_UnlockSurface(screen);
        }
        return hit;
    }

    int activeEnemies() const
    {
        int count = 0;
        for (const EnemySlot &slot : state.slots)
            count += slot.active ? 1 : 0;
        return count;
    }

    bool activeSlotsArePrefix() const
    {
        int i = 0;
        while (i < EnemySlotCount && state.slots[i].active)
            ++i;
        for (; i < EnemySlotCount; ++i)
            if (state.slots[i].active)
                return false;
        return true;
    }

    HeadlessShell game{GameFolder::WithPictures};
    GameState &state = game.shell.state;
    ScriptedRandom draws;
};

// ---- Start of a game and the order of the draws ----

TEST_F(Rules, FirstFrameDrawsSevenValuesInOrderWithTheirDivisors)
{
    // Raw values chosen so that a wrong divisor or order gives another result.
    scriptDraws({220 + 17, 440 + 30, 660 + 50, 60, 222 + 100, 444 + 5, 7});
    bool panelChanged = false;
    EXPECT_FALSE(runFrame(&panelChanged));

    EXPECT_EQ(draws.drawsTaken(), 7);
    EXPECT_TRUE(panelChanged);
    EXPECT_EQ(state.playerX, 17);
    EXPECT_EQ(state.playerY, 30);
    EXPECT_EQ(state.targetX, 50);
    EXPECT_EQ(state.targetY, 60);
    ASSERT_TRUE(state.slots[0].active);
    EXPECT_EQ(state.slots[0].heading, HeadingLeft); // 7 % 3; % 4 would head Up
    EXPECT_EQ(state.slots[0].x, 99);                // placed at 100, already moved left
    EXPECT_EQ(state.slots[0].y, 5);
    EXPECT_FALSE(state.slots[1].active);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.pickUpCount, 0);
}

TEST_F(Rules, DefaultSourceIsTheSeededStandardGenerator)
{
    setRandomSource(nullptr);
    std::srand(1234);
    const int expectedX = std::rand() % 220;
    const int expectedY = std::rand() % 220;
    std::srand(1234);
    beginFrame(state);
    EXPECT_EQ(state.playerX, expectedX);
    EXPECT_EQ(state.playerY, expectedY);
}

TEST_F(Rules, QuietFrameDrawsNothingAndLeavesThePanel)
{
    scriptDraws({0, 0, 200, 200, 100, 0, 0});
    runFrame();
    draws.resetCount();
    bool panelChanged = true;
    EXPECT_FALSE(runFrame(&panelChanged));
    EXPECT_FALSE(panelChanged);
    EXPECT_EQ(draws.drawsTaken(), 0);
}

// ---- Pick-ups and scoring ----

TEST_F(Rules, TargetOnThePlayerIsScoredAtTheStartOfTheNextFrame)
{
    // Player at (50,50), target at (55,45), enemy far off heading down.
    scriptDraws({50, 50, 55, 45, 200, 10, 2});
    EXPECT_FALSE(runFrame());
    EXPECT_TRUE(state.pendingPickUp);
    EXPECT_EQ(state.score, 0);

    // The next frame scores it, places a new target and adds slot 1's enemy.
    scriptDraws({120, 130, 10, 200, 0});
    draws.resetCount();
    bool panelChanged = false;
    EXPECT_FALSE(runFrame(&panelChanged));
    EXPECT_TRUE(panelChanged);
    EXPECT_EQ(draws.drawsTaken(), 5);
    EXPECT_EQ(state.score, 5);
    EXPECT_EQ(state.pickUpCount, 1);
    EXPECT_EQ(state.targetX, 120);
    EXPECT_EQ(state.targetY, 130);
    EXPECT_TRUE(state.slots[1].active);
    EXPECT_FALSE(state.pendingPickUp);
    EXPECT_EQ(state.playerX, 50); // the player was not placed again
}

TEST_F(Rules, TargetTestIsExactBoxOverlap)
{
    struct Case {
        int dx, dy;
        bool pickUp;
    };
    const Case cases[] = {{0, 0, true},   {9, 9, true},   {-9, -9, true}, {10, 0, false},
                          {-10, 0, false}, {0, 10, false}, {0, -10, false}, {9, -10, false}};
    for (const Case &c : cases) {
        resetGameState(state);
        state.playerX = 100;
        state.playerY = 100;
        state.targetX = static_cast<uint16_t>(100 + c.dx);
        state.targetY = static_cast<uint16_t>(100 + c.dy);
        resolveCollisions(state);
        EXPECT_EQ(state.pendingPickUp, c.pickUp) << "target offset " << c.dx << "," << c.dy;
    }
}

// ---- Hits and the end of a game ----

TEST_F(Rules, EnemyPlacedOnThePlayerEndsTheGameInItsFirstFrame)
{
    scriptDraws({50, 50, 200, 200, 55, 50, 2}); // enemy 5 px right, heading down
    EXPECT_TRUE(runFrame());
}

TEST_F(Rules, EnemyHitTestComparesCornersWithinSevenPixels)
{
    struct Case {
        int dx, dy; // enemy corner relative to the player's corner
        bool hit;
    };
    const Case cases[] = {
        {0, 0, true},   {7, 0, true},   {-7, 0, true},  {0, 7, true},   {0, -7, true},  {7, -7, true},
        {-8, 0, false}, {0, -8, false}, // boxes just apart on the left and top
        {8, 0, false},  {9, 0, false},  {0, 8, false},  {0, 9, false}, // boxes overlap, no hit
    };
    for (const Case &c : cases) {
        resetGameState(state);
        state.playerX = 100;
        state.playerY = 100;
        state.targetX = 0;
        state.targetY = 0;
        state.slots[0].active = true;
        state.slots[0].x = static_cast<uint16_t>(100 + c.dx);
        state.slots[0].y = static_cast<uint16_t>(100 + c.dy);
        EXPECT_EQ(resolveCollisions(state), c.hit) << "enemy offset " << c.dx << "," << c.dy;
    }
}

TEST_F(Rules, HitIsFoundBehindHarmlessEnemies)
{
    state.playerX = 100;
    state.playerY = 100;
    for (int i = 0; i < 5; ++i) {
        state.slots[i].active = true;
        state.slots[i].x = 0;
        state.slots[i].y = static_cast<uint16_t>(i * 10);
    }
    state.slots[4].x = 104;
    state.slots[4].y = 96;
    EXPECT_TRUE(resolveCollisions(state));
}

TEST_F(Rules, PickUpInTheFrameOfAHitIsNeverScored)
{
    state.score = 20;
    state.pickUpCount = 4;
    state.playerX = 60;
    state.playerY = 60;
    state.targetX = 60;
    state.targetY = 60;
    state.slots[0].active = true;
    state.slots[0].x = 62;
    state.slots[0].y = 62;

    ASSERT_TRUE(resolveCollisions(state));
    ASSERT_TRUE(state.pendingPickUp);
    endGame(state);
    EXPECT_EQ(state.best, 20);
    EXPECT_FALSE(state.pendingPickUp);

    scriptDraws({10, 10, 100, 100, 200, 200, 0});
    bool panelChanged = false;
    runFrame(&panelChanged);
    EXPECT_TRUE(panelChanged);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.pickUpCount, 0);
    EXPECT_EQ(state.best, 20);
}

TEST_F(Rules, EndGameClearsTheGameButKeepsTheBest)
{
    state.best = 40;
    state.score = 25;
    state.pickUpCount = 5;
    for (int i = 0; i < 6; ++i) {
        state.slots[i].active = true;
        state.slots[i].heading = HeadingUp;
    }
    for (int d = 0; d < HeldDirectionCount; ++d)
        state.held.direction[d] = true;

    endGame(state);

    EXPECT_EQ(state.best, 40); // a lower score leaves the best alone
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.pickUpCount, 0);
    for (const EnemySlot &slot : state.slots) {
        EXPECT_FALSE(slot.active);
        EXPECT_EQ(slot.heading, HeadingRight);
    }
    for (bool held : state.held.direction)
        EXPECT_FALSE(held);
}

TEST_F(Rules, HeldDirectionsAreForgottenAcrossAGameOver)
{
    scriptDraws({100, 100, 0, 0, 200, 200, 0});
    runFrame();
    setHeld(state, DirectionRight, true);
    endGame(state);

    scriptDraws({100, 100, 0, 0, 200, 200, 0});
    runFrame();
    EXPECT_EQ(state.playerX, 100);
    EXPECT_EQ(state.playerY, 100);
}

// ---- Enemy movement ----

TEST_F(Rules, EnemyTurnsInTheStepThatReachesTheEdge)
{
    struct Case {
        Heading heading;
        int from;
        int to;
        Heading after;
    };
    const Case cases[] = {
        {HeadingRight, 220, 221, HeadingRight}, {HeadingRight, 221, 222, HeadingLeft},
        {HeadingLeft, 222, 221, HeadingLeft},   {HeadingLeft, 1, 0, HeadingRight},
        {HeadingLeft, 0, 0, HeadingRight}, // turns without moving
        {HeadingDown, 221, 222, HeadingUp},     {HeadingUp, 222, 221, HeadingUp},
        {HeadingUp, 1, 0, HeadingDown},         {HeadingDown, 0, 1, HeadingDown},
    };
    for (const Case &c : cases) {
        resetGameState(state);
        EnemySlot &enemy = state.slots[0];
        enemy.active = true;
        enemy.heading = c.heading;
        const bool horizontal = c.heading == HeadingRight || c.heading == HeadingLeft;
        enemy.x = static_cast<uint16_t>(horizontal ? c.from : 50);
        enemy.y = static_cast<uint16_t>(horizontal ? 50 : c.from);

        advanceEnemies(state);

        EXPECT_EQ(horizontal ? enemy.x : enemy.y, c.to) << "heading " << c.heading << " from " << c.from;
        EXPECT_EQ(horizontal ? enemy.y : enemy.x, 50) << "moved off its axis";
        EXPECT_EQ(enemy.heading, c.after) << "heading " << c.heading << " from " << c.from;
    }
}

TEST_F(Rules, EnemyStartingAtTheLeftEdgeHeadingLeftStaysInside)
{
    scriptDraws({0, 0, 0, 0, 0, 100, 1}); // enemy at (0,100) heading left
    runFrame();
    int lowest = 1000, highest = -1;
    for (int step = 0; step < 1000; ++step) {
        advanceEnemies(state);
        lowest = std::min<int>(lowest, state.slots[0].x);
        highest = std::max<int>(highest, state.slots[0].x);
        ASSERT_EQ(state.slots[0].y, 100);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 222);
}

TEST_F(Rules, NewEnemiesNeverHeadUp)
{
    for (int raw = 0; raw < 12; ++raw) {
        resetGameState(state);
        scriptDraws({0, 0, 10, 10, 200, 100, raw});
        beginFrame(state);
        spawnEnemy(state);
        EXPECT_EQ(state.slots[0].heading, static_cast<Heading>(raw % 3)) << "raw draw " << raw;
    }
}

// ---- Player movement ----

TEST_F(Rules, PlayerMovesOnePixelPerAxisFromTheHeldGroups)
{
    struct Case {
        std::initializer_list<Direction> held;
        int dx, dy;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{DirectionUp}, 0, -1},
        {{DirectionDown}, 0, 1},
        {{DirectionLeft}, -1, 0},
        {{DirectionRight}, 1, 0},
        {{DirectionUpLeft}, -1, -1},
        {{DirectionUpRight}, 1, -1},
        {{DirectionDownLeft}, -1, 1},
        {{DirectionDownRight}, 1, 1},
        {{DirectionUp, DirectionDown}, 0, 0},
        {{DirectionLeft, DirectionRight}, 0, 0},
        {{DirectionUpLeft, DirectionDownRight}, 0, 0},
        {{DirectionUpLeft, DirectionRight}, 0, -1},
        {{DirectionUp, DirectionRight, DirectionUpRight}, 1, -1},
    };
    for (const Case &c : cases) {
        resetGameState(state);
        state.playerX = 100;
        state.playerY = 100;
        for (Direction d : c.held)
            setHeld(state, d, true);
        movePlayer(state);
        EXPECT_EQ(state.playerX, 100 + c.dx) << "case dx " << c.dx << " dy " << c.dy;
        EXPECT_EQ(state.playerY, 100 + c.dy) << "case dx " << c.dx << " dy " << c.dy;
    }
}

TEST_F(Rules, PlayerIsClampedToThePlayfield)
{
    struct Case {
        int x, y;
        Direction held;
        int frames;
        int toX, toY;
    };
    const Case cases[] = {
        {0, 0, DirectionUpLeft, 3, 0, 0},       {220, 220, DirectionDownRight, 3, 220, 220},
        {0, 220, DirectionDownLeft, 3, 0, 220}, {220, 0, DirectionUpRight, 3, 220, 0},
        {219, 1, DirectionUpRight, 3, 220, 0},  {1, 5, DirectionLeft, 3, 0, 5},
        {220, 100, DirectionDownRight, 1, 220, 101}, // sliding along a side
    };
    for (const Case &c : cases) {
        resetGameState(state);
        state.playerX = static_cast<int16_t>(c.x);
        state.playerY = static_cast<int16_t>(c.y);
        setHeld(state, c.held, true);
        for (int frame = 0; frame < c.frames; ++frame)
            movePlayer(state);
        EXPECT_EQ(state.playerX, c.toX) << "from " << c.x << "," << c.y;
        EXPECT_EQ(state.playerY, c.toY) << "from " << c.x << "," << c.y;
    }
}

// ---- The full enemy table ----

TEST_F(Rules, GameOfTwoHundredFiftyPickUpsFillsTheTableAndKeepsScoring)
{
    // Every raw draw is 11010: player and every target at (10,10), so each
    // frame picks up; every enemy at (132,132) heading right, far from the
    // player's row.
    draws.setFallback(11010);
    runFrame();
    ASSERT_EQ(state.playerX, 10);
    ASSERT_EQ(state.slots[0].y, 132);

    for (int pickUps = 1; pickUps <= 250; ++pickUps) {
        ASSERT_TRUE(state.pendingPickUp);
        bool panelChanged = false;
        ASSERT_FALSE(runFrame(&panelChanged)) << "after pick-up " << pickUps;
        ASSERT_TRUE(panelChanged);
        ASSERT_EQ(state.score, 5 * pickUps);
        ASSERT_EQ(state.pickUpCount, pickUps);
        ASSERT_EQ(activeEnemies(), std::min(pickUps + 1, 100)) << "after pick-up " << pickUps;
        ASSERT_TRUE(activeSlotsArePrefix());
    }
    EXPECT_TRUE(state.slots[99].active);
    EXPECT_EQ(state.best, 0);
    EXPECT_EQ(state.playerX, 10);
    EXPECT_EQ(state.targetX, 10);

    endGame(state);
    EXPECT_EQ(state.best, 1250);
    EXPECT_EQ(activeEnemies(), 0);
}

} // namespace
