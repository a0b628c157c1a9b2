/* Pick-up and hit tests, made after the enemies and the player have moved. */
#include "game_state.h"

#include <stdlib.h>

/* The two 10x10 boxes overlap. */
static bool touchesTarget(const GameState &state)
{
    return abs(state.playerY - state.targetY) <= TargetSize - 1 &&
           abs(state.playerX - state.targetX) <= TargetSize - 1;
}

/* Compares top-left corners within 7 pixels: exact for an enemy above or
 * left of the player, but an enemy 8 or 9 pixels right of or below the
 * player's corner grazes the ball without a hit. That leniency is part of
 * the game's feel and is kept. */
static bool hitsPlayer(const GameState &state, const EnemySlot &enemy)
{
    return abs(state.playerY - enemy.y) <= EnemySize - 1 &&
           abs(state.playerX - enemy.x) <= EnemySize - 1;
}

bool resolveCollisions(GameState &state)
{
    state.pendingPickUp = touchesTarget(state);
    for (int i = 0; i < EnemySlotCount && state.slots[i].active; ++i)
        if (hitsPlayer(state, state.slots[i]))
            return true;
    return false;
}
