// Preloaded into the game to make its video mode fail the way a console
// without a usable display would.
#include <SDL.h>

extern "C" SDL_Surface *SDL_SetVideoMode(int, int, int, Uint32)
{
    SDL_SetError("no 320x240 screen in this test");
    return nullptr;
}
