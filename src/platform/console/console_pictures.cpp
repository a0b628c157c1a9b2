/* A picture that does not load is not reported on the console, since
 * nobody reads its standard error. */
#include "shell/platform.h"

void reportPictureNotLoaded(const char *) {}
