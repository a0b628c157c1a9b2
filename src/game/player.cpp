/* The player's ball, steered by the held stick directions. */
#include "game_state.h"

static bool anyHeld(const HeldDirections &held, Direction a, Direction b, Direction c)
{
    return held.direction[a] || held.direction[b] || held.direction[c];
}

/* -1, 0 or +1: opposite groups held together cancel. */
static int axisStep(bool towardsZero, bool awayFromZero)
{
    return (awayFromZero ? 1 : 0) - (towardsZero ? 1 : 0);
}

// Stops the ball at the edge: from 220 a step right gives 221, which comes back as 220.
static int16_t clampToPlayfield(int16_t value)
{
    if (value < 0)
        return 0;
    if (value > PlayerMax)
        return PlayerMax;
    return value;
}

void movePlayer(GameState &state)
{
    const HeldDirections &held = state.held;
    // A diagonal counts in two groups: UpLeft alone gives dy = -1 and dx = -1, the same as Up and
    // Left held together. Two held directions of one group still move the ball one pixel, since
    // anyHeld yields a single flag.
    const int dy = axisStep(anyHeld(held, DirectionUp, DirectionUpLeft, DirectionUpRight),
                            anyHeld(held, DirectionDownLeft, DirectionDown, DirectionDownRight));
    const int dx = axisStep(anyHeld(held, DirectionUpLeft, DirectionLeft, DirectionDownLeft),
                            anyHeld(held, DirectionDownRight, DirectionRight, DirectionUpRight));
    state.playerY = clampToPlayfield(static_cast<int16_t>(state.playerY + dy));
    state.playerX = clampToPlayfield(static_cast<int16_t>(state.playerX + dx));
}

void setHeld(GameState &state, Direction direction, bool held)
{
    // direction must be 0..7, since it is used directly as the array index.
    state.held.direction[direction] = held;
}
