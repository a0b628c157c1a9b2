#include "sdl_start.h"

#include <SDL.h>

#include <stdio.h>

#ifdef SWERVE_CONSOLE

bool startSdl() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK) >= 0; }

#else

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

#endif
