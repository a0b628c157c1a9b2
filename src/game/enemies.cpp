/* The enemy table: adding an enemy and moving the crowd. */
#include "game_state.h"
#include "random.h"

void spawnEnemy(GameState &state)
{
    /* The table is full after the 99th pick-up; later pick-ups still score
     * but add no enemy. */
    if (state.pickUpCount >= EnemySlotCount)
        return;
    EnemySlot &slot = state.slots[state.pickUpCount];
    if (slot.active)
        return;
    slot.x = static_cast<uint16_t>(randomBelow(EnemyMax));
    slot.y = static_cast<uint16_t>(randomBelow(EnemyMax));
    slot.active = true;
    /* Three, not four: a new enemy heads right, left or down, never up. */
    slot.heading = static_cast<Heading>(randomBelow(3));
}

/* An enemy turns in the step that reaches the edge and leaves it in the
 * next one, so it stays within 0..222. One heading Left at 0 turns Right
 * without moving. */
static void stepEnemy(EnemySlot &enemy)
{
    switch (enemy.heading) {
    case HeadingRight:
        if (++enemy.x >= EnemyMax)
            enemy.heading = HeadingLeft;
        break;
    case HeadingLeft:
        if (enemy.x > 0)
            --enemy.x;
        if (enemy.x == 0)
            enemy.heading = HeadingRight;
        break;
    case HeadingDown:
        if (++enemy.y >= EnemyMax)
            enemy.heading = HeadingUp;
        break;
    case HeadingUp:
        if (enemy.y > 0)
            --enemy.y;
        if (enemy.y == 0)
            enemy.heading = HeadingDown;
        break;
    }
}

void advanceEnemies(GameState &state)
{
    for (int i = 0; i < EnemySlotCount && state.slots[i].active; ++i)
        stepEnemy(state.slots[i]);
}
