/* The desktop's environment variables, which the player may set to choose
 * for the game (a display, a video driver, SDL's settings). */
#ifndef SWERVE_ENVIRONMENT_H
#define SWERVE_ENVIRONMENT_H

/* Whether the variable is set to something other than "". */
bool variableIsSet(const char *name);

#endif
