/* Starting SDL on the desktop (and in a browser): video and the joystick,
 * then sound on its own, since the game plays no sound and a sound device
 * that cannot start must not stop it. A failure is said on standard error. */
#include "shell/platform.h"

#include <stdio.h>

bool startSdl()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        fprintf(stderr, "swerve: SDL could not start its video and joystick support: %s\n",
                SDL_GetError());
        return false;
    }
    /* Without sound the game loses nothing. */
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    return true;
}
