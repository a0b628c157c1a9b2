/* Drawing the game on the screen: the white playfield, the grey target,
 * the enemy and player sprites, and the whole-screen pictures. Reads the
 * game's state and pictures and writes only to the screen; the shell
 * decides when each part runs and when the frame is shown. */
#ifndef SWERVE_PLAYFIELD_H
#define SWERVE_PLAYFIELD_H

#include "game/game_state.h"
#include "render/asset_set.h"

#include <SDL.h>

enum {
    ScreenWidth = 320,
    ScreenHeight = 240,
    ScreenBitsPerPixel = 16,

    /* Screen pixel of the playfield's (0,0): screen = playfield + this. */
    PlayfieldLeft = 85,
    PlayfieldTop = 5
};

/* (85, 5, 230, 230): the only part of the screen repainted every frame. */
extern const SDL_Rect PlayfieldRect;

/* The screen rectangle of a size x size box whose top-left corner is at
 * (x,y) in playfield pixels. */
SDL_Rect playfieldBox(int x, int y, int size);

/* Called by the shell first in every frame: paints the playfield white,
 * wiping last frame's target and sprites. */
void clearPlayfield(SDL_Surface *screen);

/* Called by the shell each frame after the playfield is cleared (and the
 * score panel drawn, if due): the target, a plain grey square. */
void drawTarget(SDL_Surface *screen, const GameState &state);

/* Called by the shell each frame after the enemies have moved: each active
 * slot's own sprite, slot 0 first, so a higher slot lies over a lower one. */
void drawEnemies(SDL_Surface *screen, const GameState &state, const AssetSet &assets);

/* Called by the shell each frame after the player has moved, last of all,
 * so the player lies over the target and the enemies. */
void drawPlayer(SDL_Surface *screen, const GameState &state, const AssetSet &assets);

/* Called by the shell for the background at start-up and at each restart,
 * and for the game-over picture: the whole picture at (0,0). */
void drawWholeScreen(SDL_Surface *screen, SDL_Surface *picture);

#endif
