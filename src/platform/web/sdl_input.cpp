/* The browser's SDL 1.2 (Emscripten's): what it lacks, its pads' numbering,
 * and how it says the page was left. */
#include "platform/shared/sdl_input.h"

extern "C" void swerve_page_let_screen_sleep(int maySleep); /* web/page_library.js */

/* It has no SDL_EventState; which pointer events reach the game is up to
 * the page. */
void keepUnreadEventsOut() {}

/* Its pads take their own path: the page passes on their changes of
 * direction only, so nothing floods the queue and nothing needs starting. */
void startPadEvents(const PadLayout &) {}
void filterPadAxes(const PadLayout &) {}

/* It has no SDL 1.2 keyboard state, and its queue holds thousands of
 * events, so no release is lost to it. */
bool keyStillDown(int) { return true; }

const PadLayout &padLayoutInUse() { return browserStandardLayout; }

int stickChanges(const SDL_Event &event, const PadLayout &layout, PadState &pad,
                 ButtonChange changes[MaxChangesPerEvent])
{
    return padChangesFromEvent(event, layout, pad, changes);
}

int stickChangesLost(ButtonChange[MaxChangesPerEvent]) { return 0; }

/* Its canvas keeps its picture. The page keeps the screen awake while the
 * game plays, with a wake lock. */
bool eventUncoversWindow(const SDL_Event &) { return false; }
void letExposesIn() {}
void keepExposesOut() {}
void letScreenSleep(bool maySleep) { swerve_page_let_screen_sleep(maySleep ? 1 : 0); }

/* The page losing the keyboard, or its tab being hidden, come as window
 * events. */
bool eventLeavesWindow(const SDL_Event &event)
{
    return event.type == SDL_WINDOWEVENT &&
           (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN);
}
