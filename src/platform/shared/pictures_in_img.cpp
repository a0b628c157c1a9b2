/* The console's and the browser's pictures: "img/" and the file's name. On
 * the console that is under the folder its menu starts the game in; the
 * browser's game has no file system, and the page hands each picture to
 * its IMG_Load by that same name (web/picture_loading.js). There is no
 * folder to look for. */
#include "shell/platform.h"

#include "platform/shared/picture_path.h"

const char *picturePath(const char *name) { return picturePathIn("img/", name); }

bool pictureFolderFound() { return true; }
