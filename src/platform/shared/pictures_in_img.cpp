/* The console's and the browser's pictures: "img/" and the file's name. On
 * the console that is under the folder its menu starts the game in; the
 * browser's game has no file system, and the page hands each picture to
 * its IMG_Load by that same name (web/picture_loading.js). There is no
 * folder to look for. */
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
