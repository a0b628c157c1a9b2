#include "render/picture.h"

void blitPicture(SDL_Surface *screen, SDL_Surface *picture, int x, int y)
{
    /* A picture that failed to load is carried as null; skip it here rather
     * than count on SDL refusing the blit. */
    if (picture == NULL)
        return;
    /* SDL reads only the position, and writes the clipped rectangle back,
     * so it gets a fresh one. */
    SDL_Rect place;
    place.x = static_cast<Sint16>(x);
    place.y = static_cast<Sint16>(y);
    place.w = 0;
    place.h = 0;
    SDL_BlitSurface(picture, NULL, screen, &place);
}
