/* Emscripten's SDL 1.2 has no SDL_WaitEvent, which the game-over screen
 * blocks in. This one polls, and between polls gives the browser 10 ms to
 * deliver keys, as the console's SDL sleeps 10 ms between reads. */
#include <SDL.h>

#include <emscripten/emscripten.h>

enum { PollIntervalMs = 10 };

extern "C" int SDL_WaitEvent(SDL_Event *event)
{
    /* With a null event, polling only looks: the caller just waits. */
    while (!SDL_PollEvent(event))
        emscripten_sleep(PollIntervalMs);
    return 1;
}
