#include "assets.h"

#include <SDL_image.h>

#include <stdio.h>

void loadSpritesAndDigits(AssetSet &assets)
{
    /* Each slot gets its own copy, so one enemy's picture could change
     * without touching the others. */
    for (int slot = 0; slot < EnemySlotCount; ++slot)
        assets.enemy[slot] = IMG_Load("img/boles.png");
    for (int digit = 0; digit < DigitCount; ++digit) {
        char path[16];
        sprintf(path, "img/%d.png", digit);
        assets.digits.digit[digit] = IMG_Load(path);
    }
}

void loadBackgroundAndPlayer(AssetSet &assets)
{
    assets.background = IMG_Load("img/fons.jpg");
    assets.player = IMG_Load("img/bola.png");
}

SDL_Surface *loadGameOverPicture() { return IMG_Load("img/gameover.jpg"); }
