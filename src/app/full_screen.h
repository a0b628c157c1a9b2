/* Full screen on the desktop: the 320x240 picture scaled by a whole number
 * with sharp pixels, in a window or over the whole screen. */
#ifndef SWERVE_FULL_SCREEN_H
#define SWERVE_FULL_SCREEN_H

#include <SDL.h>

/* Before SDL starts: sdl12-compat scales with nearest-neighbour sampling
 * (SDL12COMPAT_SCALE_METHOD=nearest) unless the player chose otherwise. */
void keepPixelsSharp();

/* After SDL starts and before the screen opens (sdl12-compat reads its
 * SDL12COMPAT_WINDOW_SCALING when the window is made): unless the player
 * chose a scale, the window gets the largest whole-number scale that leaves
 * a quarter of the desktop free each way (3x on 1920x1080), at least 1x.
 * Classic SDL ignores the variable; SDL's dummy driver, whose desktop is
 * made up and whose window nobody sees, keeps 1x. */
void fitWindowToDesktop();

/* Switches between the window and full screen (F11, Alt+Enter). Under
 * sdl12-compat full screen fills the display at the largest whole-number
 * scale that fits, with black borders, rather than a blurred or uneven
 * stretch. */
void toggleFullScreen(SDL_Surface *screen);

#endif
