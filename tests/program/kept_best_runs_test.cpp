// The best kept between runs of the built game: a test build of it
// (kept_best_probe.cpp) plays one game that scores 5, and writes the best
// row of each frame it shows, run twice on the same state folder (each test
// has its own XDG_STATE_HOME, fresh_state_home.cpp). The desktop starts the
// second run from the first's best; the console keeps nothing.
#include "game_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

// The emulator that runs a cross-built game, its words separated by '|'.
std::vector<std::string> emulatorCommand()
{
    std::vector<std::string> parts;
    std::stringstream list(SWERVE_EMULATOR);
    std::string part;
    while (std::getline(list, part, '|'))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ProbeRun {
    int status = -1; // exit status, or -1 when it did not end by itself
    std::vector<std::string> bestRows;
    std::string otherLines; // what else it wrote on standard error
};

// Runs the probe to its end in the working folder. The game leaves its
// pictures to the end of the process, so leak reports are switched off.
ProbeRun runProbe()
{
    useHeadlessSdl();
    setenv("ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0", 1);
    char errorPath[] = "/tmp/swerve-probe-stderr-XXXXXX";
    const int errorFd = mkstemp(errorPath);
    std::vector<std::string> arguments = emulatorCommand();
    arguments.push_back(SWERVE_KEPT_BEST_PROBE);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    pid_t pid = 0;
    ProbeRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0); // a hung probe is ended by the test's time limit
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        ADD_FAILURE() << "could not start " << SWERVE_KEPT_BEST_PROBE;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errorFd);

    std::istringstream lines(readFile(errorPath));
    unlink(errorPath);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("best row ", 0) == 0)
            run.bestRows.push_back(line.substr(9));
        else
            run.otherLines += line + "\n";
    }
    return run;
}

class KeptBestRuns : public ::testing::Test {
protected:
    GameFolder folder{GameFolder::WithPictures};
    const std::filesystem::path stateHome = getenv("XDG_STATE_HOME");
    const std::filesystem::path bestFile = stateHome / "swerve" / "best";
};

TEST_F(KeptBestRuns, SecondRunStartsFromTheFirstRunsBest)
{
    const ProbeRun first = runProbe();
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.otherLines, "");
    ASSERT_FALSE(first.bestRows.empty()) << "no frame showed the best row";
    EXPECT_EQ(first.bestRows.front(), "000");

    const ProbeRun second = runProbe();
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.otherLines, "");
    ASSERT_FALSE(second.bestRows.empty()) << "no frame showed the best row";
#ifdef SWERVE_CONSOLE
    EXPECT_EQ(second.bestRows.front(), "000");
    EXPECT_FALSE(std::filesystem::exists(stateHome / "swerve")) << "the console wrote a file";
#else
    EXPECT_EQ(second.bestRows.front(), "005");
    EXPECT_EQ(readFile(bestFile), "swerve best 1\n5\nfnv1a df6e5b87\n");
#endif
}

#ifndef SWERVE_CONSOLE
// A damaged file is told once, the first game starts from 000, and its new
// best takes the damaged file's place with no second line.
TEST_F(KeptBestRuns, DamagedFileIsToldOnceAndTheGamePlaysFromZero)
{
    std::filesystem::create_directories(bestFile.parent_path());
    std::ofstream(bestFile, std::ios::binary) << "swerve best 1\n135\nfnv1a 9ecd1b20\n"; // 125's check
    const ProbeRun run = runProbe();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.otherLines, "swerve: cannot read the best score in " + bestFile.string() +
                                  ": its check does not match; playing from 000\n");
    ASSERT_FALSE(run.bestRows.empty()) << "no frame showed the best row";
    EXPECT_EQ(run.bestRows.front(), "000");
    EXPECT_EQ(readFile(bestFile), "swerve best 1\n5\nfnv1a df6e5b87\n");
}
#endif

} // namespace
