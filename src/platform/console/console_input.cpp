/* The console's input: its SDL queues nothing but its buttons, and each is
 * read as it is, so it remembers nothing between events. Nothing here calls
 * SDL. */
#include "shell/platform.h"

#include "platform/console/console_buttons.h"

bool joystickButtonChange(const SDL_Event &event, ButtonChange &change)
{
    switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        change.button = event.jbutton.button;
        change.pressed = event.type == SDL_JOYBUTTONDOWN;
        return true;
    default:
        return false;
    }
}

void startInput() {}

int buttonChangesFromEvent(const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    return joystickButtonChange(event, changes[0]) ? 1 : 0;
}

/* The console has no window to leave, cover or uncover. */
bool eventLeavesWindow(const SDL_Event &) { return false; }
bool eventUncoversWindow(const SDL_Event &) { return false; }
void letExposesIn() {}
void keepExposesOut() {}
/* The console has no screen saver. */
void letScreenSleep(bool) {}

/* No change is ever lost: the console's SDL queues nothing but buttons. */
int releasesOfKeysAlreadyUp(const HeldDirections &, ButtonChange[HeldDirectionCount]) { return 0; }
int stickChangesLostToAFullQueue(ButtonChange[MaxChangesPerEvent]) { return 0; }

/* Its screen is the whole screen already; no button asks for this. */
void toggleFullScreenMode(SDL_Surface *) {}
