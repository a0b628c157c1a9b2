// Linked only into the latency benchmark's build of the game, never into the
// shipped one: the linker routes the game's calls of SDL_Flip, movePlayer
// and SDL_EventState through these wrappers (-Wl,--wrap=...).
//
// Every flip appends "nanoseconds x y" to the file named by SWERVE_FLIP_LOG:
// the CLOCK_MONOTONIC time the frame was shown and the player's position in
// it, so the driver (tools/latency_bench.py) can see when a key press first
// shows. SWERVE_BENCH_READ_ALL_EVENTS=1 leaves every event kind in SDL's
// queue, as the game did before it ignored the kinds it never reads, for
// comparison.
#include "game/game_state.h"

#include <SDL.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

extern "C" {
int __real_SDL_Flip(SDL_Surface *screen);
Uint8 __real_SDL_EventState(Uint8 type, int state);
void __real__Z10movePlayerR9GameState(GameState &state);
}

namespace {

const GameState *lastMoved = 0;

int logFile()
{
    static int fd = -2;
    if (fd == -2) {
        const char *path = getenv("SWERVE_FLIP_LOG");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    }
    return fd;
}

} // namespace

extern "C" void __wrap__Z10movePlayerR9GameState(GameState &state)
{
    __real__Z10movePlayerR9GameState(state);
    lastMoved = &state;
}

extern "C" int __wrap_SDL_Flip(SDL_Surface *screen)
{
    const int result = __real_SDL_Flip(screen);
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int fd = logFile();
    if (fd >= 0 && lastMoved) {
        char line[64];
        const int length = snprintf(line, sizeof line, "%lld %d %d\n",
                                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                    lastMoved->playerX, lastMoved->playerY);
        if (write(fd, line, static_cast<size_t>(length)) != length) {
        }
    }
    return result;
}

extern "C" Uint8 __wrap_SDL_EventState(Uint8 type, int state)
{
    const char *readAll = getenv("SWERVE_BENCH_READ_ALL_EVENTS");
    if (state == SDL_IGNORE && readAll && strcmp(readAll, "1") == 0)
        return __real_SDL_EventState(type, SDL_QUERY);
    return __real_SDL_EventState(type, state);
}
