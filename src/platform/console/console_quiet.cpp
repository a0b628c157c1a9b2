/* What the console does not do. It writes no files: its best lives as long
 * as the process, and it has no picture button (its SDL never reports one).
 * A picture that does not load is not reported, since nobody reads its
 * standard error. */
#include "shell/platform.h"

int keptBest() { return 0; }
bool gameEnded(int, int) { return false; }
void savePicture(SDL_Surface *) {}
void reportPictureNotLoaded(const char *) {}
