// Preloaded into the desktop game by tools/web-bench.sh: times the frames as
// they are presented. From the first SDL_Flip it counts SWERVE_BENCH_FRAMES
// more (1000 unless set), prints their rate and ends the process.
#include <SDL.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double seconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

extern "C" int SDL_Flip(SDL_Surface *screen)
{
    typedef int Flip(SDL_Surface *);
    static Flip *realFlip = reinterpret_cast<Flip *>(dlsym(RTLD_NEXT, "SDL_Flip"));
    static const char *wanted = getenv("SWERVE_BENCH_FRAMES");
    static const int frames = wanted ? atoi(wanted) : 1000;
    static int flips = 0;
    static double first = 0;

    const int result = realFlip(screen);
    if (flips == 0)
        first = seconds();
    if (flips == frames) {
        const double elapsed = seconds() - first;
        printf("%d frames in %.3f s: %.2f frames per second\n", frames, elapsed, frames / elapsed);
        fflush(stdout);
        _exit(0);
    }
    ++flips;
    return result;
}
