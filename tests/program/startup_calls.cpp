// Linked into a test build of the game with --wrap: every picture load, clock
// read, SDL start, look at the desktop and opening of the screen is written
// to standard error as a "call:" line, in the order the game makes them,
// until the first frame's delay ends the run. program_test and
// window_size_test.sh read the lines back.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" {

SDL_Surface *__real_IMG_Load(const char *file);
time_t __real_time(time_t *when);
int __real_SDL_Init(Uint32 flags);
const SDL_VideoInfo *__real_SDL_GetVideoInfo();
SDL_Surface *__real_SDL_SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags);

SDL_Surface *__wrap_IMG_Load(const char *file)
{
    std::fprintf(stderr, "call: IMG_Load %s\n", file);
    return __real_IMG_Load(file);
}

time_t __wrap_time(time_t *when)
{
    std::fprintf(stderr, "call: time\n");
    return __real_time(when);
}

int __wrap_SDL_Init(Uint32 flags)
{
    std::fprintf(stderr, "call: SDL_Init\n");
    return __real_SDL_Init(flags);
}

const SDL_VideoInfo *__wrap_SDL_GetVideoInfo()
{
    std::fprintf(stderr, "call: SDL_GetVideoInfo\n");
    return __real_SDL_GetVideoInfo();
}

SDL_Surface *__wrap_SDL_SetVideoMode(int width, int height, int bitsPerPixel, Uint32 flags)
{
    std::fprintf(stderr, "call: SDL_SetVideoMode\n");
    return __real_SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

// Start-up is over once the first frame waits.
void __wrap_SDL_Delay(Uint32)
{
    std::fprintf(stderr, "call: SDL_Delay\n");
    std::fflush(stderr);
    std::_Exit(0);
}

} // extern "C"
