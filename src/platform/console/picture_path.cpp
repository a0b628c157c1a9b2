/* The pictures are in "img/" under the folder the game runs in: on the
 * console, the folder its menu starts the game in; in the browser, the
 * root of the game's file system, where the page puts the site's pictures.
 * There is no folder to look for. */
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
