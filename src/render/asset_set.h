/* Every picture the game draws, loaded by the shell at start-up and kept for
 * the whole run. A picture that failed to load is a null surface: drawing
 * it draws nothing and freeing it does nothing. */
#ifndef SWERVE_ASSET_SET_H
#define SWERVE_ASSET_SET_H

#include "game/game_state.h"

#include <SDL.h>

enum { DigitCount = 10 };

/* "img/0.png" .. "img/9.png", indexed by digit value; opaque 15x30. */
struct DigitSet {
    SDL_Surface *digit[DigitCount];
};

struct AssetSet {
    SDL_Surface *enemy[EnemySlotCount]; /* "img/boles.png" once per slot, 8x8 */
    DigitSet digits;
    SDL_Surface *background; /* "img/fons.jpg", 320x240 */
    SDL_Surface *player;     /* "img/bola.png", 10x10 */
};

#endif
