/* The mark a paused game shows over its last frame. */
#ifndef SWERVE_PAUSE_MARK_H
#define SWERVE_PAUSE_MARK_H

#include <SDL.h>

/* Called by the shell's pause over the frame it stops on: a dark square
 * with the two white bars of a pause sign, in the middle of the playfield
 * and inside it, so that the next frame's clear wipes it. */
void drawPauseMark(SDL_Surface *screen);

#endif
