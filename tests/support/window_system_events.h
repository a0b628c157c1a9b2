// Events as a window system delivers them to the desktop build. Under
// sdl12-compat a real key press or mouse move arrives as an SDL 2 event,
// which sdl12-compat turns into an SDL 1.2 event for the game's queue and
// into SDL 1.2's keyboard state, honouring SDL_EventState and dropping what
// no longer fits into its queue. SDL_PushEvent of SDL 1.2 does none of
// that, so these helpers push into SDL 2's queue underneath instead, found
// in the running process; the few SDL 2 event fields used are declared
// here by their stable layout (SDL 2's headers are not needed). Classic
// SDL 1.2 (the ARM leg's) has no SDL 2 beneath it: there the helpers do
// what its own keyboard and mouse code does, in the same order: update the
// keyboard state, then queue the event only if its kind is not ignored,
// losing it when the queue is full.
#pragma once

#include <SDL.h>

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>

namespace sdl2 {

struct Keysym {
    int32_t scancode;
    int32_t sym;
    uint16_t mod;
    uint32_t unused;
};
struct KeyboardEvent {
    uint32_t type, timestamp, windowID;
    uint8_t state, repeat, padding2, padding3;
    Keysym keysym;
};
struct MouseMotionEvent {
    uint32_t type, timestamp, windowID, which, state;
    int32_t x, y, xrel, yrel;
};
struct WindowEvent {
    uint32_t type, timestamp, windowID;
    uint8_t event, padding1, padding2, padding3;
    int32_t data1, data2;
};
union Event {
    uint32_t type;
    KeyboardEvent key;
    MouseMotionEvent motion;
    WindowEvent window;
    uint8_t padding[56];
};

enum : uint32_t { KeyDown = 0x300, KeyUp = 0x301, MouseMotion = 0x400, WindowEventType = 0x200 };
enum : uint8_t { WindowExposed = 3 };

// SDL 2 key codes and scan codes of the keys the tests press, and their
// SDL 1.2 key codes.
struct Key {
    int32_t sym, scancode;
    SDLKey sdl12;
};
constexpr Key Right = {0x4000004F, 79, SDLK_RIGHT}, Left = {0x40000050, 80, SDLK_LEFT},
              Down = {0x40000051, 81, SDLK_DOWN}, Up = {0x40000052, 82, SDLK_UP},
              Return = {'\r', 40, SDLK_RETURN}, Escape = {27, 41, SDLK_ESCAPE}, A = {'a', 4, SDLK_a},
              P = {'p', 19, SDLK_p}, Keypad1 = {0x40000059, 89, SDLK_KP1}, Keypad3 = {0x4000005B, 91, SDLK_KP3},
              Keypad7 = {0x4000005F, 95, SDLK_KP7}, Keypad9 = {0x40000061, 97, SDLK_KP9},
              LeftAlt = {0x400000E2, 226, SDLK_LALT};

// The SDL 2 library beneath sdl12-compat, or null under classic SDL.
inline void *sdl2Library()
{
    void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library); // only drops the count dlopen added; sdl12-compat holds it
    return library;
}

// Classic SDL's own path for an event from the window system: queued if
// its kind is not ignored and the event filter, if any, lets it in.
inline void queueLikeClassicSdl(SDL_Event &event)
{
    const SDL_EventFilter filter = SDL_GetEventFilter();
    if (SDL_EventState(event.type, SDL_QUERY) == SDL_ENABLE && (!filter || filter(&event)))
        SDL_PushEvent(&event); // a full queue loses it
}

inline void push(Event &event)
{
    void *library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        throw std::runtime_error("SDL 2 is not loaded");
    using PushEvent = int (*)(Event *);
    const auto pushEvent = reinterpret_cast<PushEvent>(dlsym(library, "SDL_PushEvent"));
    dlclose(library); // only drops the count dlopen added
    if (!pushEvent || pushEvent(&event) < 0)
        throw std::runtime_error("SDL 2's SDL_PushEvent failed");
}

inline void key(Key which, bool pressed, uint16_t modifiers = 0)
{
    if (!sdl2Library()) {
        SDL_GetKeyState(nullptr)[which.sdl12] = pressed ? SDL_PRESSED : SDL_RELEASED;
        SDL_Event classic = {};
        classic.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        classic.key.type = classic.type;
        classic.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        classic.key.keysym.sym = which.sdl12;
        classic.key.keysym.mod = static_cast<SDLMod>(modifiers);
        queueLikeClassicSdl(classic);
        return;
    }
    Event event = {};
    event.key.type = pressed ? KeyDown : KeyUp;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = which.sym;
    event.key.keysym.scancode = which.scancode;
    event.key.keysym.mod = modifiers; // SDL 2's KMOD_ values are SDL 1.2's
    push(event);
}

inline void mouseMotion(int x, int y)
{
    if (!sdl2Library()) {
        SDL_Event classic = {};
        classic.type = SDL_MOUSEMOTION;
        classic.motion.type = SDL_MOUSEMOTION;
        classic.motion.x = static_cast<Uint16>(x);
        classic.motion.y = static_cast<Uint16>(y);
        queueLikeClassicSdl(classic);
        return;
    }
    Event event = {};
    event.motion.type = MouseMotion;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = 1;
    push(event);
}

// The window uncovered: it must be drawn again.
inline void exposed()
{
    if (!sdl2Library()) {
        SDL_Event classic = {};
        classic.type = SDL_VIDEOEXPOSE;
        classic.expose.type = SDL_VIDEOEXPOSE;
        queueLikeClassicSdl(classic);
        return;
    }
    Event event = {};
    event.window.type = WindowEventType;
    event.window.event = WindowExposed;
    event.window.windowID = 1; // the game's only window
    push(event);
}

} // namespace sdl2
