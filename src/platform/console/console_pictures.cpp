/* The console's pictures are in "img/" under the folder its menu starts the
 * game in; a picture that does not load is not reported, since nobody reads
 * the console's standard error. */
#include "shell/platform.h"

#include <string.h>

enum { PicturePathSize = 32 };

const char *picturePath(const char *name)
{
    static char path[PicturePathSize];
    static const char folder[] = "img/";
    path[0] = '\0';
    if (strlen(folder) + strlen(name) < sizeof path) {
        strcpy(path, folder);
        strcat(path, name);
    }
    return path;
}

bool pictureFolderFound() { return true; }
void reportPictureNotLoaded(const char *) {}
