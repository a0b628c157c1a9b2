/* Where the desktop reads the pictures from: the working
 * directory's "img/" when it holds the game's pictures, and otherwise where
 * the game was installed or built, so that it can be started from anywhere
 * (platform.h's picturePath and pictureFolderFound). The search itself
 * takes its folders and its test as arguments, so it can be checked
 * without installing anything. */
#ifndef SWERVE_PICTURE_FOLDER_H
#define SWERVE_PICTURE_FOLDER_H

#include "platform/shared/picture_path.h"

#include <stdio.h>

enum { PictureFolderLimit = 4 };

/* Folder names end in '/': a picture's path is its folder then its name. */
struct PictureFolders {
    char folder[PictureFolderLimit][PictureFolderPathSize];
    int count;
};

/* The folders to look in, in order, each once:
 *   "img/" under the working directory;
 *   the data folder relative to the executable's folder (an install moved
 *   to another prefix still finds its pictures);
 *   "img/" beside the executable (the build tree, or the game and its img/
 *   copied somewhere together);
 *   installedDataFolder, the data folder under the prefix the game was
 *   built for.
 * executablePath is "" when unknown; relativeDataFolder may climb with
 * leading "../". Folders longer than PictureFolderPathSize are left out. */
void listPictureFolders(PictureFolders &folders, const char *executablePath,
                        const char *relativeDataFolder, const char *installedDataFolder);

/* The index of the first folder that holdsPictures accepts, or -1. */
int findPictureFolder(const PictureFolders &folders, bool (*holdsPictures)(const char *folder));

/* Whether the folder holds at least one of the game's picture files: an
 * "img" folder of someone's own photos is not the game's. */
bool holdsGamePictures(const char *folder);

/* The one line that says no folder held any pictures, naming them all. */
void reportNoPictures(FILE *out, const PictureFolders &folders);

/* The folder the game loads from, chosen at the first call; when no folder
 * holds pictures, says so once and answers "img/", and the game plays on
 * without them. */
const char *pictureFolder();

#endif
