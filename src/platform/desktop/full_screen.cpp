/* Full screen on the desktop: the 320x240 picture over the whole screen,
 * scaled by a whole number with sharp pixels, and back to the window. */
#include "shell/platform.h"

#include <dlfcn.h>
#include <string.h>

namespace {

/* dlsym's result as a function pointer, without a cast between object and
 * function pointers (which C++98 does not allow). */
template <typename Function> Function symbol(void *library, const char *name)
{
    Function function = 0;
    void *address = dlsym(library, name);
    memcpy(&function, &address, sizeof function);
    return function;
}

/* sdl12-compat draws through an SDL 2 renderer and offers no setting for
 * whole-number scaling, but it names its window (SDL12COMPAT_GetWindow), so
 * the renderer is asked directly, through the SDL 2 library it has already
 * loaded. With classic SDL none of these exist and nothing happens. */
void useWholeNumberScale()
{
    typedef void *(*GetWindow)();
    typedef void *(*GetRenderer)(void *);
    typedef int (*SetIntegerScale)(void *, int);
    const GetWindow getWindow = symbol<GetWindow>(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
    void *sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!getWindow || !sdl2)
        return;
    const GetRenderer getRenderer = symbol<GetRenderer>(sdl2, "SDL_GetRenderer");
    const SetIntegerScale setIntegerScale = symbol<SetIntegerScale>(sdl2, "SDL_RenderSetIntegerScale");
    void *window = getWindow();
    void *renderer = getRenderer && window ? getRenderer(window) : 0;
    if (setIntegerScale && renderer)
        setIntegerScale(renderer, 1);
    dlclose(sdl2); /* drops only the reference taken above */
}

} // namespace

/* Under sdl12-compat full screen fills the display at the largest whole
 * number scale that fits, with black borders, rather than a blurred or
 * uneven stretch. */
void toggleFullScreenMode(SDL_Surface *screen)
{
    SDL_WM_ToggleFullScreen(screen);
    useWholeNumberScale();
}
