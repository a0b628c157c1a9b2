/* Settings sdl12-compat reads when SDL starts; classic SDL ignores them.
 * Each is left alone when the player has set it. */
#include "shell/platform.h"

#include "platform/desktop/environment.h"

#include <stdlib.h>

void prepareSdl()
{
    /* Every pad SDL 2 knows reports the same buttons (pad.h). */
    if (!variableIsSet("SDL12COMPAT_USE_GAME_CONTROLLERS"))
        setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    /* A scaled window keeps sharp pixels. */
    if (!variableIsSet("SDL12COMPAT_SCALE_METHOD"))
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
}
