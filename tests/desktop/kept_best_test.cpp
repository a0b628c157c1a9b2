// The desktop's kept best (platform/desktop/kept_best.cpp), through the two
// calls the shell makes: keptBest at start-up, gameEnded after each game.
// Every run of the game is a process of its own (forked), so that what the
// file's code remembers between calls, the best it knows and the problems
// it has told, starts afresh as in a new run; the folders are the test's own
// (fresh_state_home.cpp). Its calls on files go through file_calls.cpp, which
// logs them, fails one or ends the process at one, as a crash would.
#include "shell/platform.h"
#include "file_calls.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Files as the game writes them, their checks worked out apart from it.
const std::string best5 = "swerve best 1\n5\nfnv1a df6e5b87\n";
const std::string best10 = "swerve best 1\n10\nfnv1a 0be8d311\n";
const std::string best15 = "swerve best 1\n15\nfnv1a 69f022d0\n";
const std::string best20 = "swerve best 1\n20\nfnv1a 768019c0\n";
const std::string best30 = "swerve best 1\n30\nfnv1a 4605807b\n";
const std::string best125 = "swerve best 1\n125\nfnv1a 9ecd1b20\n";
const std::string best995 = "swerve best 1\n995\nfnv1a 604f1aa1\n";

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// What a run did: its exit status, the answer of its body (the best it
// started from, by default) and its standard error.
struct Outcome {
    int status = -1;
    std::string answer;
    std::string standardError;
};

// One run of the game's keeping with XDG_STATE_HOME at stateHome, started at
// once in a process of its own; finish() waits for it.
class GameRun {
public:
    GameRun(const fs::path &stateHome, const std::function<std::string()> &body)
    {
        char errors[] = "/tmp/swerve-run-stderr-XXXXXX";
        char answer[] = "/tmp/swerve-run-answer-XXXXXX";
        errorFd_ = mkstemp(errors);
        answerFd_ = mkstemp(answer);
        errorPath_ = errors;
        answerPath_ = answer;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(errorFd_, STDERR_FILENO);
            setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
            const std::string said = body();
            const bool written = write(answerFd_, said.data(), said.size()) == static_cast<ssize_t>(said.size());
            _exit(written ? 0 : 1);
        }
    }

    ~GameRun()
    {
        if (pid_ > 0 && !finished_)
            finish();
    }

    GameRun(const GameRun &) = delete;
    GameRun &operator=(const GameRun &) = delete;

    pid_t pid() const { return pid_; }

    Outcome finish()
    {
        Outcome outcome;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        finished_ = true;
        close(errorFd_);
        close(answerFd_);
        outcome.standardError = readFile(errorPath_);
        outcome.answer = readFile(answerPath_);
        unlink(errorPath_.c_str());
        unlink(answerPath_.c_str());
        return outcome;
    }

private:
    pid_t pid_ = -1;
    bool finished_ = false;
    int errorFd_ = -1, answerFd_ = -1;
    std::string errorPath_, answerPath_;
};

Outcome runOnce(const fs::path &stateHome, const std::function<std::string()> &body)
{
    return GameRun(stateHome, body).finish();
}

struct Game {
    int score, best;
};

// In a run: start-up, then each game's end. The answer is the best the run
// started from, and says so if a game ended the run (none should).
std::string startThenEnd(const std::vector<Game> &games)
{
    std::string answer = std::to_string(keptBest());
    for (const Game &game : games)
        if (gameEnded(game.score, game.best))
            answer += ", and a game ended the run";
    return answer;
}

std::function<std::string()> playing(const std::vector<Game> &games)
{
    return [games] { return startThenEnd(games); };
}

// A byte at a time through a pipe: a run waits for the test, or tells it it
// has got somewhere.
class Signal {
public:
    Signal()
    {
        if (pipe(fds_) != 0)
            ADD_FAILURE() << "no pipe: " << std::strerror(errno);
    }
    ~Signal()
    {
        close(fds_[0]);
        close(fds_[1]);
    }
    Signal(const Signal &) = delete;
    Signal &operator=(const Signal &) = delete;

    void give(int count = 1)
    {
        const std::string bytes(static_cast<size_t>(count), 'x');
        EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), count);
    }
    void take(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            char byte;
            EXPECT_EQ(read(fds_[0], &byte, 1), 1);
        }
    }

private:
    int fds_[2] = {-1, -1};
};

class KeptBest : public ::testing::Test {
protected:
    // A state folder for each case of a table, under the test's own.
    fs::path freshStateHome()
    {
        const fs::path folder = root / ("case-" + std::to_string(++cases_));
        fs::create_directory(folder);
        return folder;
    }

    // A state folder whose kept file holds text.
    fs::path stateHomeHolding(const std::string &text)
    {
        const fs::path home = freshStateHome();
        fs::create_directory(home / "swerve");
        writeFile(home / "swerve" / "best", text);
        return home;
    }

    const fs::path root = std::getenv("XDG_STATE_HOME");

private:
    int cases_ = 0;
};

// ---- Where the best is kept ----

TEST_F(KeptBest, IsKeptInTheStateFolderOrElseUnderHome)
{
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> setStateHome; // given the case's folder
        fs::path file;                                      // under it
    };
    const Case cases[] = {
        {"XDG_STATE_HOME set", [](const fs::path &folder) { setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1); },
         "state/swerve/best"},
        {"XDG_STATE_HOME unset", [](const fs::path &) { unsetenv("XDG_STATE_HOME"); },
         "home/.local/state/swerve/best"},
        {"XDG_STATE_HOME empty", [](const fs::path &) { setenv("XDG_STATE_HOME", "", 1); },
         "home/.local/state/swerve/best"},
        {"XDG_STATE_HOME relative", [](const fs::path &) { setenv("XDG_STATE_HOME", "relative", 1); },
         "home/.local/state/swerve/best"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = freshStateHome();
        const Outcome run = runOnce(folder, [&] {
            if (chdir(folder.c_str()) != 0)
                return std::string("no working folder");
            setenv("HOME", (folder / "home").c_str(), 1);
            c.setStateHome(folder);
            return startThenEnd({{15, 15}});
        });
        EXPECT_EQ(run.answer, "0");
        EXPECT_EQ(run.standardError, "");
        EXPECT_EQ(readFile(folder / c.file), best15);
        EXPECT_FALSE(fs::exists(folder / "relative")) << "kept under the working folder";
    }
}

TEST_F(KeptBest, FoldersItMakesAreTheUsersAlone)
{
    const fs::path above = freshStateHome();
    fs::permissions(above, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    const fs::path stateHome = above / "made" / "state";
    const Outcome run = runOnce(stateHome, playing({{15, 15}}));
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(readFile(stateHome / "swerve" / "best"), best15);
    for (const fs::path &made : {above / "made", stateHome, stateHome / "swerve"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(above).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                  fs::perms::others_exec)
        << "a folder that was there is left as it was";
}

TEST_F(KeptBest, NowhereToKeepItIsToldOnceAtTheFirstNewBest)
{
    const Outcome run = runOnce(freshStateHome(), [] {
        unsetenv("XDG_STATE_HOME");
        unsetenv("HOME");
        return startThenEnd({{0, 0}, {15, 15}, {20, 20}, {25, 25}});
    });
    EXPECT_EQ(run.answer, "0");
    EXPECT_EQ(run.standardError,
              "swerve: cannot keep the best score: neither XDG_STATE_HOME nor HOME is set to a full path\n");
}

// ---- From one run to the next ----

TEST_F(KeptBest, NextRunStartsFromTheBestKept)
{
    struct Case {
        const char *what;
        std::vector<Game> games;
        std::string file;
        const char *nextStart;
    };
    const Case cases[] = {
        {"one game", {{15, 15}}, best15, "15"},
        {"a better game later", {{5, 5}, {0, 5}, {125, 125}}, best125, "125"},
        {"beyond what the score row shows", {{1250, 1250}}, best995, "995"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path stateHome = freshStateHome();
        const Outcome first = runOnce(stateHome, playing(c.games));
        EXPECT_EQ(first.answer, "0");
        EXPECT_EQ(first.standardError, "");
        EXPECT_EQ(readFile(stateHome / "swerve" / "best"), c.file);
        const Outcome next = runOnce(stateHome, playing({}));
        EXPECT_EQ(next.answer, c.nextStart);
        EXPECT_EQ(next.standardError, "");
    }
}

TEST_F(KeptBest, FileWrittenByHandIsRead)
{
    struct Case {
        std::string file;
        const char *start;
    };
    const Case cases[] = {{"swerve best 1\n0\nfnv1a 1561e496\n", "0"}, {best30, "30"}, {best995, "995"}};
    for (const Case &c : cases) {
        const Outcome run = runOnce(stateHomeHolding(c.file), playing({}));
        EXPECT_EQ(run.answer, c.start) << c.file;
        EXPECT_EQ(run.standardError, "") << c.file;
    }
}

// Only a best that rose is written: the file is not even opened.
TEST_F(KeptBest, GameThatDoesNotRaiseTheBestWritesNothing)
{
    struct Case {
        const char *what;
        std::optional<std::string> kept;
        std::vector<Game> games;
    };
    const Case cases[] = {
        {"a first run's game of 000", std::nullopt, {{0, 0}}},
        {"games below and equal to the kept best", best20, {{15, 20}, {20, 20}, {0, 20}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path stateHome = c.kept ? stateHomeHolding(*c.kept) : freshStateHome();
        const Outcome run = runOnce(stateHome, [&] {
            keptBest();
            fileCalls::record();
            for (const Game &game : c.games)
                gameEnded(game.score, game.best);
            return joined(fileCalls::log());
        });
        EXPECT_EQ(run.answer, "") << "a game's end touched the files";
        EXPECT_EQ(run.standardError, "");
        if (c.kept)
            EXPECT_EQ(readFile(stateHome / "swerve" / "best"), *c.kept);
        else
            EXPECT_FALSE(fs::exists(stateHome / "swerve"));
    }
}

// ---- A file that is not a best the game kept ----

TEST_F(KeptBest, DamagedFileIsToldOnceAndTheBestStartsFromZero)
{
    struct Case {
        const char *what;
        std::string file;
        const char *why;
    };
    const Case cases[] = {
        {"cut short in the check", best125.substr(0, 24), "it is cut short"},
        {"cut short after the score", "swerve best 1\n125\n", "it is cut short"},
        {"cut short in the first line", "swerve be", "it is cut short"},
        {"a digit changed", "swerve best 1\n135\nfnv1a 9ecd1b20\n", "its check does not match"},
        {"the check changed", "swerve best 1\n125\nfnv1a 9ecd1b21\n", "its check does not match"},
        {"the check in capitals", "swerve best 1\n125\nfnv1a 9ECD1B20\n", "its check does not match"},
        {"a picture's signature", "\x89PNG\r\n\x1a\n", "it is not a swerve best score file"},
        {"another version", "swerve best 2\n125\nfnv1a 9ecd1b20\n", "it is not a swerve best score file"},
        {"a line more", best125 + "125\n", "it is not a swerve best score file"},
        {"empty", "", "it is empty"},
        {"1000, checked right", "swerve best 1\n1000\nfnv1a f34d9919\n", "it holds a score the game cannot make"},
        {"7, checked right", "swerve best 1\n7\nfnv1a 1f733d75\n", "it holds a score the game cannot make"},
        {"a leading zero, checked right", "swerve best 1\n0125\nfnv1a 324527c0\n",
         "it holds a score the game cannot make"},
        {"negative, checked right", "swerve best 1\n-5\nfnv1a ad4b514c\n", "it holds a score the game cannot make"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path stateHome = stateHomeHolding(c.file);
        const fs::path file = stateHome / "swerve" / "best";
        const Outcome run = runOnce(stateHome, playing({{0, 0}}));
        EXPECT_EQ(run.answer, "0");
        EXPECT_EQ(run.standardError,
                  "swerve: cannot read the best score in " + file.string() + ": " + c.why + "; playing from 000\n");
        EXPECT_EQ(readFile(file), c.file) << "a game that scored nothing wrote over it";
    }
}

// A huge file, or one that is no file, is told without being read whole.
TEST_F(KeptBest, FileTooLongOrNoFileIsToldUnreadWhole)
{
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> make;
        const char *why;
    };
    const Case cases[] = {
        {"a gigabyte",
         [](const fs::path &file) {
             writeFile(file, best125);
             fs::resize_file(file, 1ull << 30); // sparse: nothing is written
         },
         "it is too long"},
        {"a folder", [](const fs::path &file) { fs::create_directory(file); }, "it is not a regular file"},
        {"a pipe", [](const fs::path &file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         "it is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path stateHome = freshStateHome();
        const fs::path file = stateHome / "swerve" / "best";
        fs::create_directory(file.parent_path());
        c.make(file);
        const Outcome run = runOnce(stateHome, [] {
            fileCalls::record();
            const int start = keptBest();
            return std::to_string(start) + " " + std::to_string(fileCalls::bytesReadFromBest());
        });
        std::istringstream answer(run.answer);
        int start = -1;
        std::size_t bytesRead = 0;
        answer >> start >> bytesRead;
        EXPECT_EQ(start, 0);
        EXPECT_LE(bytesRead, 4096u);
        EXPECT_EQ(run.standardError,
                  "swerve: cannot read the best score in " + file.string() + ": " + c.why + "; playing from 000\n");
    }
}

TEST_F(KeptBest, DamagedFileGivesWayToTheNextBestWithNoSecondLine)
{
    struct Case {
        const char *what;
        bool damagedAtStart; // else damaged by someone between the start and the game's end
        const char *outcome;
    };
    const Case cases[] = {
        {"damaged at start-up", true, "; playing from 000"},
        {"damaged during the game", false, "; keeping the new best in its place"},
    };
    const std::string damaged = "swerve best 1\n135\nfnv1a 9ecd1b20\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path stateHome = stateHomeHolding(c.damagedAtStart ? damaged : best5);
        const fs::path file = stateHome / "swerve" / "best";
        const Outcome run = runOnce(stateHome, [&] {
            const int start = keptBest();
            if (!c.damagedAtStart)
                writeFile(file, damaged);
            gameEnded(10, 10);
            gameEnded(15, 15);
            return std::to_string(start);
        });
        EXPECT_EQ(run.answer, c.damagedAtStart ? "0" : "5");
        EXPECT_EQ(run.standardError, "swerve: cannot read the best score in " + file.string() +
                                         ": its check does not match" + c.outcome + "\n");
        EXPECT_EQ(readFile(file), best15);
    }
}

// ---- A folder it cannot write ----

TEST_F(KeptBest, FolderThatCannotBeWrittenIsToldOnceAndTheGamePlaysOn)
{
    struct Case {
        const char *what;
        std::function<fs::path(const fs::path &)> stateHomeIn; // given a fresh folder
        const char *why;
        bool rootWritesAnyway;
    };
    const Case cases[] = {
        {"the state folder is a file",
         [](const fs::path &folder) {
             writeFile(folder / "file", "");
             return folder / "file";
         },
         "Not a directory", false},
        {"the game's folder is a file",
         [](const fs::path &folder) {
             writeFile(folder / "swerve", "");
             return folder;
         },
         "Not a directory", false},
        {"the game's folder is read-only",
         [](const fs::path &folder) {
             fs::create_directory(folder / "swerve");
             writeFile(folder / "swerve" / "best", best10);
             fs::permissions(folder / "swerve", fs::perms::owner_read | fs::perms::owner_exec);
             return folder;
         },
         "Permission denied", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Root writes into a read-only folder all the same; the cases
        // before stand in for it there.
        if (c.rootWritesAnyway && geteuid() == 0)
            continue;
        const fs::path folder = freshStateHome();
        const fs::path stateHome = c.stateHomeIn(folder);
        const fs::path file = stateHome / "swerve" / "best";
        const std::string before = readFile(file);
        const Outcome run = runOnce(stateHome, playing({{15, 15}, {20, 20}, {25, 25}}));
        std::error_code noFolder; // the read-only one is made writable again, for its removal
        fs::permissions(folder / "swerve", fs::perms::owner_all, fs::perm_options::add, noFolder);
        EXPECT_EQ(run.answer, before.empty() ? "0" : "10");
        EXPECT_EQ(run.standardError, "swerve: cannot keep the best score in " + file.string() + ": " + c.why + "\n");
        EXPECT_EQ(readFile(file), before);
    }
}

// ---- Two games at once ----

// Both games start before either ends; the one that ends second re-reads
// the file before it keeps, and keeps the file's best when it is higher.
TEST_F(KeptBest, TwoGamesAtOnceKeepTheHigherBest)
{
    struct Case {
        int firstToEnd, secondToEnd;
        bool secondWrites;
    };
    for (const Case &c : {Case{20, 10, false}, Case{10, 20, true}}) {
        SCOPED_TRACE("ends with " + std::to_string(c.firstToEnd) + ", then " + std::to_string(c.secondToEnd));
        const fs::path stateHome = freshStateHome();
        Signal started, endFirst, endSecond;
        auto game = [&started](Signal &end, int score) {
            return [&started, &end, score] {
                const int start = keptBest();
                started.give();
                end.take();
                fileCalls::record();
                gameEnded(score, score);
                const std::vector<std::string> &calls = fileCalls::log();
                const bool wrote = std::find(calls.begin(), calls.end(), "mkstemp temp") != calls.end();
                return std::to_string(start) + (wrote ? ", wrote" : "");
            };
        };
        GameRun first(stateHome, game(endFirst, c.firstToEnd));
        GameRun second(stateHome, game(endSecond, c.secondToEnd));
        started.take(2); // both started from nothing kept
        endFirst.give();
        const Outcome firstRun = first.finish();
        endSecond.give();
        const Outcome secondRun = second.finish();

        EXPECT_EQ(firstRun.answer, "0, wrote");
        EXPECT_EQ(secondRun.answer, c.secondWrites ? "0, wrote" : "0");
        EXPECT_EQ(firstRun.standardError + secondRun.standardError, "");
        EXPECT_EQ(readFile(stateHome / "swerve" / "best"), best20);
    }
}

TEST_F(KeptBest, GamesEndingAllAtOnceKeepTheHighest)
{
    const int games = 16;
    const fs::path stateHome = freshStateHome();
    Signal started, end;
    std::vector<std::unique_ptr<GameRun>> runs;
    for (int i = 1; i <= games; ++i)
        runs.push_back(std::make_unique<GameRun>(stateHome, [&started, &end, i] {
            keptBest();
            started.give();
            end.take();
            gameEnded(5 * i, 5 * i);
            return std::string();
        }));
    started.take(games);
    end.give(games);
    std::string errors;
    for (const std::unique_ptr<GameRun> &run : runs)
        errors += run->finish().standardError;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(readFile(stateHome / "swerve" / "best"), "swerve best 1\n80\nfnv1a 566b1fae\n");
    EXPECT_EQ(namesIn(stateHome / "swerve"), std::set<std::string>{"best"});
}

// Whether the kernel lists a process waiting for a lock on a file (flock).
bool waitsForALock(pid_t pid)
{
    std::ifstream locks("/proc/locks");
    const std::string waiter = " " + std::to_string(pid) + " ";
    std::string line;
    while (std::getline(locks, line))
        if (line.find("-> FLOCK") != std::string::npos && line.find(waiter) != std::string::npos)
            return true;
    return false;
}

// A game that ends while another keeps its best waits for it, then reads
// what it kept: another game's higher best cannot be lost between the read
// and the rename.
TEST_F(KeptBest, KeepingWaitsForAnotherGamesKeepingAndReadsWhatItKept)
{
    if (!std::ifstream("/proc/locks"))
        GTEST_SKIP() << "no /proc/locks to see a game wait for the lock";
    const fs::path stateHome = freshStateHome();
    const fs::path folder = stateHome / "swerve";
    fs::create_directory(folder);
    // This process is the other game, in the midst of keeping its best.
    const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    GameRun game(stateHome, [] {
        const int start = keptBest();
        fileCalls::record();
        gameEnded(20, 20);
        return std::to_string(start) + ": " + joined(fileCalls::log());
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!waitsForALock(game.pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool waited = waitsForALock(game.pid());
    if (waited)
        writeFile(folder / "best", best30);
    // The game holds this descriptor too, from the fork: only an unlock
    // lets go of the lock while it runs.
    flock(held, LOCK_UN);
    close(held);
    const Outcome run = game.finish();
    ASSERT_TRUE(waited) << "the game did not wait for the lock";

    EXPECT_EQ(run.answer, "0: mkdir folder\nopen folder\nflock folder\nopen best\nread best\nread best\n"
                          "close best\nclose folder\n");
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(readFile(folder / "best"), best30);
}

// ---- Writing: beside, flushed, renamed over ----

TEST_F(KeptBest, NewBestIsWrittenBesideFlushedAndRenamedOverTheOld)
{
    const fs::path stateHome = stateHomeHolding(best10);
    const Outcome run = runOnce(stateHome, [] {
        const int start = keptBest();
        fileCalls::record();
        gameEnded(15, 15);
        return std::to_string(start) + ": " + joined(fileCalls::log());
    });
    EXPECT_EQ(run.answer, "10: "
                          "mkdir folder\n"     // there already
                          "open folder\n"
                          "flock folder\n"     // other games wait from here
                          "open best\n"        // the best on disk, read again
                          "read best\n"
                          "read best\n"
                          "close best\n"
                          "mkstemp temp\n"     // a new file beside the old
                          "write temp\n"
                          "fsync temp\n"       // on the disk before it counts
                          "close temp\n"
                          "rename temp best\n" // over the old, in one step
                          "fsync folder\n"     // the rename on the disk too
                          "close folder\n");   // and the lock let go
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(readFile(stateHome / "swerve" / "best"), best15);
    EXPECT_EQ(namesIn(stateHome / "swerve"), std::set<std::string>{"best"});
}

// A crash at any step of keeping 15 over 10 leaves one of the two, whole;
// what a crash leaves beside it does not stop the next run's keeping.
TEST_F(KeptBest, CrashAtAnyStepLeavesTheOldBestOrTheNew)
{
    struct Case {
        const char *call; // the crash comes just before it
        const std::string &left;
        const char *start;
    };
    const Case cases[] = {
        {"open folder", best10, "10"},  {"flock folder", best10, "10"}, {"open best", best10, "10"},
        {"mkstemp temp", best10, "10"}, {"write temp", best10, "10"},   {"fsync temp", best10, "10"},
        {"close temp", best10, "10"},   {"rename temp best", best10, "10"}, {"fsync folder", best15, "15"},
        {"close folder", best15, "15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("a crash before ") + c.call);
        const fs::path stateHome = stateHomeHolding(best10);
        const fs::path file = stateHome / "swerve" / "best";
        const Outcome crashed = runOnce(stateHome, [&c] {
            keptBest();
            fileCalls::record();
            fileCalls::crashAt(c.call);
            gameEnded(15, 15);
            return std::string("no crash");
        });
        EXPECT_EQ(crashed.status, fileCalls::CrashStatus) << crashed.answer;
        EXPECT_EQ(readFile(file), c.left);

        const Outcome next = runOnce(stateHome, playing({{20, 20}}));
        EXPECT_EQ(next.answer, c.start);
        EXPECT_EQ(next.standardError, "");
        EXPECT_EQ(readFile(file), best20);
    }
}

// A step that fails leaves the old best and no new file beside it, and is
// told; a folder that cannot be locked or synced still takes the new best.
TEST_F(KeptBest, FailedStepLeavesTheOldBestAndIsTold)
{
    struct Case {
        const char *call;
        int error;
        bool keptAnyway;
    };
    const Case cases[] = {
        {"mkdir folder", EACCES, false}, {"open folder", EACCES, false}, {"flock folder", ENOLCK, true},
        {"open best", EIO, false},       {"read best", EIO, false},      {"mkstemp temp", ENOSPC, false},
        {"write temp", ENOSPC, false},   {"fsync temp", EIO, false},     {"close temp", EIO, false},
        {"rename temp best", EIO, false}, {"fsync folder", EINVAL, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " fails");
        const fs::path stateHome = stateHomeHolding(best10);
        const fs::path file = stateHome / "swerve" / "best";
        const Outcome failing = runOnce(stateHome, [&c] {
            const int start = keptBest();
            fileCalls::failAt(c.call, c.error);
            gameEnded(15, 15);
            return std::to_string(start);
        });
        EXPECT_EQ(failing.answer, "10");
        EXPECT_EQ(failing.standardError, c.keptAnyway ? ""
                                                      : "swerve: cannot keep the best score in " + file.string() +
                                                            ": " + std::strerror(c.error) + "\n");
        EXPECT_EQ(readFile(file), c.keptAnyway ? best15 : best10);
        EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{"best"});
    }
}

} // namespace
