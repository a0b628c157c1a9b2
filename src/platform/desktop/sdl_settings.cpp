/* Settings sdl12-compat reads when SDL starts; classic SDL ignores them.
 * Each is left alone when the player has set it. */
#include "shell/platform.h"

#include <stdlib.h>

static bool isSet(const char *name)
{
    const char *value = getenv(name);
    return value && *value;
}

void prepareSdl()
{
    /* Every pad SDL 2 knows reports the same buttons (pad.h). */
    if (!isSet("SDL12COMPAT_USE_GAME_CONTROLLERS"))
        setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 1);
    /* A scaled window keeps sharp pixels. */
    if (!isSet("SDL12COMPAT_SCALE_METHOD"))
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
}
