/*
 * Carries mkdir(2) and write(2) through to the end, or to a failure that errno explains.
 */
#include "platform/desktop/file_writing.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

bool makeFolders(char *folder, mode_t mode)
{
    if (mkdir(folder, mode) == 0 || errno == EEXIST)
        return true;
    char *slash = strrchr(folder, '/');
    if (errno != ENOENT || !slash || slash == folder)
        return false;
    *slash = '\0';
    // With only /a there, /a/b/c is cut to /a/b, which is made first; then c is tried again.
    const bool above = makeFolders(folder, mode);
    *slash = '/';
    return above && (mkdir(folder, mode) == 0 || errno == EEXIST);
}

bool writeAll(int fd, const void *bytes, size_t length)
{
    const char *next = static_cast<const char *>(bytes);
    while (length > 0) {
        const ssize_t written = write(fd, next, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write(2) that returns 0 sets no errno, so a stale value would be reported.
            if (written == 0)
                errno = EIO;
            return false;
        }
        next += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}
