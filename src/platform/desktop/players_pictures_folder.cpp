#include "platform/desktop/players_pictures_folder.h"

#include "platform/desktop/environment.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/* The length of the path without the '/'s at its end; "/" keeps its one. */
size_t trimmedLength(const char *path)
{
    size_t length = strlen(path);
    while (length > 1 && path[length - 1] == '/')
        --length;
    return length;
}

bool samePath(const char *a, const char *b)
{
    const size_t length = trimmedLength(a);
    return length == trimmedLength(b) && strncmp(a, b, length) == 0;
}

/* What `xdg-user-dir PICTURES` printed, its line's end taken off, or false
 * when it could not run, failed, or printed more than a path. It runs with
 * no shell between and nothing of the player's in its arguments; its
 * standard input and error are /dev/null, so that the game's standard
 * error holds only the game's own line. */
bool askXdgUserDir(char answer[PicturesPathSize])
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "xdg-user-dir";
    char which[] = "PICTURES";
    char *const arguments[] = {program, which, 0};
    pid_t child = 0;
    const bool started = posix_spawnp(&child, program, &actions, 0, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);

    size_t length = 0;
    bool whole = true;
    while (started) {
        char spill[256];
        char *into = length < PicturesPathSize ? answer + length : spill;
        const size_t room = length < PicturesPathSize ? PicturesPathSize - length : sizeof spill;
        const ssize_t got = read(pipeEnds[0], into, room);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            whole = false;
            break;
        }
        length += static_cast<size_t>(got); /* read to the end, so that it never waits on a full pipe */
    }
    close(pipeEnds[0]);
    int status = 0;
    while (started && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!started || !whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || length >= PicturesPathSize)
        return false;
    if (length > 0 && answer[length - 1] == '\n')
        --length;
    answer[length] = '\0';
    return memchr(answer, '\n', length) == 0 && strlen(answer) == length;
}

} // namespace

const char *findPlayersPicturesFolder(char folder[PicturesPathSize])
{
    const char *home = getenv("HOME");
    if (!variableIsSet("HOME") || home[0] != '/')
        return "HOME is not set to a full path";
    if (askXdgUserDir(folder) && folder[0] == '/' && !samePath(folder, home)) {
        folder[trimmedLength(folder)] = '\0';
        return 0;
    }
    static const char under[] = "/Pictures";
    const size_t length = trimmedLength(home);
    if (length + sizeof under > PicturesPathSize)
        return "the path of HOME is too long";
    memcpy(folder, home, length);
    strcpy(folder + (length == 1 ? 0 : length), under); /* HOME=/ gives /Pictures */
    return 0;
}
