/*
 * Stands between the code under test and the C library: with the linker's --wrap, a call to open
 * lands in __wrap_open, and __real_open reaches the library's own. Each wrapper turns its path or
 * descriptor into a short name, passes that to arrive, and then makes the real call or returns a
 * planned error. Two pieces of state are shared: the plan, set through the fileCalls functions,
 * and the table of open descriptors, filled by open and mkstemp and emptied by close. Calls on
 * files without a name go straight through, unlogged.
 */
#include "file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <map>

namespace {

struct Plan {
    bool recording = false;
    std::vector<std::string> log;
    std::string failing, crashing;
    int failure = 0;
    std::size_t bytesRead = 0;
};

Plan &plan()
{
    // Built on first use, so a wrapped call made during another file's static initialisation still
    // finds it ready.
    static Plan current;
    return current;
}

// What the kept best's open descriptors are.
std::map<int, std::string> &openFiles()
{
    static std::map<int, std::string> files;
    return files;
}

// "folder", "best", "temp", or "" for a file that is not the kept best's.
std::string nameOf(const char *path)
{
    // Only the last path component counts: "/tmp/a/swerve/best" gives "best", and "best.new.Xy12"
    // gives "temp".
    const char *slash = std::strrchr(path, '/');
    const std::string base = slash ? slash + 1 : path;
    if (base == "swerve")
        return "folder";
    if (base == "best")
        return "best";
    if (base.rfind("best.new.", 0) == 0)
        return "temp";
    return "";
}

std::string nameOf(int fd)
{
    const auto found = openFiles().find(fd);
    return found == openFiles().end() ? "" : found->second;
}

enum class Next { Make, Fail };

// Logs the call and says whether to make it; a crash ends the process here.
Next arrive(const std::string &what, const std::string &on)
{
    // Neither logged nor matched against the plan.
    if (on.empty())
        return Next::Make;
    Plan &p = plan();
    const std::string call = what + " " + on;
    if (p.recording)
        p.log.push_back(call);
    // Comes after the logging and before the failure, so a call planned for both ends the process.
    // _exit runs no destructors or exit handlers and flushes no stdio buffers.
    if (call == p.crashing)
        _exit(fileCalls::CrashStatus);
    if (call == p.failing) {
        // One failure per plan: the same call made again goes through. The emptied string matches
        // nothing, since a call has a space in it.
        p.failing.clear();
        return Next::Fail;
    }
    return Next::Make;
}

int failed()
{
    errno = plan().failure;
    return -1;
}

void track(int fd, const std::string &name)
{
    if (fd >= 0 && !name.empty())
        openFiles()[fd] = name;
}

} // namespace

namespace fileCalls {

void record()
{
    Plan &p = plan();
    // Drops planned failures and crashes too, so failAt and crashAt must follow record.
    // Descriptors already open keep their names.
    p = Plan();
    p.recording = true;
}

const std::vector<std::string> &log() { return plan().log; }

void failAt(const std::string &call, int error)
{
    plan().failing = call;
    plan().failure = error;
}

void crashAt(const std::string &call) { plan().crashing = call; }

std::size_t bytesReadFromBest() { return plan().bytesRead; }

} // namespace fileCalls

extern "C" {

int __real_mkdir(const char *path, mode_t mode);
int __real_open(const char *path, int flags, ...);
int __real_flock(int fd, int operation);
ssize_t __real_read(int fd, void *buffer, size_t size);
int __real_mkstemp(char *path);
ssize_t __real_write(int fd, const void *buffer, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char *from, const char *to);
int __real_unlink(const char *path);

int __wrap_mkdir(const char *path, mode_t mode)
{
    if (arrive("mkdir", nameOf(path)) == Next::Fail)
        return failed();
    return __real_mkdir(path, mode);
}

int __wrap_open(const char *path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    const std::string name = nameOf(path);
    if (arrive("open", name) == Next::Fail)
        return failed();
    const int fd = __real_open(path, flags, mode);
    track(fd, name);
    return fd;
}

int __wrap_flock(int fd, int operation)
{
    if (arrive("flock", nameOf(fd)) == Next::Fail)
        return failed();
    return __real_flock(fd, operation);
}

ssize_t __wrap_read(int fd, void *buffer, size_t size)
{
    const std::string name = nameOf(fd);
    if (arrive("read", name) == Next::Fail)
        return failed();
    const ssize_t got = __real_read(fd, buffer, size);
    // Counts what was really read, so a short read adds its true size, and end of file (0) or an
    // error (-1) adds nothing.
    if (name == "best" && got > 0)
        plan().bytesRead += static_cast<std::size_t>(got);
    return got;
}

int __wrap_mkstemp(char *path)
{
    const std::string name = nameOf(path);
    if (arrive("mkstemp", name) == Next::Fail)
        return failed();
    const int fd = __real_mkstemp(path);
    track(fd, name);
    return fd;
}

ssize_t __wrap_write(int fd, const void *buffer, size_t size)
{
    if (arrive("write", nameOf(fd)) == Next::Fail)
        return failed();
    return __real_write(fd, buffer, size);
}

int __wrap_fsync(int fd)
{
    if (arrive("fsync", nameOf(fd)) == Next::Fail)
        return failed();
    return __real_fsync(fd);
}

int __wrap_close(int fd)
{
    const Next next = arrive("close", nameOf(fd));
    // Forgotten before the real close frees the number, which a later open may get for another
    // file.
    openFiles().erase(fd);
    const int result = __real_close(fd);
    // errno is set after the real close, which could otherwise overwrite it.
    return next == Next::Fail ? failed() : result;
}

int __wrap_rename(const char *from, const char *to)
{
    const std::string fromName = nameOf(from), toName = nameOf(to);
    // Both ends need a name, as in "rename temp best"; otherwise the call passes unnoticed.
    const std::string on = fromName.empty() || toName.empty() ? "" : fromName + " " + toName;
    if (arrive("rename", on) == Next::Fail)
        return failed();
    return __real_rename(from, to);
}

int __wrap_unlink(const char *path)
{
    if (arrive("unlink", nameOf(path)) == Next::Fail)
        return failed();
    return __real_unlink(path);
}

} // extern "C"
