/* Full screen on the desktop: the 320x240 picture scaled by a whole number
 * with sharp pixels, in a window or over the whole screen. */
#ifndef SWERVE_FULL_SCREEN_H
#define SWERVE_FULL_SCREEN_H

#include <SDL.h>

/* Before SDL starts: sdl12-compat scales with nearest-neighbour sampling
 * (SDL12COMPAT_SCALE_METHOD=nearest) unless the player chose otherwise. */
void keepPixelsSharp();

/* Switches between the window and full screen (F11, Alt+Enter). Under
 * sdl12-compat full screen fills the display at the largest whole-number
 * scale that fits, with black borders, rather than a blurred or uneven
 * stretch. */
void toggleFullScreen(SDL_Surface *screen);

#endif
