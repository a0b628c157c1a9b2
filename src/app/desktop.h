/* What only the desktop build does around start-up; the console build
 * compiles these to nothing. */
#ifndef SWERVE_DESKTOP_H
#define SWERVE_DESKTOP_H

/* Without a display the desktop's SDL falls back to an invisible offscreen
 * screen or a text-mode one: the game would run where nobody can see or
 * quit it properly. Says so on standard error and returns false then. */
bool checkDesktopDisplay();

/* Names the game in the window's title bar. */
void setWindowTitle();

#endif
