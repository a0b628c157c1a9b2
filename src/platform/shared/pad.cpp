#include "platform/shared/pad.h"

#include <stddef.h>

namespace {

const PadButtonBinding gameControllerButtons[] = {
    {0, ButtonNextGame},       /* A */
    {6, ButtonPadStart},       /* Start */
    {4, ButtonQuit},           /* Back */
    {11, DirectionUp},   {12, DirectionDown}, {13, DirectionLeft}, {14, DirectionRight},
};

const PadButtonBinding browserStandardButtons[] = {
    {0, ButtonNextGame},       /* A */
    {9, ButtonPadStart},       /* Start */
    {8, ButtonQuit},           /* Back, Select */
    {12, DirectionUp},   {13, DirectionDown}, {14, DirectionLeft}, {15, DirectionRight},
};

/* The straight direction for one side of an axis. */
int directionFor(int side, int negative, int positive) { return side < 0 ? negative : positive; }

/* The stick's side on one axis moves from `was` to `now`. */
int axisChanges(int &was, int now, int negative, int positive, ButtonChange *changes)
{
    int count = 0;
    if (now == was)
        return 0;
    if (was != 0) {
        changes[count].button = directionFor(was, negative, positive);
        changes[count++].pressed = false;
    }
    if (now != 0) {
        changes[count].button = directionFor(now, negative, positive);
        changes[count++].pressed = true;
    }
    was = now;
    return count;
}

int hatChanges(Uint8 &was, Uint8 now, ButtonChange *changes)
{
    static const struct {
        Uint8 bit;
        int direction;
    } hatDirections[] = {
        {SDL_HAT_UP, DirectionUp}, {SDL_HAT_DOWN, DirectionDown},
        {SDL_HAT_LEFT, DirectionLeft}, {SDL_HAT_RIGHT, DirectionRight},
    };
    int count = 0;
    /* Releases first, so a direction is never held twice over. */
    for (int pass = 0; pass < 2; ++pass) {
        const bool pressing = pass == 1;
        for (size_t i = 0; i < sizeof hatDirections / sizeof hatDirections[0]; ++i) {
            const bool before = (was & hatDirections[i].bit) != 0;
            const bool after = (now & hatDirections[i].bit) != 0;
            if (before != after && after == pressing) {
                changes[count].button = hatDirections[i].direction;
                changes[count++].pressed = pressing;
            }
        }
    }
    was = now;
    return count;
}

} // namespace

int stickSide(Sint16 value)
{
    if (value <= -StickDeadZone)
        return -1;
    if (value >= StickDeadZone)
        return 1;
    return 0;
}

const PadLayout gameControllerLayout = {
    gameControllerButtons, sizeof gameControllerButtons / sizeof gameControllerButtons[0], 0, 1, false};
const PadLayout rawJoystickLayout = {0, 0, 0, 1, true};
const PadLayout browserStandardLayout = {
    browserStandardButtons, sizeof browserStandardButtons / sizeof browserStandardButtons[0], 0, 1, false};

int padChangesFromEvent(const SDL_Event &event, const PadLayout &layout, PadState &state,
                        ButtonChange changes[MaxChangesPerEvent])
{
    switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        for (int i = 0; i < layout.bindingCount; ++i) {
            if (layout.bindings[i].padButton == event.jbutton.button) {
                changes[0].button = layout.bindings[i].button;
                changes[0].pressed = event.type == SDL_JOYBUTTONDOWN;
                return 1;
            }
        }
        return 0;
    case SDL_JOYAXISMOTION:
        if (event.jaxis.axis == layout.stickX)
            return axisChanges(state.stickX, stickSide(event.jaxis.value), DirectionLeft, DirectionRight, changes);
        if (event.jaxis.axis == layout.stickY)
            return axisChanges(state.stickY, stickSide(event.jaxis.value), DirectionUp, DirectionDown, changes);
        return 0;
    case SDL_JOYHATMOTION:
        if (!layout.hatSteers || event.jhat.hat != 0)
            return 0;
        return hatChanges(state.hat, event.jhat.value, changes);
    default:
        return 0;
    }
}
