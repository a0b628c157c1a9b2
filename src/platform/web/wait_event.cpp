/* Emscripten's SDL 1.2 has no SDL_WaitEvent, which the game's waits (a
 * pause, the game-over screen) would sleep in (platform.h's waitForEvent).
 * This one polls, and between polls gives the browser 10 ms to deliver
 * keys, as the console's SDL sleeps 10 ms between reads. */
#include "shell/platform.h"

#include <emscripten/emscripten.h>

enum { PollIntervalMs = 10 };

bool waitForEvent(SDL_Event &event)
{
    while (!SDL_PollEvent(&event))
        emscripten_sleep(PollIntervalMs);
    return true;
}
