#include "shell/assets.h"

#include "shell/platform.h"

#include <SDL_image.h>

#include <stdio.h>

/* Every picture is loaded through here. When no folder holds any pictures,
 * the one line saying so has told the player already. */
static SDL_Surface *loadPicture(const char *path)
{
    SDL_Surface *picture = IMG_Load(path);
    if (!picture && pictureFolderFound())
        reportPictureNotLoaded(path);
    return picture;
}

void loadSpritesAndDigits(AssetSet &assets)
{
    /* Each slot gets its own copy, so one enemy's picture could change
     * without touching the others. */
    for (int slot = 0; slot < EnemySlotCount; ++slot)
        assets.enemy[slot] = loadPicture(picturePath("boles.png"));
    for (int digit = 0; digit < DigitCount; ++digit) {
        char name[16];
        sprintf(name, "%d.png", digit);
        assets.digits.digit[digit] = loadPicture(picturePath(name));
    }
}

void loadBackgroundAndPlayer(AssetSet &assets)
{
    assets.background = loadPicture(picturePath("fons.jpg"));
    assets.player = loadPicture(picturePath("bola.png"));
}

SDL_Surface *loadGameOverPicture() { return loadPicture(picturePath("gameover.jpg")); }
