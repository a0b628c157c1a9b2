// Which SDL events the game reads as which console button. The desktop build
// maps keys and the window's close button onto the console's numbers; the
// console build reads joystick buttons only.
#ifdef SWERVE_CONSOLE
#include "platform/console/console_buttons.h"
#else
#include "platform/shared/key_buttons.h"
#endif
#include "sdl_events.h"
#include "shell/platform.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

#ifdef SWERVE_CONSOLE
constexpr bool desktop = false;
#else
constexpr bool desktop = true;
#endif

SDL_Event keyEvent(SDLKey key, bool pressed) { return events::key(key, pressed); }
SDL_Event joyEvent(int button, bool pressed) { return events::joyButton(button, pressed); }

std::optional<int> buttonFor(const SDL_Event &event, bool expectPressed)
{
    ButtonChange change = {-1, !expectPressed};
    #ifdef SWERVE_CONSOLE
    if (!joystickButtonChange(event, change))
#else
    if (!keyOrQuitButtonChange(event, change))
#endif
        return std::nullopt;
    EXPECT_EQ(change.pressed, expectPressed);
    return change.button;
}

// The console's joystick buttons are its own; a desktop pad's buttons are
// numbered by its platform and go through pad.h instead.
TEST(Buttons, JoystickButtonsPassThroughWithTheirState)
{
    for (int button = 0; button <= 18; ++button) {
        const std::optional<int> expected = desktop ? std::nullopt : std::optional<int>(button);
        EXPECT_EQ(buttonFor(joyEvent(button, true), true), expected);
        EXPECT_EQ(buttonFor(joyEvent(button, false), false), expected);
    }
}

TEST(Buttons, KeysStandForConsoleButtons)
{
    struct Case {
        SDLKey key;
        int button;
    };
    const Case cases[] = {
        {SDLK_UP, 0},        {SDLK_LEFT, 2},     {SDLK_DOWN, 4},      {SDLK_RIGHT, 6},
        {SDLK_KP8, 0},       {SDLK_KP7, 1},      {SDLK_KP4, 2},       {SDLK_KP1, 3},
        {SDLK_KP2, 4},       {SDLK_KP3, 5},      {SDLK_KP6, 6},       {SDLK_KP9, 7},
        {SDLK_RETURN, 13},   {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 13},   {SDLK_b, 13},
        {SDLK_ESCAPE, 14},   {SDLK_x, 14},
    };
    for (const Case &c : cases) {
        for (bool pressed : {true, false}) {
            const std::optional<int> expected = desktop ? std::optional<int>(c.button) : std::nullopt;
            EXPECT_EQ(buttonFor(keyEvent(c.key, pressed), pressed), expected)
                << SDL_GetKeyName(c.key) << (pressed ? " down" : " up");
        }
    }
}

TEST(Buttons, OtherKeysAndEventsMeanNothing)
{
    for (SDLKey key : {SDLK_a, SDLK_y, SDLK_KP5, SDLK_TAB, SDLK_LSHIFT, SDLK_F1})
        EXPECT_EQ(buttonFor(keyEvent(key, true), true), std::nullopt) << SDL_GetKeyName(key);

    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    EXPECT_EQ(buttonFor(motion, true), std::nullopt);
    SDL_Event user = {};
    user.type = SDL_USEREVENT;
    EXPECT_EQ(buttonFor(user, true), std::nullopt);
}

// The window lost, minimised, restored or uncovered: events the shell acts
// on (a pause, the waiting picture shown again), never buttons. The console
// has no window, so none of them happens there.
TEST(Buttons, LosingFocusOrBeingMinimisedLeavesTheWindowAndBeingRestoredUncoversIt)
{
    struct Case {
        Uint8 gain, state;
        bool leaves, uncovers;
    };
    const Case cases[] = {
        {0, SDL_APPINPUTFOCUS, true, false},
        {0, SDL_APPACTIVE, true, false},
        {0, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, true, false},
        {0, SDL_APPMOUSEFOCUS, false, false}, // the pointer left the window
        {1, SDL_APPINPUTFOCUS, false, false},
        {1, SDL_APPMOUSEFOCUS, false, false},
        {1, SDL_APPACTIVE, false, true}, // restored from being minimised
    };
    for (const Case &c : cases) {
        const SDL_Event event = events::focus(c.gain, c.state);
        EXPECT_EQ(eventLeavesWindow(event), desktop && c.leaves) << "gain " << int(c.gain) << ", state " << int(c.state);
        EXPECT_EQ(eventUncoversWindow(event), desktop && c.uncovers) << "gain " << int(c.gain) << ", state " << int(c.state);
        EXPECT_EQ(buttonFor(event, true), std::nullopt) << "an event, not a button";
    }
    SDL_Event expose = {};
    expose.type = SDL_VIDEOEXPOSE;
    EXPECT_EQ(eventUncoversWindow(expose), desktop) << "uncovered";
    EXPECT_FALSE(eventLeavesWindow(expose));
    EXPECT_EQ(buttonFor(expose, true), std::nullopt);
    for (const SDL_Event &other : {keyEvent(SDLK_p, true), joyEvent(13, true)}) {
        EXPECT_FALSE(eventLeavesWindow(other));
        EXPECT_FALSE(eventUncoversWindow(other));
    }
}

// Pause, full screen and a pad's Start are numbered past the console's
// buttons, so the console's rule for the next game stays its own.
TEST(Buttons, WhatStartsTheNextGame)
{
    struct Case {
        ButtonChange change;
        bool starts;
    };
    const Case cases[] = {
        {{ButtonNextGame, true}, true},  {{ButtonNextGame, false}, true},
        {{ButtonPadStart, true}, true},  {{ButtonPadStart, false}, false},
        {{ButtonPause, true}, false},    {{ButtonFullScreen, true}, false},
        {{ButtonQuit, true}, false},     {{6, true}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startsNextGame(c.change), c.starts) << c.change.button << (c.change.pressed ? " down" : " up");
    for (int button : {ButtonPause, ButtonFullScreen, ButtonPadStart})
        EXPECT_GT(button, 18) << "past the console's buttons 0..18, which its SDL reports";
}

#ifndef SWERVE_CONSOLE
TEST(Buttons, DesktopKeysForPauseAndFullScreen)
{
    struct Case {
        SDLKey key;
        SDLMod modifiers;
        int button;
    };
    const Case cases[] = {
        {SDLK_p, KMOD_NONE, ButtonPause},
        {SDLK_F11, KMOD_NONE, ButtonFullScreen},
        {SDLK_RETURN, KMOD_LALT, ButtonFullScreen},
        {SDLK_RETURN, KMOD_RALT, ButtonFullScreen},
        {SDLK_KP_ENTER, KMOD_LALT, ButtonFullScreen},
        {SDLK_RETURN, KMOD_LSHIFT, ButtonNextGame},
        {SDLK_RETURN, KMOD_NONE, ButtonNextGame},
        {SDLK_p, KMOD_LALT, ButtonPause},
    };
    for (const Case &c : cases) {
        for (bool pressed : {true, false}) {
            SDL_Event event = keyEvent(c.key, pressed);
            event.key.keysym.mod = c.modifiers;
            EXPECT_EQ(buttonFor(event, pressed), c.button)
                << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers << (pressed ? " down" : " up");
        }
    }
}
#endif

TEST(Buttons, ClosingTheWindowPressesQuit)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    const std::optional<int> expected = desktop ? std::optional<int>(14) : std::nullopt;
    EXPECT_EQ(buttonFor(quit, true), expected);
}

} // namespace
