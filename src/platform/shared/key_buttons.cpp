#include "platform/shared/key_buttons.h"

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
    return buttonForOwnKey(key, button);
}

} // namespace

bool anyKeyDownFor(int button, const Uint8 *keyState)
{
    for (size_t i = 0; i < sizeof keyBindings / sizeof keyBindings[0]; ++i)
        if (keyBindings[i].button == button && keyState[keyBindings[i].key])
            return true;
    return false;
}

bool keyOrQuitButtonChange(const SDL_Event &event, ButtonChange &change)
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
    default:
        return false;
    }
}
