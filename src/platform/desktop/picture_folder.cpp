#include "platform/desktop/picture_folder.h"

#include "platform/shared/picture_path.h"
#include "shell/platform.h"

#include <string.h>
#include <unistd.h>

/* The files the game loads; a folder with any of them is the game's. */
static const char *const gamePictures[] = {
    "boles.png", "bola.png", "fons.jpg", "gameover.jpg", "0.png", "1.png", "2.png",
    "3.png",     "4.png",    "5.png",    "6.png",        "7.png", "8.png", "9.png"};

/* Adds one folder, with a '/' at its end, unless it is too long or already
 * listed. */
static void addFolder(PictureFolders &folders, const char *path)
{
    const size_t length = strlen(path);
    const bool needsSlash = length == 0 || path[length - 1] != '/';
    if (folders.count == PictureFolderLimit || length + (needsSlash ? 1 : 0) + 1 > PictureFolderPathSize)
        return;
    char *folder = folders.folder[folders.count];
    strcpy(folder, path);
    if (needsSlash)
        strcat(folder, "/");
    for (int i = 0; i < folders.count; ++i)
        if (strcmp(folders.folder[i], folder) == 0)
            return;
    ++folders.count;
}

/* The executable's folder followed by relative, its leading "../" taken off
 * the folder rather than kept, so the message names plain paths. */
static void addBesideExecutable(PictureFolders &folders, const char *executablePath, const char *relative)
{
    const char *lastSlash = strrchr(executablePath, '/');
    if (!lastSlash)
        return; /* not known, or not a path */
    size_t length = static_cast<size_t>(lastSlash - executablePath); /* "" is the root */
    while (strncmp(relative, "../", 3) == 0) {
        while (length > 0 && executablePath[length - 1] != '/')
            --length;
        if (length > 0)
            --length; /* the slash before the dropped folder */
        relative += 3;
    }
    char joined[PictureFolderPathSize];
    if (length + 1 + strlen(relative) + 1 > sizeof joined)
        return;
    memcpy(joined, executablePath, length);
    joined[length] = '/';
    strcpy(joined + length + 1, relative);
    addFolder(folders, joined);
}

void listPictureFolders(PictureFolders &folders, const char *executablePath,
                        const char *relativeDataFolder, const char *installedDataFolder)
{
    folders.count = 0;
    addFolder(folders, "img/");
    addBesideExecutable(folders, executablePath, relativeDataFolder);
    addBesideExecutable(folders, executablePath, "img");
    if (*installedDataFolder)
        addFolder(folders, installedDataFolder);
}

int findPictureFolder(const PictureFolders &folders, bool (*holdsPictures)(const char *folder))
{
    for (int i = 0; i < folders.count; ++i)
        if (holdsPictures(folders.folder[i]))
            return i;
    return -1;
}

bool holdsGamePictures(const char *folder)
{
    char path[PictureFolderPathSize + 16];
    if (strlen(folder) >= PictureFolderPathSize)
        return false;
    for (size_t i = 0; i < sizeof gamePictures / sizeof gamePictures[0]; ++i) {
        strcpy(path, folder);
        strcat(path, gamePictures[i]);
        if (access(path, R_OK) == 0)
            return true;
    }
    return false;
}

void reportNoPictures(FILE *out, const PictureFolders &folders)
{
    fprintf(out, "swerve: no pictures found in ");
    for (int i = 0; i < folders.count; ++i) {
        const char *separator = i == 0 ? "" : i + 1 == folders.count ? " or " : ", ";
        fprintf(out, "%s%s", separator, folders.folder[i]);
    }
    fprintf(out, "; playing without them\n");
}

/* Where this executable lives, or "" when that cannot be told. */
static void findExecutable(char *path, size_t size)
{
    const ssize_t length = readlink("/proc/self/exe", path, size);
    const bool whole = length > 0 && static_cast<size_t>(length) < size;
    path[whole ? length : 0] = '\0';
}

/* Which of the folders was chosen, -1 for none; set by the first search. */
static int chosen = -1;

const char *pictureFolder()
{
    static PictureFolders folders;
    static bool searched = false;
    if (!searched) {
        char executable[PictureFolderPathSize];
        findExecutable(executable, sizeof executable);
        listPictureFolders(folders, executable, SWERVE_RELATIVE_DATA_FOLDER, SWERVE_INSTALLED_DATA_FOLDER);
        chosen = findPictureFolder(folders, holdsGamePictures);
        if (chosen < 0)
            reportNoPictures(stderr, folders);
        searched = true;
    }
    return chosen < 0 ? "img/" : folders.folder[chosen];
}

bool pictureFolderFound()
{
    pictureFolder();
    return chosen >= 0;
}

const char *picturePath(const char *name) { return picturePathIn(pictureFolder(), name); }
