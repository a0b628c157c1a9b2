/* A picture's path: its folder and its file's name, as every build's
 * picturePath (platform.h) gives it. */
#ifndef SWERVE_PICTURE_PATH_H
#define SWERVE_PICTURE_PATH_H

/* Folder names end in '/'. Its buffer holds a folder of up to this many
 * characters and the game's longest file name. */
enum { PictureFolderPathSize = 512 };

/* The folder then the name, in a buffer that the next call overwrites; ""
 * when they do not fit. */
const char *picturePathIn(const char *folder, const char *name);

#endif
