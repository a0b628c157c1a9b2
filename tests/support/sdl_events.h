// SDL 1.2 events as the tests make them: one builder per kind, shared by
// every test that hands the game an event or pushes one into SDL's queue.
#pragma once

#include <SDL.h>

namespace events {

inline SDL_Event key(SDLKey key, bool pressed, SDLMod modifiers = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

// A button of joystick 0: the console's buttons, or a pad's.
inline SDL_Event joyButton(int button, bool pressed)
{
    SDL_Event event = {};
    event.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.type = event.type;
    event.jbutton.which = 0;
    event.jbutton.button = static_cast<Uint8>(button);
    event.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

inline SDL_Event joyAxis(int axis, int value)
{
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = event.type;
    event.jaxis.axis = static_cast<Uint8>(axis);
    event.jaxis.value = static_cast<Sint16>(value);
    return event;
}

// Hat 0, at SDL_HAT_ value.
inline SDL_Event joyHat(Uint8 value)
{
    SDL_Event event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = event.type;
    event.jhat.value = value;
    return event;
}

// The window gained or lost what state names (SDL_APPINPUTFOCUS, ...).
inline SDL_Event focus(bool gain, Uint8 state)
{
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.type = event.type;
    event.active.gain = gain ? 1 : 0;
    event.active.state = state;
    return event;
}

// Into SDL's queue; false when SDL refused it.
inline bool push(SDL_Event event) { return SDL_PushEvent(&event) == 0; }

} // namespace events
