// The calls on files that the desktop's picture saving makes, seen from a
// test: picture_file_calls.cpp is linked in with --wrap for each of them
// (see picture_saving_test in tests/CMakeLists.txt). Only calls in the
// folder being watched count, each named by what it does and on which,
// "fsync temp":
//   folder  the watched folder itself
//   temp    a hidden file in it (the picture while it is written)
//   final   any other file in it (a picture by its final name)
// A call may be logged, made to fail, or end the process, as a crash would.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace pictureFileCalls {

// The status a process ends with at crashAt's call.
constexpr int CrashStatus = 86;

// Clears the log and what was planned, and logs calls in folder from here on.
void watch(const std::string &folder);
// Logs nothing more and plans nothing; the clock is the real one again.
void stop();
const std::vector<std::string> &log();

// The nth time of that call fails with error, unmade; a close is made and
// then fails, as a file system that reports a lost write there does.
void failAt(const std::string &call, int error, int nth = 1);

// The process ends at the nth time of that call, before it is made.
void crashAt(const std::string &call, int nth = 1);

// time() answers this from now on (until stop()); the pictures are named
// for it.
void setClock(std::time_t now);

} // namespace pictureFileCalls
