// A pad for the tests, moved the way a real one moves. Under sdl12-compat it
// is a virtual SDL 2 joystick (SDL_JoystickAttachVirtualEx, SDL 2.0.14 and
// later) with a game controller's layout, attached beneath sdl12-compat, so
// that its moves take the whole road a real pad's take: SDL 2's joystick
// and game-controller code, sdl12-compat's conversion, the game's event
// filter, SDL 1.2's queue. It must be made before the game's SDL starts,
// since sdl12-compat lists the pads once, at SDL_Init. The few SDL 2 declarations needed are written out here by their
// stable layout (SDL 2's headers are not needed).
//
// Classic SDL 1.2 (the ARM leg's) has no SDL 2 beneath it and the dummy
// driver no joystick: there the pad does what classic SDL's joystick code
// does with each change it reads, at once: hand the event to the filter
// and queue it if the filter lets it through.
#pragma once

#include "sdl_events.h"
#include "window_system_events.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace sdl2 {

struct VirtualJoystickDesc {
    uint16_t version, type, naxes, nbuttons, nhats, vendorId, productId, padding;
    uint32_t buttonMask, axisMask;
    const char *name;
    void *userdata;
    void (*update)(void *);
    void (*setPlayerIndex)(void *, int);
    int (*rumble)(void *, uint16_t, uint16_t);
    int (*rumbleTriggers)(void *, uint16_t, uint16_t);
    int (*setLed)(void *, uint8_t, uint8_t, uint8_t);
    int (*sendEffect)(void *, const void *, int);
};

enum : uint16_t { VirtualJoystickDescVersion = 1, JoystickTypeGameController = 1 };

template <typename Function> Function symbol(void *library, const char *name)
{
    const auto function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        throw std::runtime_error(std::string("SDL 2 has no ") + name);
    return function;
}

class VirtualPad {
public:
    // Axes as a game controller numbers them: 0 and 1 the left stick, 2 and
    // 3 the right one, 4 and 5 the triggers. Buttons: 0 A, 4 Back, 6 Start.
    enum { Axes = 6, Buttons = 15 };

    VirtualPad()
    {
        library_ = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!library_)
            return; // classic SDL
        dlclose(library_); // only drops the count dlopen added; sdl12-compat holds it
        // The dummy video driver's window never has the keyboard, and SDL 2
        // drops a pad's events for a window without it unless told not to.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        VirtualJoystickDesc desc = {};
        desc.version = VirtualJoystickDescVersion;
        desc.type = JoystickTypeGameController;
        desc.naxes = Axes;
        desc.nbuttons = Buttons;
        desc.axisMask = (1u << Axes) - 1;
        desc.buttonMask = (1u << Buttons) - 1;
        desc.name = "swerve test pad";
        const int index = symbol<int (*)(const VirtualJoystickDesc *)>(library_, "SDL_JoystickAttachVirtualEx")(&desc);
        if (index < 0)
            throw std::runtime_error("SDL 2 would not attach a virtual pad");
        instance_ = symbol<int32_t (*)(int)>(library_, "SDL_JoystickGetDeviceInstanceID")(index);
    }

    // SDL_Quit leaves a virtual pad attached: the next test's game would
    // open this one.
    ~VirtualPad()
    {
        if (!library_)
            return;
        const auto count = symbol<int (*)()>(library_, "SDL_NumJoysticks");
        const auto instanceAt = symbol<int32_t (*)(int)>(library_, "SDL_JoystickGetDeviceInstanceID");
        for (int index = 0; index < count(); ++index)
            if (instanceAt(index) == instance_)
                symbol<int (*)(int)>(library_, "SDL_JoystickDetachVirtual")(index);
    }

    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    // Where the axis stands from now on; SDL reports it at its next pump.
    void axis(int which, int value)
    {
        if (!library_) {
            SDL_Event event = events::joyAxis(which, value);
            sdl2::queueLikeClassicSdl(event);
            return;
        }
        symbol<int (*)(void *, int, int16_t)>(library_, "SDL_JoystickSetVirtualAxis")(joystick(), which,
                                                                                     static_cast<int16_t>(value));
    }

    void button(int which, bool pressed)
    {
        if (!library_) {
            SDL_Event event = events::joyButton(which, pressed);
            sdl2::queueLikeClassicSdl(event);
            return;
        }
        symbol<int (*)(void *, int, uint8_t)>(library_, "SDL_JoystickSetVirtualButton")(joystick(), which,
                                                                                       pressed ? 1 : 0);
    }

private:
    // The SDL 2 joystick that sdl12-compat opened for the game.
    void *joystick()
    {
        void *opened = symbol<void *(*)(int32_t)>(library_, "SDL_JoystickFromInstanceID")(instance_);
        if (!opened)
            throw std::runtime_error("the game did not open the virtual pad");
        return opened;
    }

    void *library_ = nullptr;
    int32_t instance_ = -1;
};

} // namespace sdl2
