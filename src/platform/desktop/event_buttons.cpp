#include "buttons.h"

#ifndef SWERVE_CONSOLE
namespace {

struct KeyBinding {
    SDLKey key;
    int button;
};

/* Arrows and the keypad steer; two arrows held together give the diagonal,
 * since both flags are held. B and X are the console's own labels. */
const KeyBinding keyBindings[] = {
    {SDLK_UP, 0},       {SDLK_LEFT, 2},     {SDLK_DOWN, 4},     {SDLK_RIGHT, 6},
    {SDLK_KP8, 0},      {SDLK_KP7, 1},      {SDLK_KP4, 2},      {SDLK_KP1, 3},
    {SDLK_KP2, 4},      {SDLK_KP3, 5},      {SDLK_KP6, 6},      {SDLK_KP9, 7},
    {SDLK_RETURN, ButtonNextGame}, {SDLK_KP_ENTER, ButtonNextGame},
    {SDLK_SPACE, ButtonNextGame},  {SDLK_b, ButtonNextGame},
    {SDLK_ESCAPE, ButtonQuit},     {SDLK_x, ButtonQuit},
    {SDLK_p, ButtonPause},         {SDLK_F11, ButtonFullScreen},
};

bool buttonForKey(SDLKey key, int modifiers, int &button)
{
    /* Alt+Enter is full screen, not the next game. */
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT)) {
        button = ButtonFullScreen;
        return true;
    }
    for (size_t i = 0; i < sizeof keyBindings / sizeof keyBindings[0]; ++i) {
        if (keyBindings[i].key == key) {
            button = keyBindings[i].button;
            return true;
        }
    }
    return false;
}

} // namespace

bool anyKeyDownFor(int button, const Uint8 *keyState)
{
    for (size_t i = 0; i < sizeof keyBindings / sizeof keyBindings[0]; ++i)
        if (keyBindings[i].button == button && keyState[keyBindings[i].key])
            return true;
    return false;
}
#endif

#ifdef SWERVE_CONSOLE

bool buttonChangeFromEvent(const SDL_Event &event, ButtonChange &change)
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

bool startsNextGame(const ButtonChange &change) { return change.button == ButtonNextGame; }

#else

bool buttonChangeFromEvent(const SDL_Event &event, ButtonChange &change)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        change.pressed = event.type == SDL_KEYDOWN;
        return buttonForKey(event.key.keysym.sym, event.key.keysym.mod, change.button);
    case SDL_QUIT:
        change.button = ButtonQuit;
        change.pressed = true;
        return true;
    case SDL_ACTIVEEVENT:
        /* Losing the keyboard, or being minimised; the mouse leaving the
         * window is no reason to stop. */
        change.button = ButtonFocusLost;
        change.pressed = true;
        return !event.active.gain && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
#ifdef __EMSCRIPTEN__
    case SDL_WINDOWEVENT:
        /* The browser's SDL tells of the page losing the keyboard, or its
         * tab being hidden, as window events. */
        change.button = ButtonFocusLost;
        change.pressed = true;
        return event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN;
#endif
    default:
        return false;
    }
}

/* The console's rule (button 13 pressed or released), or a pad's Start
 * pressed: its release may end a press that paused, or that came with the
 * hit, and must not start a game the player did not ask for. */
bool startsNextGame(const ButtonChange &change)
{
    return change.button == ButtonNextGame || (change.button == ButtonPadStart && change.pressed);
}

#endif
