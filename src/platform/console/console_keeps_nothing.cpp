/* The console writes no files: its best lives as long as the process, and
 * it has no picture button (its SDL never reports one). */
#include "shell/platform.h"

int keptBest() { return 0; }
bool gameEnded(int, int) { return false; }
void savePicture(SDL_Surface *) {}
