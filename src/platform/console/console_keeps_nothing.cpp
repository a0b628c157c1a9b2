/* The console writes no files: its best lives as long as the process. */
#include "shell/platform.h"

int keptBest() { return 0; }
bool gameEnded(int, int) { return false; }
