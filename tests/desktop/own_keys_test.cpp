// The key each build has of its own, through the key table the desktop and
// the browser share (platform/shared/key_buttons.cpp): F12 saves a picture
// on the desktop, while the browser's build leaves it to the browser (its
// developer tools) and binds no F-key beyond F11. Built twice: against the
// desktop's platform, and natively with the browser's own file
// (SWERVE_BROWSER_KEYS).
#include "platform/shared/key_buttons.h"
#include "sdl_events.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

#ifdef SWERVE_BROWSER_KEYS
constexpr bool browser = true;
#define OWN_KEYS BrowserOwnKeys
#else
constexpr bool browser = false;
#define OWN_KEYS DesktopOwnKeys
#endif

std::optional<int> buttonFor(SDLKey key, bool pressed)
{
    ButtonChange change = {-1, !pressed};
    if (!keyOrQuitButtonChange(events::key(key, pressed), change))
        return std::nullopt;
    EXPECT_EQ(change.pressed, pressed);
    return change.button;
}

TEST(OWN_KEYS, F12SavesAPictureOnTheDesktopAndIsTheBrowsersElsewhere)
{
    struct Case {
        SDLKey key;
        std::optional<int> desktop, inBrowser;
    };
    const Case cases[] = {
        {SDLK_F12, ButtonPicture, std::nullopt},
        {SDLK_F11, ButtonFullScreen, ButtonFullScreen}, // shared
        {SDLK_p, ButtonPause, ButtonPause},             // shared
        {SDLK_F1, std::nullopt, std::nullopt},
        {SDLK_F10, std::nullopt, std::nullopt},
        {SDLK_PRINT, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        for (bool pressed : {true, false})
            EXPECT_EQ(buttonFor(c.key, pressed), browser ? c.inBrowser : c.desktop)
                << SDL_GetKeyName(c.key) << (pressed ? " down" : " up");
}

} // namespace
