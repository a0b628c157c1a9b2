// Games the shell's tests set up through the rules' random draws: a quiet
// game in which nothing meets for a while, and an enemy put on the player.
#pragma once

#include "game/game_state.h"
#include "scripted_random.h"

#include <cstdint>

// The next game starts with the player at (playerX,100), the target at
// (200,10) and one enemy running right along row 200: nothing meets for a
// while.
inline void scriptQuietGame(ScriptedRandom &draws, int playerX = 100)
{
    draws.add({playerX, 100, 200, 10, 10, 200, 0});
}

// Puts slot 0's enemy right on the player, so this frame's test hits.
inline void placeEnemyOnPlayer(GameState &state)
{
    state.slots[0].x = static_cast<uint16_t>(state.playerX);
    state.slots[0].y = static_cast<uint16_t>(state.playerY);
    state.slots[0].heading = HeadingDown;
}
