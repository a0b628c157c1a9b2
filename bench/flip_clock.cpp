// Preloaded into the desktop game by tools/web-bench.sh: times the frames as
// they are presented. From the first SDL_Flip it counts SWERVE_BENCH_FRAMES
// more (1000 unless set), prints their rate and ends the process. It also
// stops the clock the game seeds its enemies from, as the browser's
// benchmark does: every run plays the same untouched game, one that lasts
// past 2000 frames. Seeded from the real clock, the enemies sometimes ended
// the game sooner, and its game-over screen waited for a key for ever.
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

extern "C" time_t time(time_t *where)
{
    const time_t fixed = 1765000000; // the browser benchmark's clock, in seconds
    if (where)
        *where = fixed;
    return fixed;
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
