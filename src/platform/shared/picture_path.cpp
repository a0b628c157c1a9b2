#include "platform/shared/picture_path.h"

#include <string.h>

const char *picturePathIn(const char *folder, const char *name)
{
    static char path[PictureFolderPathSize + 16];
    path[0] = '\0';
    if (strlen(folder) + strlen(name) < sizeof path) {
        strcat(path, folder);
        strcat(path, name);
    }
    return path;
}
