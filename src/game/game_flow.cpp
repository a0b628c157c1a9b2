/* A game's life: its start, the target, scoring and its end. */
#include "game_state.h"
#include "random.h"

#include <string.h>

// Zero is a valid start: no slot is active, so gameInPlay is false. Unlike endGame, this clears
// best too.
void resetGameState(GameState &state) { memset(&state, 0, sizeof state); }

static void startGame(GameState &state)
{
    state.playerX = static_cast<int16_t>(randomBelow(PlayerMax));
    state.playerY = static_cast<int16_t>(randomBelow(PlayerMax));
}

/* 0..219 on each axis: the target's box never reaches the far side. */
static void placeTarget(GameState &state)
{
    state.targetX = static_cast<uint16_t>(randomBelow(TargetMax));
    state.targetY = static_cast<uint16_t>(randomBelow(TargetMax));
}

bool beginFrame(GameState &state)
{
    // Counted before the shell's spawnEnemy runs: the first pick-up raises pickUpCount to 1, so
    // the new enemy goes into slot 1.
    const bool scored = state.pendingPickUp;
    if (scored) {
        state.pendingPickUp = false;
        state.pickUpCount += 1;
        state.score += PointsPerPickUp;
    }
    const bool newGame = !gameInPlay(state);
    if (newGame)
        startGame(state);
    if (newGame || scored)
        placeTarget(state);
    return newGame || scored;
}

bool gameInPlay(const GameState &state) { return state.slots[0].active; }

void endGame(GameState &state)
{
    // Compared before score is zeroed below.
    if (state.score > state.best)
        state.best = state.score;
    for (int i = 0; i < EnemySlotCount; ++i) {
        state.slots[i].active = false;
        state.slots[i].heading = HeadingRight;
    }
    // A direction held through the hit steers the next game only once setHeld sets it again.
    for (int d = 0; d < HeldDirectionCount; ++d)
        state.held.direction[d] = false;
    // Back to 0, so the next spawnEnemy fills slot 0, the one gameInPlay reads.
    state.pickUpCount = 0;
    state.score = 0;
    state.pendingPickUp = false;
}
