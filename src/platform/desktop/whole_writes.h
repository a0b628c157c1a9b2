/* Writing a file's bytes whole, for the desktop's files that must never be
 * left half written (the kept best, a picture of the game). */
#ifndef SWERVE_WHOLE_WRITES_H
#define SWERVE_WHOLE_WRITES_H

#include <stddef.h>

/* Writes all length bytes to fd, again after an interrupted or short
 * write(2). On failure, false with errno set (EIO where write(2) wrote
 * nothing). */
bool writeAll(int fd, const void *bytes, size_t length);

#endif
