// Preloaded into the game: the window manager's quit request (SIGTERM)
// arrives the moment SDL has started, before the first frame reads any
// input, as a request sent at any moment may on a loaded machine.
#include <SDL.h>

#include <dlfcn.h>
#include <signal.h>

extern "C" int SDL_Init(Uint32 flags)
{
    using Init = int (*)(Uint32);
    static const Init startSdl = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    const int result = startSdl(flags);
    if (result >= 0)
        raise(SIGTERM); // SDL's own handler turns it into a quit event
    return result;
}
