#include "render/picture.h"

void blitPicture(SDL_Surface *screen, SDL_Surface *picture, int x, int y, int width, int height)
{
    /* A picture that failed to load is carried as null; skip it here rather
     * than count on SDL refusing the blit. */
    if (picture == NULL)
        return;
    /* SDL writes the clipped rectangle back, so it gets a fresh one. */
    SDL_Rect place;
    place.x = static_cast<Sint16>(x);
    place.y = static_cast<Sint16>(y);
    place.w = static_cast<Uint16>(width);
    place.h = static_cast<Uint16>(height);
    SDL_BlitSurface(picture, NULL, screen, &place);
}
