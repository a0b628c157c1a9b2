#include "platform/shared/key_buttons.h"

namespace {

struct KeyBinding {
    SDLKey key;
    int button;
};

/* The table itself, with what is made from it and what checks it, is
 * key_table.h: one line a key. Two arrows held together give the diagonal,
 * since both flags are held. B and X are the console's own labels. */
const KeyBinding keyBindings[] = {
#define SWERVE_KEY(key, button, name, browserCode, help) {key, button},
#define SWERVE_HELP(firstButton, lastButton, readme, manual, page)
#include "platform/shared/key_table.h"
#undef SWERVE_HELP
#undef SWERVE_KEY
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
