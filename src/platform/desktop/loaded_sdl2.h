/* The SDL 2 library that sdl12-compat runs on, reached for what sdl12-compat
 * does not offer (window_and_full_screen.cpp, sdl_input.cpp). Under classic SDL 1.2 it
 * is not loaded, and nothing is done. */
#ifndef SWERVE_LOADED_SDL2_H
#define SWERVE_LOADED_SDL2_H

#include <dlfcn.h>
#include <string.h>

/* The SDL 2 library sdl12-compat has loaded, or null. Each caller dlcloses
 * it again, which drops only the reference taken here. */
inline void *openLoadedSdl2() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD); }

/* dlsym's result as a function pointer, without a cast between object and
 * function pointers (which C++98 does not allow); null when it is missing. */
template <typename Function> Function librarySymbol(void *library, const char *name)
{
    Function function = 0;
    void *address = dlsym(library, name);
    memcpy(&function, &address, sizeof function);
    return function;
}

#endif
