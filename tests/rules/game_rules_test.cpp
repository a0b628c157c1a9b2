// The rules on their own: the steps of game/game_state.h applied to a plain
// GameState, with the random draws scripted so that each test places things
// where it needs them. Nothing here starts SDL; frame_rules_test.cpp runs
// the rules through the shell's own frame, where the screen shows them.
#include "game/game_state.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Each test starts from a freshly reset GameState and a scripted source of draws, sets up a
// situation, calls one or a few of the rules' steps and reads the state's fields back. A situation
// comes either from fields written directly or from draws, which a new game takes in a fixed
// order: player x and y, target x and y in beginFrame, then enemy x, y and heading in spawnEnemy.
// Tests that loop over cases reset the state themselves, because the fixture does so only once per
// test.
class Rules : public ::testing::Test {
protected:
    Rules() { resetGameState(state); }

    void scriptDraws(std::initializer_list<int> values) { draws.add(values); }

    GameState state;
    ScriptedRandom draws;
};

// ---- The draws ----

TEST_F(Rules, DefaultSourceIsTheSeededStandardGenerator)
{
    // A null source puts the draws back on std::rand, so the script plays no part in this test.
    setRandomSource(nullptr);
    std::srand(1234);
    const int expectedX = std::rand() % 220;
    const int expectedY = std::rand() % 220;
    // Seeding again restarts the sequence, so beginFrame's first two draws are the two values just
    // computed, x before y.
    std::srand(1234);
    beginFrame(state);
    EXPECT_EQ(state.playerX, expectedX);
    EXPECT_EQ(state.playerY, expectedY);
}

TEST_F(Rules, NewEnemiesNeverHeadUp)
{
    // The raw values 0 to 11 tell a divisor of 3 from one of 4: raw 3 gives 3 % 3 = 0, right,
    // where 3 % 4 would give up.
    for (int raw = 0; raw < 12; ++raw) {
        resetGameState(state);
        // beginFrame takes the first four values and spawnEnemy the last three, so each round uses
        // up its own script and the next starts in step.
        scriptDraws({0, 0, 10, 10, 200, 100, raw});
        beginFrame(state);
        spawnEnemy(state);
        EXPECT_EQ(state.slots[0].heading, static_cast<Heading>(raw % 3)) << "raw draw " << raw;
    }
}

// ---- Pick-ups ----

TEST_F(Rules, TargetTestIsExactBoxOverlap)
{
    struct Case {
        int dx, dy;
        bool pickUp;
    };
    // The boxes are 10 pixels wide and high: an offset of 9 still shares a pixel, one of 10 only
    // touches. Both axes must overlap, so (9,-10) is no pick-up.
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

TEST_F(Rules, EnemyHitTestComparesCornersWithinSevenPixels)
{
    struct Case {
        int dx, dy; // enemy corner relative to the player's corner
        bool hit;
    };
    // Both corner distances must be at most 7. At 8 to the right the enemy starts at 108 while the
    // player's box reaches 109, so the boxes overlap by two pixels and still do not count as a
    // hit.
    const Case cases[] = {
        {0, 0, true},   {7, 0, true},   {-7, 0, true},  {0, 7, true},   {0, -7, true},  {7, -7, true},
        {-8, 0, false}, {0, -8, false}, // boxes just apart on the left and top
        {8, 0, false},  {9, 0, false},  {0, 8, false},  {0, 9, false}, // boxes overlap, no hit
    };
    for (const Case &c : cases) {
        resetGameState(state);
        state.playerX = 100;
        state.playerY = 100;
        // The target stays far from the player, so no pick-up mixes with the hit.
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
    // The last enemy is moved to offsets 4 and -4, within reach; the four before it stay 100
    // pixels to the left, so the search must go past them.
    state.slots[4].x = 104;
    state.slots[4].y = 96;
    EXPECT_TRUE(resolveCollisions(state));
}

TEST_F(Rules, EndGameClearsTheGameButKeepsTheBest)
{
    state.best = 40;
    state.score = 25;
    state.pickUpCount = 5;
    for (int i = 0; i < 6; ++i) {
        state.slots[i].active = true;
        // Up differs from the heading expected after the reset, so a slot left untouched would
        // show.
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
    scriptDraws({100, 100, 0, 0}); // the player, then the target
    beginFrame(state);
    // The key is never released here. If it stayed held past endGame, the last movePlayer would
    // put the player at x 101.
    setHeld(state, DirectionRight, true);
    endGame(state);

    // The next game's first frame places the player and then moves it.
    scriptDraws({100, 100, 0, 0});
    beginFrame(state);
    movePlayer(state);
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
    // Positions run from 0 to 222, and the heading changes in the same call that lands on an edge:
    // from 221 heading right, one step gives 222 and heading left.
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
        // The case's numbers apply to the axis of travel; the other coordinate is parked at 50 and
        // must stay there.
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
    beginFrame(state);
    spawnEnemy(state);
    ASSERT_EQ(state.slots[0].x, 0);
    ASSERT_EQ(state.slots[0].heading, HeadingLeft);
    int lowest = 1000, highest = -1;
    // The first step only turns the enemy at 0. A crossing then takes 222 steps and a round trip
    // 444, so 1000 steps reach both edges more than once.
    for (int step = 0; step < 1000; ++step) {
        advanceEnemies(state);
        lowest = std::min<int>(lowest, state.slots[0].x);
        highest = std::max<int>(highest, state.slots[0].x);
        ASSERT_EQ(state.slots[0].y, 100);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 222);
}

// ---- Player movement ----

TEST_F(Rules, PlayerMovesOnePixelPerAxisFromTheHeldGroups)
{
    struct Case {
        std::initializer_list<Direction> held;
        int dx, dy;
    };
    // A diagonal counts for both of its axes, and opposite sides cancel: up-left with right leaves
    // x at 0 and y at -1. Several keys for one side still move one pixel, as up, right and
    // up-right together show.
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
    // Each axis is clamped to 0..220 on its own: from (219,1) heading up-right, the first frame
    // reaches (220,0) and the next two change nothing.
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
        // Set once, the direction stays held through all the movePlayer calls below.
        setHeld(state, c.held, true);
        for (int frame = 0; frame < c.frames; ++frame)
            movePlayer(state);
        EXPECT_EQ(state.playerX, c.toX) << "from " << c.x << "," << c.y;
        EXPECT_EQ(state.playerY, c.toY) << "from " << c.x << "," << c.y;
    }
}

} // namespace
