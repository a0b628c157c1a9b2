/* What the desktop's (and the browser's) controls remember from one event
 * to the next: keys and pads feed the same buttons. */
#ifndef SWERVE_PLATFORM_INPUT_H
#define SWERVE_PLATFORM_INPUT_H

#include "game/game_state.h"
#include "platform/shared/pad.h"

#include <SDL.h>

struct PlatformInput {
    /* Which held directions were last pressed by a key rather than by a
     * pad: only those may be released by reading the keyboard's state. */
    bool heldByKey[HeldDirectionCount];
    const PadLayout *padLayout;
    PadState pad;
    /* The Enter key that went down with Alt (full screen) until it comes
     * up, so that its release does not count as the next-game button. */
    SDLKey fullScreenEnter;
};

#endif
