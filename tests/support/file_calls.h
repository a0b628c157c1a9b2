// The calls on files that the desktop's kept best makes, seen from a test:
// file_calls.cpp is linked in with --wrap for each of them (see kept_best_test
// in tests/CMakeLists.txt). A call on the kept best's own files is named by
// what it does and on which, "fsync temp":
//   folder  the folder named "swerve"
//   best    the file named "best" in it
//   temp    a new file beside it (best.new.*)
// and may be logged, made to fail, or end the process, as a crash would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fileCalls {

// The status a process ends with at crashAt's call.
constexpr int CrashStatus = 86;

// Clears the log and what was planned, and logs from here on.
void record();
const std::vector<std::string> &log();

// That call (its first time) fails with error, unmade; a close is made and
// then fails, as a file system that reports a lost write there does.
void failAt(const std::string &call, int error);

// The process ends at that call, before it is made (_exit(CrashStatus)).
void crashAt(const std::string &call);

// Bytes read from "best" since record().
std::size_t bytesReadFromBest();

} // namespace fileCalls
