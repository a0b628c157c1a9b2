/* The desktop's SDL 1.2 (classic, or sdl12-compat over SDL 2): which events
 * it queues, its keyboard state, its pads' numbering and its window's focus
 * and exposure. */
#include "platform/shared/sdl_input.h"

#include "platform/desktop/event_filter.h"
#include "platform/desktop/loaded_sdl2.h"
#include "platform/shared/key_buttons.h"

#include <stdlib.h>
#include <string.h>

namespace {

/* sdl12-compat reads its variables as SDL 2 reads a boolean hint. */
bool isTrue(const char *value)
{
    return value && (strcmp(value, "1") == 0 || strcmp(value, "true") == 0 || strcmp(value, "TRUE") == 0);
}

} // namespace

/* Keys, quit, the pads' buttons, axes and hats, focus (for pause) and
 * exposes (which the event filter lets in only while the game waits) are
 * read; every other kind is left out of the queue. */
void keepUnreadEventsOut()
{
    static const Uint8 readKinds[] = {
        SDL_KEYDOWN, SDL_KEYUP, SDL_QUIT, SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE,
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

/* sdl12-compat's game-controller mode opens each pad as an SDL 2 game
 * controller but never starts SDL 2's game-controller subsystem, and only
 * that subsystem turns a pad's input into controller events: without it not
 * one button or axis of a pad reaches the game. Starts it, through the SDL 2
 * library that sdl12-compat has loaded; nothing in any other mode. */
void startPadEvents(const PadLayout &layout)
{
    if (&layout != &gameControllerLayout)
        return;
    void *sdl2 = openLoadedSdl2();
    if (!sdl2)
        return;
    typedef int (*InitSubSystem)(Uint32);
    const InitSubSystem initSubSystem = librarySymbol<InitSubSystem>(sdl2, "SDL_InitSubSystem");
    const Uint32 sdl2GameController = 0x2000; /* SDL 2's SDL_INIT_GAMECONTROLLER */
    if (initSubSystem)
        initSubSystem(sdl2GameController); /* SDL_Quit stops it with the rest */
    dlclose(sdl2); /* drops only the reference taken above */
}

void filterPadAxes(const PadLayout &layout) { startEventFilter(layout); }

bool keyStillDown(int direction) { return anyKeyDownFor(direction, SDL_GetKeyState(NULL)); }

/* The filter let the stick's event through: the game takes where the
 * stick stands by now, whatever the event's own value. */
int stickChanges(const SDL_Event &, const PadLayout &, PadState &, ButtonChange changes[MaxChangesPerEvent])
{
    return stickChangesOnRead(changes);
}

int stickChangesLost(ButtonChange changes[MaxChangesPerEvent]) { return stickChangesMissed(changes); }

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

/* Restored from being minimised (the window shows nothing until it is
 * drawn again), or uncovered. */
bool eventUncoversWindow(const SDL_Event &event)
{
    if (event.type == SDL_ACTIVEEVENT)
        return event.active.gain && (event.active.state & SDL_APPACTIVE) != 0;
    return event.type == SDL_VIDEOEXPOSE;
}

/* The desktop's screen saver is the player's to set, playing or not. */
void letScreenSleep(bool) {}

/* The desktop plays no replays: its keys and pads always steer. */
bool liveDirectionsIgnored() { return false; }
