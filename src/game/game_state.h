/* The game's rules: all of a game's state in one plain record, and the
 * operations the shell applies to it once per frame. Nothing here knows
 * about SDL, the screen or the buttons.
 *
 * Positions are playfield pixels: (0,0) is the top-left corner of the
 * 230x230 playfield, x grows right, y grows down. Every position is the
 * top-left corner of a box: player 10x10, target 10x10, enemy 8x8.
 */
#ifndef SWERVE_GAME_STATE_H
#define SWERVE_GAME_STATE_H

#include <stdint.h>

enum {
    EnemySlotCount = 100,
    HeldDirectionCount = 8,

    PlayfieldSize = 230,
    PlayerSize = 10,
    TargetSize = 10,
    EnemySize = 8,

    PlayerMax = PlayfieldSize - PlayerSize, /* 220 */
    TargetMax = PlayfieldSize - TargetSize, /* 220 */
    EnemyMax = PlayfieldSize - EnemySize,   /* 222 */
    PointsPerPickUp = 5
};

enum Heading { HeadingRight = 0, HeadingLeft = 1, HeadingDown = 2, HeadingUp = 3 };

/* Stick directions, numbered like the console's buttons 0..7. */
enum Direction {
    DirectionUp = 0,
    DirectionUpLeft = 1,
    DirectionLeft = 2,
    DirectionDownLeft = 3,
    DirectionDown = 4,
    DirectionDownRight = 5,
    DirectionRight = 6,
    DirectionUpRight = 7
};

struct HeldDirections {
    bool direction[HeldDirectionCount]; /* indexed by Direction: held or not */
};

struct EnemySlot {
    uint16_t x, y; /* 0..222 */
    Heading heading;
    bool active;
};

/* Active slots are always the prefix 0..n-1 of the table: a slot is filled
 * only at pickUpCount, which grows by one per pick-up, and endGame clears
 * them all at once. The enemy passes stop at the first inactive slot. */
struct GameState {
    int16_t playerX, playerY;  /* 0..220 after every move */
    uint16_t targetX, targetY; /* 0..219 */
    EnemySlot slots[EnemySlotCount];
    int pickUpCount; /* this game's pick-ups, so also the slot spawnEnemy fills */
    int score;
    int best; /* best score of any finished game this run */
    HeldDirections held;
    bool pendingPickUp; /* touched the target last frame, scored next frame */
};

/* Every field zero or clear: the state at program start. The first
 * beginFrame on it starts a game. */
void resetGameState(GameState &state);

/* The frame's rule steps, called by the shell in this order. */

/* Scores a pending pick-up, starts a game when slot 0 is inactive, and
 * places a new target in either case. Returns true exactly then: the score
 * panel must be redrawn. */
bool beginFrame(GameState &state);

/* Fills the slot at pickUpCount if it is free. From the 100th pick-up on
 * there is no free slot and no enemy is added. */
void spawnEnemy(GameState &state);

/* One step for every active enemy, slot 0 first. */
void advanceEnemies(GameState &state);

/* One pixel per axis from the held directions, clamped to 0..220. */
void movePlayer(GameState &state);

/* Records whether the player touches the target (scored next frame) and
 * returns whether any active enemy hits the player. */
bool resolveCollisions(GameState &state);

/* Whether a game is in play: from the beginFrame that starts it until
 * endGame (slot 0 holds an enemy exactly then). */
bool gameInPlay(const GameState &state);

/* Called by the shell after a hit: keeps the best score and clears the
 * game, so the next beginFrame starts a new one. */
void endGame(GameState &state);

/* Held-direction flags, set and cleared by the shell from button events. */
void setHeld(GameState &state, Direction direction, bool held);

#endif
