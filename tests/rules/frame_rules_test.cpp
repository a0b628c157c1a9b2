// The rules through the shell's own frame (headless, with pictures of known
// colours): the draws and the score panel of a game's first frame, a
// pick-up and a hit as the frame resolves them, and a game long enough to
// fill the enemy table. The random draws are scripted so that each test
// places things where it needs them. game_rules_test.cpp tests the rules
// on their own.
#include "game/game_state.h"
#include "headless_shell.h"
#include "render/score_panel.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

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

// ---- Hits and the end of a game ----

TEST_F(Rules, EnemyPlacedOnThePlayerEndsTheGameInItsFirstFrame)
{
    scriptDraws({50, 50, 200, 200, 55, 50, 2}); // enemy 5 px right, heading down
    EXPECT_TRUE(runFrame());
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
