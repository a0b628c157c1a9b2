/* The desktop's and the browser's input: keys and pads feed the console's
 * buttons, plus pause and full screen; a direction held by a key whose
 * release a full queue dropped is let go. */
#include "shell/platform.h"

#include "platform/shared/key_buttons.h"
#include "platform/shared/pad.h"
#include "platform/shared/sdl_input.h"

namespace {

/* What the controls remember from one event to the next; startInput sets
 * it anew. */
struct KeyboardAndPads {
    /* Which directions were last pressed by a key rather than by a pad:
     * only those may be released by reading the keyboard's state. */
    bool pressedByKey[HeldDirectionCount];
    const PadLayout *padLayout;
    PadState pad;
    /* The Enter key that went down with Alt (full screen) until it comes
     * up, so that its release does not count as the next-game button. */
    SDLKey fullScreenEnter;
};

KeyboardAndPads input;

/* Notes, for releasesOfKeysAlreadyUp, whether each direction pressed among
 * the changes was pressed by a key. */
void noteDirectionPresses(const ButtonChange *changes, int count, bool byKey)
{
    for (int i = 0; i < count; ++i)
        if (isDirectionButton(changes[i].button) && changes[i].pressed)
            input.pressedByKey[changes[i].button] = byKey;
}

/* A pad's event, or a key's or the window's. */
int changesFromEvent(const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        return stickChanges(event, *input.padLayout, input.pad, changes);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYHATMOTION:
        return padChangesFromEvent(event, *input.padLayout, input.pad, changes);
    default:
        break;
    }
    if (!keyOrQuitButtonChange(event, changes[0]))
        return 0;
    if (changes[0].button == ButtonFullScreen && event.type == SDL_KEYDOWN)
        input.fullScreenEnter = event.key.keysym.sym;
    else if (event.type == SDL_KEYUP && event.key.keysym.sym == input.fullScreenEnter) {
        input.fullScreenEnter = SDLK_UNKNOWN;
        changes[0].button = ButtonFullScreen; /* Alt may have come up first */
    }
    return 1;
}

} // namespace

void startInput()
{
    for (int direction = 0; direction < HeldDirectionCount; ++direction)
        input.pressedByKey[direction] = false;
    input.padLayout = &padLayoutInUse();
    input.pad.stickX = input.pad.stickY = 0;
    input.pad.hat = SDL_HAT_CENTERED;
    input.fullScreenEnter = SDLK_UNKNOWN;

    keepUnreadEventsOut();
    startPadEvents(*input.padLayout);
    filterPadAxes(*input.padLayout);
}

/* Leaves out the directions among the changes; returns how many are left. */
static int withoutDirections(ButtonChange *changes, int count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (!isDirectionButton(changes[i].button))
            changes[kept++] = changes[i];
    return kept;
}

int buttonChangesFromEvent(const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    const int count = changesFromEvent(event, changes);
    noteDirectionPresses(changes, count, event.type == SDL_KEYDOWN);
    return liveDirectionsIgnored() ? withoutDirections(changes, count) : count;
}

int releasesOfKeysAlreadyUp(const HeldDirections &held, ButtonChange changes[HeldDirectionCount])
{
    if (liveDirectionsIgnored())
        return 0; /* the replay's directions are held by no key */
    int count = 0;
    for (int d = 0; d < HeldDirectionCount; ++d) {
        if (held.direction[d] && input.pressedByKey[d] && !keyStillDown(d)) {
            changes[count].button = d;
            changes[count++].pressed = false;
        }
    }
    return count;
}

int stickChangesLostToAFullQueue(ButtonChange changes[MaxChangesPerEvent])
{
    const int count = stickChangesLost(changes);
    noteDirectionPresses(changes, count, false);
    return liveDirectionsIgnored() ? withoutDirections(changes, count) : count;
}
