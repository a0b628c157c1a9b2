/*
 * Repeats write(2) from where the last call stopped until no bytes remain.
 */
#include "platform/desktop/whole_writes.h"

#include <errno.h>
#include <unistd.h>

bool writeAll(int fd, const void *bytes, size_t length)
{
    const char *next = static_cast<const char *>(bytes);
    while (length > 0) {
        const ssize_t written = write(fd, next, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A return of 0 sets no errno, so the caller would read a stale one.
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}
