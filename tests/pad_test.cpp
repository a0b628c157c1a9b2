// Pads on the desktop and in the browser: each platform's layout table
// against the console buttons its events stand for. Both layouts are tested
// here on the host; pad.cpp picks one by platform.
#include "platform/shared/pad.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Change {
    int button;
    bool pressed;
    bool operator==(const Change &other) const { return button == other.button && pressed == other.pressed; }
};

std::ostream &operator<<(std::ostream &out, const Change &change)
{
    return out << (change.pressed ? "press " : "release ") << change.button;
}

const auto button = events::joyButton;
const auto axis = events::joyAxis;
const auto hat = events::joyHat;

// One event of a sequence and the changes it must make, in order.
struct Step {
    SDL_Event event;
    std::vector<Change> changes;
};

// Runs a sequence of events through one pad, from rest.
void expectSequence(const PadLayout &layout, const std::string &name, const std::vector<Step> &steps)
{
    PadState state = {0, 0, SDL_HAT_CENTERED};
    for (size_t i = 0; i < steps.size(); ++i) {
        ButtonChange out[MaxChangesPerEvent];
        const int count = padChangesFromEvent(steps[i].event, layout, state, out);
        ASSERT_GE(count, 0);
        ASSERT_LE(count, static_cast<int>(MaxChangesPerEvent));
        std::vector<Change> got;
        for (int c = 0; c < count; ++c)
            got.push_back({out[c].button, out[c].pressed});
        EXPECT_EQ(got, steps[i].changes) << name << ", event " << i;
    }
}

const Change pressUp{0, true}, releaseUp{0, false}, pressLeft{2, true}, releaseLeft{2, false},
    pressDown{4, true}, releaseDown{4, false}, pressRight{6, true}, releaseRight{6, false};

// The stick, the same on every layout: axis 0 left/right, axis 1 up/down.
void expectStickSteers(const PadLayout &layout)
{
    expectSequence(layout, "stick",
                   {
                       {axis(0, -11999), {}},                           // inside the dead zone
                       {axis(0, -12000), {pressLeft}},                  // leaning left
                       {axis(0, -32768), {}},                           // further: still left
                       {axis(0, 32767), {releaseLeft, pressRight}},     // across the centre in one event
                       {axis(1, -20000), {pressUp}},                    // both axes: up-right
                       {axis(1, 30000), {releaseUp, pressDown}},
                       {axis(0, 4000), {releaseRight}},                 // back to the centre
                       {axis(1, -3000), {releaseDown}},
                       {axis(1, 0), {}},
                       {axis(2, -32768), {}},                           // another axis: nothing
                       {axis(3, 32767), {}},
                   });
}

TEST(Pad, GameControllerModeLayout)
{
    const PadLayout &layout = gameControllerLayout;
    expectSequence(layout, "buttons",
                   {
                       {button(0, true), {{ButtonNextGame, true}}}, // A
                       {button(0, false), {{ButtonNextGame, false}}},
                       {button(6, true), {{ButtonPadStart, true}}}, // Start
                       {button(4, true), {{ButtonQuit, true}}},     // Back
                       {button(11, true), {pressUp}},               // d-pad
                       {button(12, true), {pressDown}},
                       {button(13, true), {pressLeft}},
                       {button(14, true), {pressRight}},
                       {button(14, false), {releaseRight}},
                       {button(1, true), {}}, // B, X, Y, Guide, the sticks' presses, shoulders
                       {button(2, true), {}},
                       {button(3, true), {}},
                       {button(5, true), {}},
                       {button(7, true), {}},
                       {button(8, true), {}},
                       {button(9, true), {}},
                       {button(10, true), {}},
                       {button(15, true), {}},
                       {hat(SDL_HAT_UP), {}}, // the mode reports no hat
                   });
    expectStickSteers(layout);
}

TEST(Pad, BrowserStandardLayout)
{
    const PadLayout &layout = browserStandardLayout;
    expectSequence(layout, "buttons",
                   {
                       {button(0, true), {{ButtonNextGame, true}}}, // A
                       {button(9, true), {{ButtonPadStart, true}}}, // Start
                       {button(9, false), {{ButtonPadStart, false}}},
                       {button(8, true), {{ButtonQuit, true}}},     // Back, Select
                       {button(12, true), {pressUp}},               // d-pad
                       {button(13, true), {pressDown}},
                       {button(14, true), {pressLeft}},
                       {button(15, true), {pressRight}},
                       {button(15, false), {releaseRight}},
                       {button(1, true), {}}, // B, X, Y, shoulders, triggers, stick presses, home
                       {button(2, true), {}},
                       {button(3, true), {}},
                       {button(4, true), {}},
                       {button(5, true), {}},
                       {button(6, true), {}},
                       {button(7, true), {}},
                       {button(10, true), {}},
                       {button(11, true), {}},
                       {button(16, true), {}},
                   });
    expectStickSteers(layout);
}

TEST(Pad, ClassicSdlHatSteersAndButtonsDoNothing)
{
    const PadLayout &layout = rawJoystickLayout;
    std::vector<Step> buttons;
    for (int number = 0; number < 20; ++number)
        buttons.push_back({button(number, true), {}});
    expectSequence(layout, "buttons", buttons);
    expectSequence(layout, "hat",
                   {
                       {hat(SDL_HAT_UP), {pressUp}},
                       {hat(SDL_HAT_RIGHTUP), {pressRight}},
                       {hat(SDL_HAT_LEFTDOWN), {releaseUp, releaseRight, pressDown, pressLeft}},
                       {hat(SDL_HAT_LEFT), {releaseDown}},
                       {hat(SDL_HAT_CENTERED), {releaseLeft}},
                   });
    SDL_Event secondHat = hat(SDL_HAT_UP);
    secondHat.jhat.hat = 1;
    expectSequence(layout, "second hat", {{secondHat, {}}});
    expectStickSteers(layout);
}

} // namespace
