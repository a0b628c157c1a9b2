/* The browser's SDL 1.2 (Emscripten's): what it lacks, its pads' numbering,
 * and how it says the page was left. */
#include "sdl_input.h"

#include "pad.h"
#include "shell/platform.h"

/* It has no SDL_EventState; which pointer events reach the game is up to
 * the page. */
void keepUnreadEventsOut() {}

/* It has no SDL 1.2 keyboard state, and its queue holds thousands of
 * events, so no release is lost to it. */
bool keyStillDown(int) { return true; }

const PadLayout &padLayoutInUse() { return browserStandardLayout; }

/* The page losing the keyboard, or its tab being hidden, come as window
 * events. */
bool eventLeavesWindow(const SDL_Event &event)
{
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN);
}
