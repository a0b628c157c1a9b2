// Pads on the desktop and in the browser: each layout table against the
// console buttons its events stand for. Every layout is tested here on the
// host; each build's sdl_input.cpp picks the one it sees (padLayoutInUse).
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

// The two layouts with named buttons, one row each: where A, Start, Back and
// the d-pad are, and the buttons that do nothing.
struct NamedButtonLayout {
    const char *name;
    const PadLayout &layout;
    int a, start, back;
    int dpad[4]; // up, down, left, right
    std::vector<int> doNothing;
};

TEST(Pad, LayoutsWithNamedButtons)
{
    const NamedButtonLayout layouts[] = {
        // sdl12-compat's game-controller mode; B, X, Y, Guide, the sticks'
        // presses and the shoulders do nothing.
        {"game controller", gameControllerLayout, 0, 6, 4, {11, 12, 13, 14}, {1, 2, 3, 5, 7, 8, 9, 10, 15}},
        // A browser's standard layout (Back is also Select); B, X, Y, the
        // shoulders, the triggers, the sticks' presses and Home do nothing.
        {"browser standard", browserStandardLayout, 0, 9, 8, {12, 13, 14, 15}, {1, 2, 3, 4, 5, 6, 7, 10, 11, 16}},
    };
    for (const NamedButtonLayout &l : layouts) {
        SCOPED_TRACE(l.name);
        std::vector<Step> buttons;
        const struct {
            int padButton, button;
        } named[] = {{l.a, ButtonNextGame}, {l.start, ButtonPadStart}, {l.back, ButtonQuit}};
        for (const auto &n : named) {
            buttons.push_back({button(n.padButton, true), {{n.button, true}}});
            buttons.push_back({button(n.padButton, false), {{n.button, false}}});
        }
        const Change dpadPresses[] = {pressUp, pressDown, pressLeft, pressRight};
        const Change dpadReleases[] = {releaseUp, releaseDown, releaseLeft, releaseRight};
        for (int i = 0; i < 4; ++i)
            buttons.push_back({button(l.dpad[i], true), {dpadPresses[i]}});
        for (int i = 0; i < 4; ++i)
            buttons.push_back({button(l.dpad[i], false), {dpadReleases[i]}});
        for (int number : l.doNothing)
            buttons.push_back({button(number, true), {}});
        buttons.push_back({hat(SDL_HAT_UP), {}}); // the d-pad is buttons: no hat steers
        expectSequence(l.layout, "buttons", buttons);
        expectStickSteers(l.layout);
    }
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
