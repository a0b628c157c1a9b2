/* The one way the drawing code puts a picture on the screen. */
#ifndef SWERVE_PICTURE_H
#define SWERVE_PICTURE_H

#include <SDL.h>

/* Called by the playfield and score panel drawing for every picture they
 * show: blits the whole picture, as loaded and at its own size, with its
 * top-left corner at (x,y). A null picture draws nothing. */
void blitPicture(SDL_Surface *screen, SDL_Surface *picture, int x, int y);

#endif
