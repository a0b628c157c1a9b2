/* Starting SDL's subsystems, once, at start-up. */
#ifndef SWERVE_SDL_START_H
#define SWERVE_SDL_START_H

/* The console starts video, sound and the joystick in one call, and only a
 * display or terminal it cannot use makes that fail. The desktop starts
 * video and the joystick, then sound on its own: the game plays no sound,
 * so a sound device that cannot start must not stop it. On failure the
 * desktop says why on standard error; the console stays silent. */
bool startSdl();

#endif
