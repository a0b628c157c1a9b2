/* Start-up in a page: the canvas is always there to draw on, and the
 * browser's SDL has no settings to read at its start. */
#include "shell/platform.h"

bool displayAvailable() { return true; }
void prepareSdl() {}
bool videoIsVisible() { return true; }
