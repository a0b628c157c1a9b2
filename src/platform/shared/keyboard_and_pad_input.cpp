/* The desktop's and the browser's input: keys and pads feed the console's
 * buttons, plus pause and full screen; a direction held by a key whose
 * release a full queue dropped is let go. */
#include "shell/platform.h"

#include "platform/shared/key_buttons.h"
#include "platform/shared/pad.h"
#include "platform/shared/sdl_input.h"

void startInput(PlatformInput &input)
{
    for (int direction = 0; direction < HeldDirectionCount; ++direction)
        input.heldByKey[direction] = false;
    input.padLayout = &padLayoutInUse();
    input.pad.stickX = input.pad.stickY = 0;
    input.pad.hat = SDL_HAT_CENTERED;
    input.fullScreenEnter = SDLK_UNKNOWN;

    keepUnreadEventsOut();
    filterPadAxes(input);
}

int buttonChangesFromEvent(PlatformInput &input, const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        return stickChanges(input, event, changes);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
        return padChangesFromEvent(event, *input.padLayout, input.pad, changes);
    default:
        break;
    }
    if (!buttonChangeFromEvent(event, changes[0]))
        return 0;
    if (changes[0].button == ButtonFullScreen && event.type == SDL_KEYDOWN)
        input.fullScreenEnter = event.key.keysym.sym;
    else if (event.type == SDL_KEYUP && event.key.keysym.sym == input.fullScreenEnter) {
        input.fullScreenEnter = SDLK_UNKNOWN;
        changes[0].button = ButtonFullScreen; /* Alt may have come up first */
    }
    return 1;
}

void noteHeldDirection(PlatformInput &input, const SDL_Event &event, const ButtonChange &change)
{
    if (change.pressed)
        input.heldByKey[change.button] = event.type == SDL_KEYDOWN;
}

void releaseDirectionsOfReleasedKeys(const PlatformInput &input, HeldDirections &held)
{
    for (int d = 0; d < HeldDirectionCount; ++d) {
        if (held.direction[d] && input.heldByKey[d] && !keyStillDown(d))
            held.direction[d] = false;
    }
}
