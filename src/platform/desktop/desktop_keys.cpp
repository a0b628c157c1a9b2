/* The desktop's own key, beyond those it shares with the browser
 * (shared/key_buttons.cpp): F12 saves a picture of the screen. The
 * browser's page leaves the F-keys to the browser (web/browser_leaves.cpp). */
#include "platform/shared/key_buttons.h"

bool buttonForOwnKey(SDLKey key, int &button)
{
    if (key != SDLK_F12)
        return false;
    button = ButtonPicture;
    return true;
}
