#include "assets.h"

#include "picture_folder.h"

#include <SDL_image.h>

#include <stdio.h>

void loadSpritesAndDigits(AssetSet &assets)
{
    /* Each slot gets its own copy, so one enemy's picture could change
     * without touching the others. */
    for (int slot = 0; slot < EnemySlotCount; ++slot)
        assets.enemy[slot] = IMG_Load(picturePath("boles.png"));
    for (int digit = 0; digit < DigitCount; ++digit) {
        char name[16];
        sprintf(name, "%d.png", digit);
        assets.digits.digit[digit] = IMG_Load(picturePath(name));
    }
}

void loadBackgroundAndPlayer(AssetSet &assets)
{
    assets.background = IMG_Load(picturePath("fons.jpg"));
    assets.player = IMG_Load(picturePath("bola.png"));
}

SDL_Surface *loadGameOverPicture() { return IMG_Load(picturePath("gameover.jpg")); }
