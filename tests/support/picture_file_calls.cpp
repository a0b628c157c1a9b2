/*
 * Stands between the program and the C library's file calls. Each file wrapper turns its path or
 * descriptor into a short name and hands it to arrive(), which logs and counts the call and
 * decides whether it goes on, fails or ends the process. A descriptor has a name only if it was
 * opened through here while its folder was watched, so watch() must come before the open. The plan
 * and the descriptor names are process-wide and unlocked; watch() and stop() replace the plan but
 * leave the names.
 */
#include "picture_file_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <map>

namespace {

struct Plan {
    std::string folder; // "" watches nothing
    std::vector<std::string> log;
    // Keyed by call and name together, so "write temp" and "write final" are counted apart.
    std::map<std::string, int> seen; // how many times each call came
    std::string failing, crashing;
    int failingNth = 0, crashingNth = 0, failure = 0;
    bool clockSet = false;
    std::time_t now = 0;
};

Plan &plan()
{
    static Plan current;
    return current;
}

std::map<int, std::string> &openFiles()
{
    static std::map<int, std::string> files;
    return files;
}

// Paths are compared as text. With "/p" watched, "/p/.a" is temp and "/p/a" is final, while
// "/p/s/a" and "/pq/a" give "" and go unnoticed.
std::string nameOf(const char *path)
{
    const std::string &folder = plan().folder;
    const std::string whole = path;
    if (folder.empty())
        return "";
    if (whole == folder)
        return "folder";
    // The length test also leaves at least one character after the slash, so base[0] below exists.
    if (whole.size() <= folder.size() + 1 || whole.compare(0, folder.size() + 1, folder + "/") != 0)
        return "";
    const std::string base = whole.substr(folder.size() + 1);
    if (base.find('/') != std::string::npos)
        return "";
    return base[0] == '.' ? "temp" : "final";
}

std::string nameOf(int fd)
{
    const auto found = openFiles().find(fd);
    return found == openFiles().end() ? "" : found->second;
}

enum class Next { Make, Fail };

Next arrive(const std::string &what, const std::string &on)
{
    if (on.empty())
        return Next::Make;
    Plan &p = plan();
    const std::string call = what + " " + on;
    p.log.push_back(call);
    const int nth = ++p.seen[call];
    // _exit runs no destructors or exit handlers and flushes no stdio buffers, so files stay as
    // they were before this call.
    if (call == p.crashing && nth == p.crashingNth)
        _exit(pictureFileCalls::CrashStatus);
    if (call == p.failing && nth == p.failingNth)
        return Next::Fail;
    return Next::Make;
}

int failed()
{
    errno = plan().failure;
    return -1;
}

} // namespace

namespace pictureFileCalls {

void watch(const std::string &folder)
{
    // The clock survives, so setClock() may come before watch(); failAt() and crashAt() must come
    // after it, as their plans are dropped here.
    const bool clockSet = plan().clockSet;
    const std::time_t now = plan().now;
    plan() = Plan();
    plan().folder = folder;
    plan().clockSet = clockSet;
    plan().now = now;
}

void stop() { plan() = Plan(); }

const std::vector<std::string> &log() { return plan().log; }

void failAt(const std::string &call, int error, int nth)
{
    // One failure is held at a time, and a second failAt() replaces the first. The nth call is
    // counted from watch(), not from here.
    plan().failing = call;
    plan().failure = error;
    plan().failingNth = nth;
}

void crashAt(const std::string &call, int nth)
{
    plan().crashing = call;
    plan().crashingNth = nth;
}

void setClock(std::time_t now)
{
    plan().clockSet = true;
    plan().now = now;
}

} // namespace pictureFileCalls

extern "C" {

time_t __real_time(time_t *when);
int __real_open(const char *path, int flags, ...);
ssize_t __real_write(int fd, const void *buffer, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char *from, const char *to);
int __real_renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags);
int __real_unlink(const char *path);

time_t __wrap_time(time_t *when)
{
    if (!plan().clockSet)
        return __real_time(when);
    if (when)
        *when = plan().now;
    return plan().now;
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
    // Later calls carry just the descriptor, so its name is kept from here until close.
    if (fd >= 0 && !name.empty())
        openFiles()[fd] = name;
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
    // Forgotten before the real close, after which the system may give the same number to another
    // file.
    openFiles().erase(fd);
    const int result = __real_close(fd);
    // failed() runs after the real close, so errno holds the planned error whatever that close
    // set.
    return next == Next::Fail ? failed() : result;
}

// Both names must be in the folder for the call to count.
static std::string renameOn(const char *from, const char *to)
{
    const std::string fromName = nameOf(from), toName = nameOf(to);
    // A temp file renamed to its final name gives "temp final", so the call to plan for is "rename
    // temp final".
    return fromName.empty() || toName.empty() ? "" : fromName + " " + toName;
}

int __wrap_rename(const char *from, const char *to)
{
    if (arrive("rename", renameOn(from, to)) == Next::Fail)
        return failed();
    return __real_rename(from, to);
}

int __wrap_renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    // The folder descriptors play no part in the naming; just the two path strings do.
    if (arrive("renameat2", renameOn(from, to)) == Next::Fail)
        return failed();
    return __real_renameat2(fromFolder, from, toFolder, to, flags);
}

int __wrap_unlink(const char *path)
{
    if (arrive("unlink", nameOf(path)) == Next::Fail)
        return failed();
    return __real_unlink(path);
}

} // extern "C"
