/* The desktop's window and full screen: the 320x240 picture scaled by a
 * whole number with sharp pixels, in a window that fits the desktop or over
 * the whole screen. */
#include "shell/platform.h"

#include "platform/desktop/environment.h"
#include "platform/desktop/loaded_sdl2.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

/* sdl12-compat draws through an SDL 2 renderer and offers no setting for
 * whole-number scaling, but it names its window (SDL12COMPAT_GetWindow), so
 * the renderer is asked directly, through the SDL 2 library it has already
 * loaded. With classic SDL none of these exist and nothing happens. */
void useWholeNumberScale()
{
    typedef void *(*GetWindow)();
    typedef void *(*GetRenderer)(void *);
    typedef int (*SetIntegerScale)(void *, int);
    const GetWindow getWindow = librarySymbol<GetWindow>(RTLD_DEFAULT, "SDL12COMPAT_GetWindow");
    void *sdl2 = openLoadedSdl2();
    if (!getWindow || !sdl2)
        return;
    const GetRenderer getRenderer = librarySymbol<GetRenderer>(sdl2, "SDL_GetRenderer");
    const SetIntegerScale setIntegerScale = librarySymbol<SetIntegerScale>(sdl2, "SDL_RenderSetIntegerScale");
    void *window = getWindow();
    void *renderer = getRenderer && window ? getRenderer(window) : 0;
    if (setIntegerScale && renderer)
        setIntegerScale(renderer, 1);
    dlclose(sdl2); /* drops only the reference taken above */
}

} // namespace

/* The largest whole-number scale that leaves a quarter of the desktop free
 * each way (3x on 1920x1080), at least 1x, unless the player chose one.
 * Classic SDL ignores the variable; SDL's dummy driver, whose desktop is
 * made up and whose window nobody sees, keeps 1x. */
void fitWindowToDesktop(int screenWidth, int screenHeight)
{
    if (variableIsSet("SDL12COMPAT_WINDOW_SCALING"))
        return;
    char driver[16] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    if (strcmp(driver, "dummy") == 0)
        return;
    /* With the video started and no screen open, SDL 1.2 describes the
     * desktop here. */
    const SDL_VideoInfo *desktop = SDL_GetVideoInfo();
    if (!desktop)
        return;
    int scale = 1;
    while (screenWidth * (scale + 1) * 4 <= desktop->current_w * 3 &&
           screenHeight * (scale + 1) * 4 <= desktop->current_h * 3)
        ++scale;
    char text[12];
    sprintf(text, "%d", scale);
    setenv("SDL12COMPAT_WINDOW_SCALING", text, 1);
}

/* Under sdl12-compat full screen fills the display at the largest whole
 * number scale that fits, with black borders, rather than a blurred or
 * uneven stretch. */
void toggleFullScreenMode(SDL_Surface *screen)
{
    SDL_WM_ToggleFullScreen(screen);
    useWholeNumberScale();
}
