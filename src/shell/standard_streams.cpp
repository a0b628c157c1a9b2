#include "shell/standard_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

void keepStandardStreamsOpen()
{
    /* Lowest first: open() takes the lowest free number, which is then the
     * closed one being mended. */
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}
