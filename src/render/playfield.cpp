/*
 * Turns playfield positions into screen pixels by adding the playfield's left and top, then fills
 * a box or blits a sprite there; whole-screen pictures skip that offset. Nothing here flips the
 * screen or clips to the playfield, and later calls paint over earlier ones, so the caller's order
 * decides what lies on top.
 */
#include "render/playfield.h"

#include "render/picture.h"

const SDL_Rect PlayfieldRect = { PlayfieldLeft, PlayfieldTop, PlayfieldSize, PlayfieldSize };

// A size 10 box at (220,220) starts at screen (305,225) and ends flush with the playfield's right
// and bottom edges.
SDL_Rect playfieldBox(int x, int y, int size)
{
    SDL_Rect box;
    box.x = static_cast<Sint16>(PlayfieldLeft + x);
    box.y = static_cast<Sint16>(PlayfieldTop + y);
    box.w = static_cast<Uint16>(size);
    box.h = static_cast<Uint16>(size);
    return box;
}

namespace {

void fillBox(SDL_Surface *screen, int x, int y, int size, Uint32 colour)
{
    SDL_Rect box = playfieldBox(x, y, size);
    SDL_FillRect(screen, &box, colour);
}

/* A sprite is drawn at its own size from its box's top-left corner. */
void drawSprite(SDL_Surface *screen, SDL_Surface *picture, int x, int y)
{
    blitPicture(screen, picture, PlayfieldLeft + x, PlayfieldTop + y);
}

} // namespace

void clearPlayfield(SDL_Surface *screen)
{
    SDL_Rect field = PlayfieldRect; /* SDL_FillRect may write to it */
    SDL_FillRect(screen, &field, SDL_MapRGB(screen->format, 255, 255, 255));
}

void drawTarget(SDL_Surface *screen, const GameState &state)
{
    fillBox(screen, state.targetX, state.targetY, TargetSize, SDL_MapRGB(screen->format, 140, 140, 140));
}

void drawEnemies(SDL_Surface *screen, const GameState &state, const AssetSet &assets)
{
    // Stops at the first inactive slot, so active slots must be packed from 0: with 0, 1 and 3
    // active, slot 3 would not be drawn.
    for (int i = 0; i < EnemySlotCount && state.slots[i].active; ++i)
        drawSprite(screen, assets.enemy[i], state.slots[i].x, state.slots[i].y);
}

void drawPlayer(SDL_Surface *screen, const GameState &state, const AssetSet &assets)
{
    drawSprite(screen, assets.player, state.playerX, state.playerY);
}

void drawWholeScreen(SDL_Surface *screen, SDL_Surface *picture)
{
    blitPicture(screen, picture, 0, 0);
}
