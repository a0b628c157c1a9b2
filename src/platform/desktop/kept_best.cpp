/* The desktop keeps the best score per user, in $XDG_STATE_HOME/swerve/best
 * ($HOME/.local/state/swerve/best when XDG_STATE_HOME is not a full path),
 * a text file of three lines: the format and its version, the best, and an
 * FNV-1a check of the lines above it:
 *
 *     swerve best 1
 *     125
 *     fnv1a 9ecd1b20
 *
 * A new best is written beside the old file and renamed over it, so that a
 * crash or a power loss at any moment leaves the old best or the new one.
 * Games running at once take turns on a lock of the folder and re-read the
 * file under it, so the higher best always wins. A file the game cannot
 * read, or a folder it cannot write, is told once per run on standard error
 * and the game plays on. */
#include "shell/platform.h"

#include "platform/desktop/environment.h"
#include "platform/desktop/file_writing.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    KeptPathSize = 4096,
    /* The score row shows at most 995; a higher best looks the same there. */
    HighestKeptBest = 995,
    /* The longest file the game writes is 33 bytes; what is longer is not
     * one, and is not read further. */
    BestTextLimit = 64
};

static const char FirstLine[] = "swerve best 1\n";
static const char FileName[] = "best";
static const char NewFileName[] = "best.new.XXXXXX";

/* The best this run knows is kept: the one read at start-up, or the last
 * one kept or found on disk since. */
static int knownBest = 0;

/* ---- Telling the player ---- */

/* Each kind of problem is told once per run, however many games end. */
enum Problem { FileUnreadable, FileDamaged, BestNotKept, ProblemKinds };
static bool told[ProblemKinds];

static void tell(Problem problem, const char *doing, const char *path, const char *why, const char *outcome)
{
    if (told[problem])
        return;
    told[problem] = true;
    fprintf(stderr, "swerve: cannot %s the best score%s%s: %s%s\n", doing, *path ? " in " : "", path, why, outcome);
}

static void tellNotKept(const char *path, int error) { tell(BestNotKept, "keep", path, strerror(error), ""); }

/* ---- Where ---- */

/* The folder and the file's path; or why there is none. */
static const char *findPlace(char folder[KeptPathSize], char path[KeptPathSize])
{
    const char *base = getenv("XDG_STATE_HOME");
    const char *under = "/swerve";
    /* The XDG rules ignore a relative XDG_STATE_HOME. */
    if (!variableIsSet("XDG_STATE_HOME") || base[0] != '/') {
        base = getenv("HOME");
        under = "/.local/state/swerve";
        if (!variableIsSet("HOME") || base[0] != '/')
            return "neither XDG_STATE_HOME nor HOME is set to a full path";
    }
    if (strlen(base) + strlen(under) + 1 + sizeof FileName > KeptPathSize)
        return "the path of its folder is too long";
    strcpy(folder, base);
    strcat(folder, under);
    strcpy(path, folder);
    strcat(path, "/");
    strcat(path, FileName);
    return 0;
}

/* ---- The file's text ---- */

static unsigned long checkOf(const char *text, size_t length)
{
    unsigned long hash = 2166136261UL;
    for (size_t i = 0; i < length; ++i)
        hash = ((hash ^ static_cast<unsigned char>(text[i])) * 16777619UL) & 0xFFFFFFFFUL;
    return hash;
}

static size_t checkLineOf(const char *text, size_t length, char line[24])
{
    return static_cast<size_t>(sprintf(line, "fnv1a %08lx\n", checkOf(text, length)));
}

/* The whole file for a best of 0..HighestKeptBest. */
static size_t bestText(int best, char text[BestTextLimit])
{
    const size_t length = static_cast<size_t>(sprintf(text, "%s%d\n", FirstLine, best));
    return length + checkLineOf(text, length, text + length);
}

/* A best the game can make: "0", or 5..995 in fives without leading zeros. */
static bool readScore(const char *digits, const char *end, int &best)
{
    const long length = end - digits;
    if (length < 1 || length > 3 || (length > 1 && digits[0] == '0'))
        return false;
    int value = 0;
    for (const char *c = digits; c < end; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
    }
    if (value % PointsPerPickUp != 0)
        return false;
    best = value;
    return true;
}

/* Why the text is not a best the game wrote, or 0 when it is (best is set). */
static const char *damageOf(const char *text, size_t length, int &best)
{
    const size_t firstLength = sizeof FirstLine - 1;
    if (length == 0)
        return "it is empty";
    if (memcmp(text, FirstLine, length < firstLength ? length : firstLength) != 0)
        return "it is not a swerve best score file";
    const char *end = text + length;
    if (length <= firstLength || end[-1] != '\n')
        return "it is cut short";
    const char *score = text + firstLength;
    const char *scoreEnd = static_cast<const char *>(memchr(score, '\n', static_cast<size_t>(end - score)));
    const char *checkLine = scoreEnd + 1;
    if (checkLine == end)
        return "it is cut short";
    if (memchr(checkLine, '\n', static_cast<size_t>(end - checkLine)) != end - 1)
        return "it is not a swerve best score file";
    char check[24];
    const size_t checkLength = checkLineOf(text, static_cast<size_t>(checkLine - text), check);
    if (static_cast<size_t>(end - checkLine) != checkLength || memcmp(checkLine, check, checkLength) != 0)
        return "its check does not match";
    if (!readScore(score, scoreEnd, best))
        return "it holds a score the game cannot make";
    return 0;
}

/* ---- Reading ---- */

enum ReadOutcome { BestRead, NothingKept, FileError, FileNotABest };

struct BestOnDisk {
    ReadOutcome outcome;
    int best;           /* BestRead */
    int error;          /* FileError: errno */
    const char *damage; /* FileNotABest: why */
};

static BestOnDisk readBest(const char *path)
{
    BestOnDisk found = {NothingKept, 0, 0, 0};
    /* Non-blocking, so that a pipe by that name cannot stop the game. */
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        /* A missing file, or a missing folder on the way, is a first run. */
        if (errno != ENOENT && errno != ENOTDIR) {
            found.outcome = FileError;
            found.error = errno;
        }
        return found;
    }
    struct stat status;
    int error = fstat(fd, &status) == 0 ? 0 : errno;
    const bool regular = error == 0 && S_ISREG(status.st_mode);
    char text[BestTextLimit + 1];
    size_t length = 0;
    while (regular && error == 0 && length < sizeof text) {
        const ssize_t got = read(fd, text + length, sizeof text - length);
        if (got == 0)
            break;
        if (got > 0)
            length += static_cast<size_t>(got);
        else if (errno != EINTR)
            error = errno;
    }
    close(fd);
    if (error != 0) {
        found.outcome = FileError;
        found.error = error;
        return found;
    }
    if (!regular)
        found.damage = "it is not a regular file";
    else if (length > BestTextLimit)
        found.damage = "it is too long";
    else
        found.damage = damageOf(text, length, found.best);
    found.outcome = found.damage ? FileNotABest : BestRead;
    return found;
}

int keptBest()
{
    char folder[KeptPathSize], path[KeptPathSize];
    knownBest = 0;
    if (findPlace(folder, path))
        return 0; /* told when a best is to be kept */
    const BestOnDisk found = readBest(path);
    if (found.outcome == FileError)
        tell(FileUnreadable, "read", path, strerror(found.error), "; playing from 000");
    else if (found.outcome == FileNotABest)
        tell(FileDamaged, "read", path, found.damage, "; playing from 000");
    else if (found.outcome == BestRead)
        knownBest = found.best;
    return knownBest;
}

/* ---- Keeping ---- */

/* Writes the best into a new file beside the old one, flushed to the disk,
 * and renames it over the old one: the file holds the old best or the new
 * one at every moment. write(2) has no buffer of its own to flush first.
 * Returns 0, or the errno of the step that failed, the old file untouched. */
static int replaceBest(int folderFd, const char *folder, const char *path, int best)
{
    char text[BestTextLimit];
    const size_t length = bestText(best, text);
    char newPath[KeptPathSize + sizeof NewFileName];
    sprintf(newPath, "%s/%s", folder, NewFileName);
    const int fd = mkstemp(newPath);
    if (fd < 0)
        return errno;
    int error = 0;
    if (!writeAll(fd, text, length) || fsync(fd) != 0)
        error = errno;
    /* Some file systems tell of a failed write only at the close. */
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(newPath, path) != 0)
        error = errno;
    if (error != 0) {
        unlink(newPath);
        return error;
    }
    /* Makes the rename itself last. Some file systems cannot sync a
     * folder; the new file is in place either way. */
    fsync(folderFd);
    return 0;
}

bool gameEnded(int, int best)
{
    const int keeping = best < HighestKeptBest ? best : HighestKeptBest;
    if (keeping <= knownBest)
        return false; /* the best did not rise in this game */
    char folder[KeptPathSize], path[KeptPathSize];
    if (const char *nowhere = findPlace(folder, path)) {
        tell(BestNotKept, "keep", "", nowhere, "");
        return false;
    }
    /* New folders the user's alone, as the XDG rules ask of the state folder. */
    if (!makeFolders(folder, 0700)) {
        tellNotKept(path, errno);
        return false;
    }
    const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        tellNotKept(path, errno);
        return false;
    }
    /* Another game keeping its best waits here until this one is done, and
     * then reads what this one kept. Where the folder cannot be locked two
     * games may still both write: the file then holds one of the two. */
    flock(folderFd, LOCK_EX);
    const BestOnDisk found = readBest(path);
    if (found.outcome == FileError) {
        tellNotKept(path, found.error); /* it may hold a higher best: left alone */
    } else if (found.outcome == BestRead && found.best >= keeping) {
        knownBest = found.best; /* another game kept as high a best */
    } else {
        if (found.outcome == FileNotABest)
            tell(FileDamaged, "read", path, found.damage, "; keeping the new best in its place");
        const int error = replaceBest(folderFd, folder, path, keeping);
        if (error == 0)
            knownBest = keeping;
        else
            tellNotKept(path, error);
    }
    close(folderFd); /* and with it the lock */
    return false;
}
