/*
 * Treats a missing variable and an empty one alike, as unset.
 */
#include "platform/desktop/environment.h"

#include <stdlib.h>

bool variableIsSet(const char *name)
{
    const char *value = getenv(name);
    return value && *value;
}
