// Linked only into the latency benchmark's build of the game, never into the
// shipped one: the linker routes the game's calls of SDL_Flip, movePlayer,
// SDL_PollEvent and SDL_EventState through these wrappers (-Wl,--wrap=...).
//
// Every flip appends "nanoseconds x y held read-nanoseconds" to the file named by SWERVE_FLIP_LOG:
// the CLOCK_MONOTONIC time the frame was shown and the player's position in
// it, so the driver (tools/latency_bench.py) can see when a key press first
// shows, with the directions held then (a bit per Direction) and the
// time of the frame's read of its one event (its SDL_PollEvent), so that the
// driver can count the reads a press waited. SWERVE_BENCH_READ_ALL_EVENTS=1 leaves every event kind in SDL's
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
int __real_SDL_PollEvent(SDL_Event *event);
void __real__Z10movePlayerR9GameState(GameState &state);
}

namespace {

const GameState *lastMoved = 0;
long long lastReadNs = 0;

long long nowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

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

extern "C" int __wrap_SDL_PollEvent(SDL_Event *event)
{
    lastReadNs = nowNs();
    return __real_SDL_PollEvent(event);
}

extern "C" int __wrap_SDL_Flip(SDL_Surface *screen)
{
    const int result = __real_SDL_Flip(screen);
    const long long shown = nowNs();
    const int fd = logFile();
    if (fd >= 0 && lastMoved) {
        unsigned held = 0;
        for (int direction = 0; direction < HeldDirectionCount; ++direction)
            held |= lastMoved->held.direction[direction] ? 1u << direction : 0u;
        char line[96];
        const int length = snprintf(line, sizeof line, "%lld %d %d %u %lld\n", shown, lastMoved->playerX,
                                    lastMoved->playerY, held, lastReadNs);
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
