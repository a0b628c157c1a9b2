// The built program as a process: its start-up failures, and the hand-over
// to the console's launcher when the player quits. Test builds of the game
// point the hand-over at a script that records how it was started.
#include "game_folder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

std::string readFile(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Outcome {
    int status = -1; // exit status, or -1 when killed by a signal
    std::string standardError;
};

class Program {
public:
    // closedDescriptor: 0, 1 or 2 to start the game with that one closed;
    // standard error is then not recorded.
    Program(const std::string &path, const Environment &environment, int closedDescriptor = -1)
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
        if (closedDescriptor != STDERR_FILENO)
            posix_spawn_file_actions_adddup2(&actions, errorFd_, STDERR_FILENO);
        if (closedDescriptor >= 0)
            posix_spawn_file_actions_addclose(&actions, closedDescriptor);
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
        while (running() && std::chrono::steady_clock::now() < deadline) {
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

    // The window manager's quit request: SDL turns SIGTERM into a quit
    // event. One is enough, whenever it comes once SDL has started.
    Outcome terminateAndWait(std::chrono::seconds limit)
    {
        kill(pid_, SIGTERM);
        return wait(limit);
    }
    void forceEnd() { kill(pid_, SIGKILL); }

    // False once the game has ended; its exit status is then kept.
    bool running()
    {
        if (finished_)
            return false;
        if (waitpid(pid_, &exitStatus_, WNOHANG) == 0)
            return true;
        finished_ = true;
        return false;
    }

    // Where one of the game's descriptors leads ("" when it is closed).
    std::string descriptorTarget(int fd) const
    {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(
            "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(fd), error);
        return error ? std::string() : target.string();
    }

    // Waits until the game has written text to standard error.
    bool waitForStandardError(const std::string &text, std::chrono::seconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (readFile(errorPath_).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    Outcome wait(std::chrono::seconds limit)
    {
        Outcome run;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the game did not end in time";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.status = WIFEXITED(exitStatus_) ? WEXITSTATUS(exitStatus_) : -1;
        run.standardError = readFile(errorPath_);
        return run;
    }

private:
    pid_t pid_ = 0;
    bool spawned_ = false;
    bool finished_ = false;
    int exitStatus_ = 0;
    int errorFd_ = -1;
    std::string errorPath_;
};

class ProgramRun : public ::testing::Test {
protected:
    // Starts a game that is expected to end by itself, and waits for it.
    static Outcome runToEnd(const std::string &path, const Environment &environment)
    {
        Program game(path, environment);
        EXPECT_TRUE(game.spawned()) << path;
        return game.spawned() ? game.wait(std::chrono::seconds(20)) : Outcome();
    }

    // Lets a game that should keep running play for a while, then ends it.
    // Natively the desktop build is sent the window manager's quit request
    // once its SDL has started, and ends with status 0 (its launcher is
    // missing). The console build ignores quit requests, and an emulator
    // hides when SDL takes SIGTERM over: there the game is killed after
    // playing for a few seconds (status -1).
    static Outcome playThenEnd(Program &game)
    {
        const bool native = emulatorCommand().empty();
        if (native) {
            EXPECT_TRUE(game.waitUntilSdlHandlesTerm(std::chrono::seconds(20)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(native ? 500 : 5000));
        EXPECT_TRUE(game.running()) << "the game ended by itself";
        if (quitsOnRequest())
            return game.terminateAndWait(std::chrono::seconds(20));
        game.forceEnd();
        return game.wait(std::chrono::seconds(20));
    }

    static bool quitsOnRequest()
    {
#ifdef SWERVE_CONSOLE
        return false;
#else
        return emulatorCommand().empty();
#endif
    }

    // A game whose every game ends in its first frame. The library is
    // preloaded through a link in the game folder, since LD_PRELOAD splits
    // its value at the spaces and colons a checkout's path may hold.
    Environment gameOverAtOnce()
    {
        Environment environment = headlessEnvironment();
        environment["LD_PRELOAD"] = linkInGameFolder(SWERVE_ZERO_RANDOM_LIBRARY);
        return environment;
    }

    std::string linkInGameFolder(const std::filesystem::path &library)
    {
        const std::filesystem::path link = folder.path() / library.filename();
        if (!std::filesystem::is_symlink(link))
            std::filesystem::create_symlink(library, link);
        return link.string();
    }

    GameFolder folder{GameFolder::WithPictures};
};

// What SDL itself says when its video and joystick cannot start with this
// video driver, asked in this process.
[[maybe_unused]] std::string sdlStartErrorWithVideoDriver(const char *driver)
{
    const char *previous = getenv("SDL_VIDEODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error = "(SDL started)";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        error = SDL_GetError();
    SDL_Quit();
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    return error;
}

// Ways a picture file can be broken in a player's install.
enum class Damage { Missing, Truncated, NotAPicture };

void damagePicture(const std::string &name, Damage damage)
{
    const std::filesystem::path file = std::filesystem::path("img") / name;
    switch (damage) {
    case Damage::Missing:
        std::filesystem::remove(file);
        break;
    case Damage::Truncated:
        std::filesystem::resize_file(file, 40);
        break;
    case Damage::NotAPicture:
        std::ofstream(file) << "not a picture\n";
        break;
    }
}

// What SDL_image says about this picture in the working folder, or "" when
// it loads.
std::string pictureLoadError(const std::string &name)
{
    SDL_Surface *picture = IMG_Load(("img/" + name).c_str());
    if (picture) {
        SDL_FreeSurface(picture);
        return "";
    }
    return IMG_GetError();
}

// ---- Start-up order ----

// The "call:" lines a start-up probe wrote, with each picture named by its
// file alone (the desktop finds its folder by itself).
std::vector<std::string> startupCalls(const std::string &standardError)
{
    std::vector<std::string> calls;
    std::istringstream lines(standardError);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("call: ", 0) != 0)
            continue;
        line = line.substr(6);
        if (line.rfind("IMG_Load ", 0) == 0)
            line = "IMG_Load " + std::filesystem::path(line.substr(9)).filename().string();
        calls.push_back(line);
    }
    return calls;
}

// The clock is read once, after the last digit and before SDL starts, so a
// game's seed does not depend on how long the pictures took to load. SDL's
// dummy driver has no desktop for the window to fit, so neither build looks
// at one here (window_size_test.sh sees the desktop build do it).
TEST_F(ProgramRun, StartUpReadsTheClockBetweenTheDigitsAndSdl)
{
    std::vector<std::string> expected(100, "IMG_Load boles.png");
    for (int digit = 0; digit < 10; ++digit)
        expected.push_back("IMG_Load " + std::to_string(digit) + ".png");
    for (const char *call :
         {"time", "SDL_Init", "SDL_SetVideoMode", "IMG_Load fons.jpg", "IMG_Load bola.png", "SDL_Delay"})
        expected.push_back(call);

    const Outcome run = runToEnd(SWERVE_STARTUP_CALLS_GAME, headlessEnvironment());
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(startupCalls(run.standardError), expected);
}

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

// The console stays silent; the desktop says what failed, in SDL's words.
TEST_F(ProgramRun, SdlThatCannotStartEndsWithStatusOne)
{
    Environment environment = headlessEnvironment();
    environment["SDL_VIDEODRIVER"] = "no-such-driver";
    const Outcome run = runToEnd(SWERVE_GAME, environment);
    EXPECT_EQ(run.status, 1);
#ifdef SWERVE_CONSOLE
    EXPECT_EQ(run.standardError, "");
#else
    EXPECT_EQ(run.standardError, "swerve: SDL could not start its video and joystick support: " +
                                     sdlStartErrorWithVideoDriver("no-such-driver") + "\n");
#endif
}

TEST_F(ProgramRun, DesktopPlaysWhenSoundCannotStart)
{
#ifdef SWERVE_CONSOLE
    GTEST_SKIP() << "the console build starts sound with everything else, as it always has";
#endif
    // Drivers that exist but have no server or device here, and one that
    // does not exist at all.
    for (const char *driver : {"bogus", "pulseaudio", "dsp"}) {
        Environment environment = headlessEnvironment();
        environment["SDL_AUDIODRIVER"] = driver;
        Program game(SWERVE_GAME, environment);
        ASSERT_TRUE(game.spawned());
        const Outcome run = playThenEnd(game);
        EXPECT_EQ(run.status, quitsOnRequest() ? 0 : -1) << driver;
        EXPECT_EQ(run.standardError, "") << driver;
    }
}

// ---- Standard streams and messages ----

// A launcher may start the game with standard input, output or error
// closed; the display connection or a device opened later would take the
// free number and receive a library's error text. A damaged player picture
// makes the picture library write such text once the screen is open.
TEST_F(ProgramRun, ClosedStandardDescriptorIsOpenedOnDevNull)
{
    if (!emulatorCommand().empty())
        GTEST_SKIP() << "the emulator and its loader open their own files first, into the closed "
                        "descriptor, before the game runs";
    std::filesystem::copy_file(std::filesystem::path(SWERVE_IMG_DIR) / "bola.png", "img/bola.png",
                               std::filesystem::copy_options::overwrite_existing);
    damagePicture("bola.png", Damage::Truncated);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        Program game(SWERVE_GAME, headlessEnvironment(), fd);
        ASSERT_TRUE(game.spawned());
        // Mended first thing, long before the game has started SDL.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (game.descriptorTarget(fd) != "/dev/null" && game.running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(game.descriptorTarget(fd), "/dev/null") << "descriptor " << fd;
        const Outcome run = playThenEnd(game);
        EXPECT_EQ(run.status, quitsOnRequest() ? 0 : -1) << "descriptor " << fd;
    }
}

// Each picture that fails to load is named once with SDL_image's reason
// (the enemy picture is loaded 100 times, the game-over picture at every
// game over), and the game plays on. The console build says nothing.
TEST_F(ProgramRun, PicturesThatFailToLoadAreNamedOnceAndTheGamePlaysOn)
{
    struct Case {
        const char *picture;
        Damage damage;
    };
    // In the order the game loads them.
    const Case cases[] = {{"boles.png", Damage::Truncated},
                          {"3.png", Damage::Missing},
                          {"fons.jpg", Damage::NotAPicture},
                          {"bola.png", Damage::Truncated},
                          {"gameover.jpg", Damage::Truncated}};
    std::string expected;
    for (const Case &c : cases) {
        damagePicture(c.picture, c.damage);
        const std::string reason = pictureLoadError(c.picture);
        ASSERT_NE(reason, "") << c.picture << " still loads";
        expected += std::string("swerve: could not load the picture img/") + c.picture +
                    ", playing on without it: " + reason + "\n";
    }
#ifdef SWERVE_CONSOLE
    expected = "";
#endif

    Program game(SWERVE_GAME, gameOverAtOnce());
    ASSERT_TRUE(game.spawned());
#ifndef SWERVE_CONSOLE
    // Quitting before the game-over screen would leave its picture unread.
    EXPECT_TRUE(game.waitForStandardError("gameover.jpg", std::chrono::seconds(20)));
#endif
    const Outcome run = playThenEnd(game);
    EXPECT_EQ(run.status, quitsOnRequest() ? 0 : -1);
    EXPECT_EQ(run.standardError, expected);
}

TEST_F(ProgramRun, NothingIsSaidWhenAllIsWell)
{
    Program game(SWERVE_GAME, gameOverAtOnce());
    ASSERT_TRUE(game.spawned());
    const Outcome run = playThenEnd(game);
    EXPECT_EQ(run.status, quitsOnRequest() ? 0 : -1);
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

// A quit request that arrives during start-up is read by the first frame.
// When that frame is also a hit, the game-over screen opens, and it must
// not then wait for a choice that no one will make.
TEST_F(ProgramRun, QuitRequestReadInTheFrameOfAHitEndsTheGame)
{
#ifdef SWERVE_CONSOLE
    GTEST_SKIP() << "the console build ignores quit requests";
#endif
    SKIP_SIGNAL_TEST_UNDER_EMULATOR();
    Environment environment = gameOverAtOnce();
    environment["LD_PRELOAD"] += ":" + linkInGameFolder(SWERVE_QUIT_DURING_START_UP_LIBRARY);
    Program game(SWERVE_GAME, environment);
    ASSERT_TRUE(game.spawned());
    const Outcome run = game.wait(std::chrono::seconds(20));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
}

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
    // the window manager's quit request, pressed as button 14
    const Outcome run = game.terminateAndWait(std::chrono::seconds(20));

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
    const Outcome run = game.terminateAndWait(std::chrono::seconds(20));
    EXPECT_EQ(run.status, 0);
}

} // namespace
