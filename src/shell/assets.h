/* Loading the game's pictures from the platform's folder (platform.h). A
 * picture that fails to load stays a null surface and the game runs on
 * without it. */
#ifndef SWERVE_ASSETS_H
#define SWERVE_ASSETS_H

#include "render/asset_set.h"

/* Before SDL starts: the enemy picture once per slot, slot 0 first, then
 * the ten digits, 0 first. */
void loadSpritesAndDigits(AssetSet &assets);

/* Once the screen is open: the background, then the player. */
void loadBackgroundAndPlayer(AssetSet &assets);

/* Loaded at each game over and freed as soon as it has been shown. */
SDL_Surface *loadGameOverPicture();

#endif
