/* The desktop's SDL 1.2 (classic, or sdl12-compat over SDL 2): its event
 * filter, its keyboard state, its pads' numbering and its window's focus. */
#include "sdl_input.h"

#include "event_buttons.h"
#include "pad.h"
#include "shell/platform.h"

#include <stdlib.h>
#include <string.h>

namespace {

/* sdl12-compat reads its variables as SDL 2 reads a boolean hint. */
bool isTrue(const char *value)
{
    return value && (strcmp(value, "1") == 0 || strcmp(value, "true") == 0 || strcmp(value, "TRUE") == 0);
}

} // namespace

/* Keys, quit, the pads' buttons, axes and hats, and focus (for pause) are
 * read; every other kind is left out of the queue. */
void keepUnreadEventsOut()
{
    static const Uint8 readKinds[] = {
        SDL_KEYDOWN, SDL_KEYUP, SDL_QUIT, SDL_ACTIVEEVENT,
        SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_JOYAXISMOTION, SDL_JOYHATMOTION,
    };
    for (int kind = SDL_NOEVENT + 1; kind < SDL_NUMEVENTS; ++kind) {
        bool read = false;
        for (size_t i = 0; i < sizeof readKinds / sizeof readKinds[0]; ++i)
            read = read || readKinds[i] == kind;
        if (!read)
            SDL_EventState(static_cast<Uint8>(kind), SDL_IGNORE);
    }
}

bool keyStillDown(int direction) { return anyKeyDownFor(direction, SDL_GetKeyState(NULL)); }

const PadLayout &padLayoutInUse()
{
    /* sdl12-compat reports itself as 1.2.50 or later; classic SDL stops at
     * 1.2.15 and ignores the variable. */
    const SDL_version *linked = SDL_Linked_Version();
    const bool compat = linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
    if (compat && isTrue(getenv("SDL12COMPAT_USE_GAME_CONTROLLERS")))
        return gameControllerLayout;
    return rawJoystickLayout;
}

/* Losing the keyboard, or being minimised; the mouse leaving the window is
 * no reason to stop. */
bool eventLeavesWindow(const SDL_Event &event)
{
    return event.type == SDL_ACTIVEEVENT && !event.active.gain &&
           (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}
