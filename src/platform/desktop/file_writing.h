/* What the desktop's files that must never be left half written (the kept
 * best, a picture of the game) share: their folders made, their bytes
 * written whole. */
#ifndef SWERVE_FILE_WRITING_H
#define SWERVE_FILE_WRITING_H

#include <stddef.h>
#include <sys/types.h>

/* Makes the folder and the missing ones above it, each new one with mode
 * (less the umask). The path is changed while it works and given back as it
 * was. False with errno set when one cannot be made. */
bool makeFolders(char *folder, mode_t mode);

/* Writes all length bytes to fd, again after an interrupted or short
 * write(2). On failure, false with errno set (EIO where write(2) wrote
 * nothing). */
bool writeAll(int fd, const void *bytes, size_t length);

#endif
