/*
 * Paints the dark square first and the bars over it, straight onto the frame already on the
 * surface; showing the result is left to the caller's flip.
 */
#include "render/pause_mark.h"

#include "render/playfield.h"

namespace {

enum {
    MarkSize = 64,
    BarWidth = 12,
    BarHeight = 36,
    BarGap = 12,
    // With a 230-pixel playfield the mark starts at 85 + (230 - 64) / 2 = 168 across and 5 + 83 =
    // 88 down.
    MarkLeft = PlayfieldLeft + (PlayfieldSize - MarkSize) / 2,
    MarkTop = PlayfieldTop + (PlayfieldSize - MarkSize) / 2
};

void fill(SDL_Surface *screen, int x, int y, int w, int h, Uint32 colour)
{
    SDL_Rect box;
    box.x = static_cast<Sint16>(x);
    box.y = static_cast<Sint16>(y);
    box.w = static_cast<Uint16>(w);
    box.h = static_cast<Uint16>(h);
    SDL_FillRect(screen, &box, colour);
}

} // namespace

void drawPauseMark(SDL_Surface *screen)
{
    const Uint32 dark = SDL_MapRGB(screen->format, 32, 32, 48);
    const Uint32 white = SDL_MapRGB(screen->format, 255, 255, 255);
    fill(screen, MarkLeft, MarkTop, MarkSize, MarkSize, dark);
    // Bars and gap span 36 of the 64 pixels, leaving 14 on either side: the bars start at 182 and
    // 206.
    const int barsLeft = MarkLeft + (MarkSize - 2 * BarWidth - BarGap) / 2;
    const int barsTop = MarkTop + (MarkSize - BarHeight) / 2;
    fill(screen, barsLeft, barsTop, BarWidth, BarHeight, white);
    fill(screen, barsLeft + BarWidth + BarGap, barsTop, BarWidth, BarHeight, white);
}
