/* What only the desktop build does around start-up; the console build
 * compiles these to nothing. */
#ifndef SWERVE_DESKTOP_H
#define SWERVE_DESKTOP_H

/* Without a display the desktop's SDL falls back to an invisible offscreen
 * screen or a text-mode one (which may end the process itself when there is
 * no terminal): the game would run where nobody can see or quit it. These
 * say so on standard error and return false in that case. */

/* Before SDL starts: is there a display, or a video driver chosen by hand? */
bool desktopDisplayAvailable();

/* After SDL started: did it find a real screen rather than a fallback? */
bool desktopVideoIsVisible();

/* Names the game in the window's title bar. */
void setWindowTitle();

/* After IMG_Load of path failed: names the picture and SDL_image's reason
 * on standard error, once per path however often it is loaded, so that a
 * player with a broken install learns why a part of the game is invisible. */
void reportPictureNotLoaded(const char *path);

#endif
