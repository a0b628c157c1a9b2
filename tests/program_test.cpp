// The built program as a process: its start-up failures, and the hand-over
// to the console's launcher when the player quits. Test builds of the game
// point the hand-over at a script that records how it was started.
#include "game_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Environment = std::map<std::string, std::string>;

// The emulator that runs a cross-built game, its words separated by '|'
// (empty on a native build).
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

// Under an emulator SIGTERM is caught from the start, so a test cannot see
// when the game's SDL takes it over.
#define SKIP_SIGNAL_TEST_UNDER_EMULATOR()                                                          \
    if (!emulatorCommand().empty())                                                                \
    GTEST_SKIP() << "the emulator catches every signal, so the game's own handling cannot be awaited"

Environment currentEnvironment()
{
    Environment environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return environment;
}

// What a headless run needs. The game leaves its pictures to the end of
// the process on purpose, so leak reports at exit are switched off.
Environment headlessEnvironment()
{
    Environment environment = currentEnvironment();
    environment["SDL_VIDEODRIVER"] = "dummy";
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["ASAN_OPTIONS"] = "detect_leaks=0:verify_asan_link_order=0";
    return environment;
}

struct Outcome {
    int status = -1; // exit status, or -1 when killed by a signal
    std::string standardError;
};

class Program {
public:
    Program(const std::string &path, const Environment &environment)
    {
        char errorTemplate[] = "/tmp/swerve-stderr-XXXXXX";
        errorFd_ = mkstemp(errorTemplate);
        errorPath_ = errorTemplate;

        // A cross-built game runs through its emulator, which must not
        // preload the game's libraries into itself.
        std::vector<std::string> arguments = emulatorCommand();
        Environment own = environment;
        if (!arguments.empty() && own.count("LD_PRELOAD")) {
            arguments.push_back("-E");
            arguments.push_back("LD_PRELOAD=" + own["LD_PRELOAD"]);
            own.erase("LD_PRELOAD");
        }
        arguments.push_back(path);

        std::vector<std::string> entries;
        for (const auto &[name, value] : own)
            entries.push_back(name + "=" + value);
        std::vector<char *> envp;
        for (std::string &entry : entries)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, errorFd_, STDERR_FILENO);
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        spawned_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Program()
    {
        if (spawned_ && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(errorFd_);
        unlink(errorPath_.c_str());
    }

    bool spawned() const { return spawned_; }

    // SDL turns SIGTERM into a quit request once it has started; before
    // that the signal would simply kill the game.
    bool waitUntilSdlHandlesTerm(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("SigCgt:", 0) == 0) {
                    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
                    if (caught & (1ull << (SIGTERM - 1)))
                        return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void terminate() { kill(pid_, SIGTERM); }

    Outcome wait(std::chrono::seconds limit)
    {
        Outcome run;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the game did not end in time";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        finished_ = true;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream error(errorPath_);
        std::stringstream text;
        text << error.rdbuf();
        run.standardError = text.str();
        return run;
    }

private:
    pid_t pid_ = 0;
    bool spawned_ = false;
    bool finished_ = false;
    int errorFd_ = -1;
    std::string errorPath_;
};

std::string readFile(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ProgramRun : public ::testing::Test {
protected:
    // Starts a game that is expected to end by itself, and waits for it.
    static Outcome runToEnd(const std::string &path, const Environment &environment)
    {
        Program game(path, environment);
        EXPECT_TRUE(game.spawned()) << path;
        return game.spawned() ? game.wait(std::chrono::seconds(20)) : Outcome();
    }

    GameFolder folder{GameFolder::WithPictures};
};

// ---- Start-up failures ----

TEST_F(ProgramRun, FailingVideoModeIsReportedWithStatusOne)
{
    // LD_PRELOAD splits its value at spaces and colons, which a checkout's
    // path may hold: preload the library through a link in the game folder.
    const std::filesystem::path library = folder.path() / "libfailing_video_mode.so";
    std::filesystem::create_symlink(SWERVE_FAILING_VIDEO_MODE_LIBRARY, library);
    Environment environment = headlessEnvironment();
    environment["LD_PRELOAD"] = library.string();
    const Outcome run = runToEnd(SWERVE_GAME, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "Couldn't set video mode: no 320x240 screen in this test\n");
}

TEST_F(ProgramRun, SdlThatCannotStartEndsWithStatusOneAndNoMessage)
{
    Environment environment = headlessEnvironment();
    environment["SDL_VIDEODRIVER"] = "no-such-driver";
    const Outcome run = runToEnd(SWERVE_GAME, environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "");
}

TEST_F(ProgramRun, DesktopWithoutDisplaySaysSo)
{
#ifdef SWERVE_CONSOLE
    GTEST_SKIP() << "the console build has no desktop display to look for";
#endif
    struct Case {
        const char *what;
        const char *display; // nullptr: not set at all
    };
    // An unreachable display makes SDL fall back to an offscreen or a
    // text-mode screen; the dumb terminal lets a text-mode one start.
    const Case cases[] = {{"no display", nullptr}, {"an unreachable display", ":97"}};
    for (const Case &c : cases) {
        Environment environment = headlessEnvironment();
        environment.erase("SDL_VIDEODRIVER");
        environment.erase("WAYLAND_DISPLAY");
        environment.erase("DISPLAY");
        if (c.display)
            environment["DISPLAY"] = c.display;
        environment["TERM"] = "dumb";
        const Outcome run = runToEnd(SWERVE_GAME, environment);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.standardError.find("swerve: no display found"), std::string::npos)
            << c.what << ": " << run.standardError;
    }
}

// ---- The hand-over ----

TEST_F(ProgramRun, QuittingHandsOverToTheLauncherInItsFolderWithNoArguments)
{
#ifdef SWERVE_CONSOLE
    GTEST_SKIP() << "the console build ignores quit requests, so nothing can end it here";
#endif
    SKIP_SIGNAL_TEST_UNDER_EMULATOR();
    const std::string record = (folder.path() / "launcher-record").string();
    std::filesystem::create_directories(SWERVE_TEST_LAUNCHER_DIR);
    Environment environment = headlessEnvironment();
    environment["SWERVE_LAUNCHER_RECORD"] = record;

    Program game(SWERVE_HANDOVER_GAME, environment);
    ASSERT_TRUE(game.spawned());
    ASSERT_TRUE(game.waitUntilSdlHandlesTerm(std::chrono::seconds(20)));
    game.terminate(); // the window manager's quit request, pressed as button 14
    const Outcome run = game.wait(std::chrono::seconds(20));

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(record), std::string("launcher ran\n") + "folder " +
                                    std::filesystem::canonical(SWERVE_TEST_LAUNCHER_DIR).string() +
                                    "\narguments 0\n");
}

TEST_F(ProgramRun, MissingLauncherEndsWithStatusZero)
{
#ifdef SWERVE_CONSOLE
    GTEST_SKIP() << "the console build ignores quit requests, so nothing can end it here";
#endif
    SKIP_SIGNAL_TEST_UNDER_EMULATOR();
    Program game(SWERVE_NO_LAUNCHER_GAME, headlessEnvironment());
    ASSERT_TRUE(game.spawned());
    ASSERT_TRUE(game.waitUntilSdlHandlesTerm(std::chrono::seconds(20)));
    game.terminate();
    const Outcome run = game.wait(std::chrono::seconds(20));
    EXPECT_EQ(run.status, 0);
}

} // namespace
