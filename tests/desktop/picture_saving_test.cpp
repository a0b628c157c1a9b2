// The desktop's pictures of the screen (platform/desktop/picture_saving.cpp):
// the PNG read back with libpng against the screen's pixels at the window's
// scale, its name, the folder xdg-user-dir names, the one line on standard
// error, folders it cannot write, and its calls on files logged, failed or
// crashed on (picture_file_calls.cpp, which also holds the clock still).
// Then F12 through the shell's own frames, headless: which picture each
// screen saves, and a game that takes one plays exactly as one that does not.
// Every test has a HOME and XDG_CONFIG_HOME of its own.
#include "shell/platform.h"
#include "flip_capture.h"
#include "game_scripts.h"
#include "headless_shell.h"
#include "picture_file_calls.h"
#include "scripted_random.h"
#include "window_system_events.h"

#include <gtest/gtest.h>

#include <png.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr sdl2::Key F12 = {0x40000045, 69, SDLK_F12};

// 2027-01-05 14:03:22 UTC, the clock of every test.
constexpr std::time_t TestTime = 1799157802;
const std::string FirstName = "swerve-2027-01-05-14-03-22.png";

using Rgb8 = std::array<Uint8, 3>;

// A PNG as libpng reads it back.
struct Decoded {
    bool read = false;
    bool storedAsRgb8 = false; // 8-bit RGB, no alpha, no palette
    unsigned width = 0, height = 0;
    std::vector<Uint8> rgb;

    Rgb8 at(unsigned x, unsigned y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Decoded decodePng(const fs::path &path)
{
    Decoded decoded;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return decoded;
    decoded.storedAsRgb8 = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    decoded.read = png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0;
    decoded.width = image.width;
    decoded.height = image.height;
    png_image_free(&image);
    return decoded;
}

std::string readFile(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> namesIn(const fs::path &folder)
{
    std::set<std::string> names;
    std::error_code noFolder;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, noFolder))
        names.insert(entry.path().filename().string());
    return names;
}

// What body wrote on standard error.
std::string standardErrorOf(const std::function<void()> &body)
{
    char path[] = "/tmp/swerve-picture-stderr-XXXXXX";
    const int file = mkstemp(path);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    const std::string text = readFile(path);
    unlink(path);
    return text;
}

std::string savedIn(const fs::path &picture) { return "swerve: picture saved in " + picture.string() + "\n"; }

std::string notSavedIn(const fs::path &folder, const std::string &why)
{
    return "swerve: cannot save a picture in " + folder.string() + ": " + why + "\n";
}

// Environment variables set for a test, each put back as it was after it.
class Variables {
public:
    ~Variables()
    {
        for (const auto &[name, value] : previous_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        tzset();
    }

    void set(const std::string &name, const std::optional<std::string> &value)
    {
        if (!previous_.count(name)) {
            const char *before = std::getenv(name.c_str());
            previous_[name] = before ? std::optional<std::string>(before) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> previous_;
};

// A player's home for the pictures: HOME and XDG_CONFIG_HOME at folders of
// the test's own (fresh for each case of a table), the clock at TestTime
// in UTC, and no window scale set.
class PictureHome {
public:
    PictureHome()
    {
        fresh();
        variables.set("TZ", "UTC");
        tzset();
        variables.set("SDL12COMPAT_WINDOW_SCALING", std::nullopt);
        pictureFileCalls::setClock(TestTime);
    }
    ~PictureHome() { pictureFileCalls::stop(); }

    void fresh()
    {
        base = root_ / ("case-" + std::to_string(++cases_));
        home = base / "home";
        config = base / "config";
        fs::create_directories(home);
        fs::create_directories(config);
        variables.set("HOME", home.string());
        variables.set("XDG_CONFIG_HOME", config.string());
    }

    // Where the pictures go when no pictures folder is set.
    fs::path folder() const { return home / "Pictures" / "swerve"; }

    Variables variables;
    fs::path base, home, config;

private:
    const fs::path root_ = std::getenv("XDG_STATE_HOME"); // the test's own (fresh_state_home.cpp)
    int cases_ = 0;
};

bool onSdl12Compat() { return SDL_Linked_Version()->patch >= 50; }

// ---- The picture, written for a known screen ----

// A literal colour of the screen and what it is in 8 bits a channel, in
// colours that classic SDL and SDL 2 expand alike (in the middle of the
// range they differ by one: 0x8410 is 132,130,132 to one, 131,129,131 to
// the other, which SDL_GetRGB answers for the SDL in use).
struct KnownColour {
    Uint16 pixel;
    Rgb8 rgb;
};
const KnownColour knownColours[] = {
    {0xF800, {255, 0, 0}}, {0x07E0, {0, 255, 0}}, {0x001F, {0, 0, 255}},      {0xFFFF, {255, 255, 255}},
    {0x0000, {0, 0, 0}},   {0x0821, {8, 4, 8}},   {0x7BEF, {123, 125, 123}},
};

// The game's screen under SDL's dummy video driver: 320x240 in 16 bits,
// its first row starting with the known colours and every other pixel a
// value of its own place, so that a pixel out of place shows.
class KnownScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(320, 240, 16, 0);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        ASSERT_EQ(screen->format->BytesPerPixel, 2);
        ASSERT_EQ(screen->format->Rmask, 0xF800u) << "RGB565";
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x)
                pixel(x, y) = static_cast<Uint16>(x * 203 + y * 30011 + (x * y) % 7);
        for (std::size_t i = 0; i < std::size(knownColours); ++i)
            pixel(static_cast<int>(i), 0) = knownColours[i].pixel;
    }

    void TearDown() override { SDL_Quit(); }

    Uint16 &pixel(int x, int y)
    {
        return reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(screen->pixels) + y * screen->pitch)[x];
    }

    Rgb8 sdlsRgb(int x, int y)
    {
        Rgb8 rgb;
        SDL_GetRGB(pixel(x, y), screen->format, &rgb[0], &rgb[1], &rgb[2]);
        return rgb;
    }

    // Pixels of the picture that are not the screen's pixel they enlarge.
    int misplacedPixels(const Decoded &picture, int scale)
    {
        int count = 0;
        for (unsigned y = 0; y < picture.height; ++y)
            for (unsigned x = 0; x < picture.width; ++x)
                count += picture.at(x, y) != sdlsRgb(static_cast<int>(x) / scale, static_cast<int>(y) / scale);
        return count;
    }

    std::string save()
    {
        return standardErrorOf([this] { savePicture(screen); });
    }

    PictureHome home;
    SDL_Surface *screen = nullptr;
};

class PictureSaving : public KnownScreen {};

TEST_F(PictureSaving, EachScreenPixelIsAnExactBlockAtTheWindowsScale)
{
    struct Case {
        std::optional<std::string> scaling; // SDL12COMPAT_WINDOW_SCALING
        int scale;                          // under sdl12-compat; classic SDL's window is always 1x
    };
    const Case cases[] = {
        {std::nullopt, 1}, {"1", 1}, {"3", 3}, {"2", 2},
        // Not a whole number the pixels can be enlarged by exactly.
        {"1.5", 1}, {"0", 1}, {"33", 1}, {"3x", 1}, {"-2", 1}, {"", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("SDL12COMPAT_WINDOW_SCALING " + c.scaling.value_or("unset"));
        home.fresh();
        home.variables.set("SDL12COMPAT_WINDOW_SCALING", c.scaling);
        const int scale = onSdl12Compat() ? c.scale : 1;
        const fs::path picture = home.folder() / FirstName;

        EXPECT_EQ(save(), savedIn(picture));
        const Decoded decoded = decodePng(picture);
        ASSERT_TRUE(decoded.read);
        EXPECT_TRUE(decoded.storedAsRgb8);
        ASSERT_EQ(decoded.width, 320u * scale);
        ASSERT_EQ(decoded.height, 240u * scale);
        EXPECT_EQ(misplacedPixels(decoded, scale), 0);
        for (unsigned i = 0; i < std::size(knownColours); ++i)
            for (unsigned dy = 0; dy < static_cast<unsigned>(scale); ++dy)
                for (unsigned dx = 0; dx < static_cast<unsigned>(scale); ++dx)
                    EXPECT_EQ(decoded.at(i * scale + dx, dy), knownColours[i].rgb)
                        << "colour " << i << ", block pixel " << dx << "," << dy;
    }
}

TEST_F(PictureSaving, IsNamedForItsSecondAndNumberedWhenTheNameIsTaken)
{
    const fs::path folder = home.folder();
    std::string said;
    for (int i = 0; i < 3; ++i)
        said += save();
    // Someone's own file by the next name is left alone.
    writeFile(folder / "swerve-2027-01-05-14-03-22-4.png", "not the game's");
    said += save();
    pictureFileCalls::setClock(TestTime + 1);
    said += save();

    EXPECT_EQ(said, savedIn(folder / FirstName) + savedIn(folder / "swerve-2027-01-05-14-03-22-2.png") +
                        savedIn(folder / "swerve-2027-01-05-14-03-22-3.png") +
                        savedIn(folder / "swerve-2027-01-05-14-03-22-5.png") +
                        savedIn(folder / "swerve-2027-01-05-14-03-23.png"));
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{FirstName, "swerve-2027-01-05-14-03-22-2.png",
                                                       "swerve-2027-01-05-14-03-22-3.png",
                                                       "swerve-2027-01-05-14-03-22-4.png",
                                                       "swerve-2027-01-05-14-03-22-5.png",
                                                       "swerve-2027-01-05-14-03-23.png"}));
    EXPECT_EQ(readFile(folder / "swerve-2027-01-05-14-03-22-4.png"), "not the game's");
    EXPECT_TRUE(decodePng(folder / "swerve-2027-01-05-14-03-22-5.png").read);
}

// The folder from `xdg-user-dir PICTURES`, the real one or a stand-in
// that answers as told; $HOME/Pictures when it names none.
TEST_F(PictureSaving, GoesToThePicturesFolderThatXdgUserDirNames)
{
    bool realOneFound = false;
    for (const char *folder : {"/usr/bin", "/bin", "/usr/local/bin"})
        realOneFound = realOneFound || access((std::string(folder) + "/xdg-user-dir").c_str(), X_OK) == 0;
    ASSERT_TRUE(realOneFound) << "no xdg-user-dir (Debian package xdg-user-dirs; tools/install-deps.sh test)";

    struct Case {
        const char *what;
        // The stand-in's commands, given the case's base folder; "" runs
        // the real xdg-user-dir, nullptr none at all.
        std::function<std::optional<std::string>(const fs::path &base)> answer;
        std::string userDirs; // the real one's user-dirs.dirs, "" for none
        std::function<fs::path(const PictureHome &)> expected;
    };
    const auto picturesUnderHome = [](const PictureHome &h) { return h.home / "Pictures"; };
    const auto answered = [](const char *under) {
        return [under](const PictureHome &h) { return h.base / under; };
    };
    const Case cases[] = {
        {"the real one, no folders set (it answers $HOME)", [](const fs::path &) { return std::string(); }, "",
         picturesUnderHome},
        {"the real one, a pictures folder set", [](const fs::path &) { return std::string(); },
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", [](const PictureHome &h) { return h.home / "Bilder"; }},
        {"a folder elsewhere, made with the folders above it",
         [](const fs::path &base) { return "echo '" + (base / "shots" / "of games").string() + "'"; }, "",
         answered("shots/of games")},
        {"a folder with a slash at its end",
         [](const fs::path &base) { return "echo '" + (base / "shots").string() + "/'"; }, "", answered("shots")},
        {"$HOME", [](const fs::path &) { return std::string("echo \"$HOME\""); }, "", picturesUnderHome},
        {"$HOME with a slash", [](const fs::path &) { return std::string("echo \"$HOME/\""); }, "",
         picturesUnderHome},
        {"nothing", [](const fs::path &) { return std::string("echo"); }, "", picturesUnderHome},
        {"a relative path", [](const fs::path &) { return std::string("echo shots"); }, "", picturesUnderHome},
        {"a folder, then failing",
         [](const fs::path &base) { return "echo '" + (base / "shots").string() + "'; exit 1"; }, "",
         picturesUnderHome},
        {"two lines",
         [](const fs::path &base) { return "echo '" + base.string() + "/a'; echo '" + base.string() + "/b'"; }, "",
         picturesUnderHome},
        {"no xdg-user-dir at all", [](const fs::path &) { return std::nullopt; }, "", picturesUnderHome},
    };
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        home.fresh();
        const std::optional<std::string> commands = c.answer(home.base);
        const fs::path bin = home.base / "bin";
        fs::create_directory(bin);
        if (!commands) {
            home.variables.set("PATH", bin.string()); // nothing in it
        } else if (commands->empty()) {
            home.variables.set("PATH", path);
            if (!c.userDirs.empty())
                writeFile(home.config / "user-dirs.dirs", c.userDirs);
        } else {
            // It must be asked for the pictures folder, and nothing else.
            writeFile(bin / "xdg-user-dir", "#!/bin/sh\n[ \"$#\" = 1 ] && [ \"$1\" = PICTURES ] || exit 3\n" +
                                                *commands + "\n");
            fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
            home.variables.set("PATH", bin.string() + ":" + path);
        }
        const fs::path picture = c.expected(home) / "swerve" / FirstName;
        EXPECT_EQ(save(), savedIn(picture));
        EXPECT_TRUE(decodePng(picture).read);
    }
}

TEST_F(PictureSaving, AFolderItCannotMakeOrWriteIsToldInOneLine)
{
    struct Case {
        const char *what;
        std::function<void(PictureHome &)> prepare;
        std::function<std::string(const PictureHome &)> said;
        bool rootWritesAnyway;
    };
    const auto swerveFolder = [](const char *why) {
        return [why](const PictureHome &h) { return notSavedIn(h.folder(), why); };
    };
    const auto noHome = [](const PictureHome &) {
        return std::string("swerve: cannot save a picture: HOME is not set to a full path\n");
    };
    const Case cases[] = {
        {"the pictures folder's parent is a file",
         [](PictureHome &h) {
             writeFile(h.home / "Pictures", "a file");
         },
         swerveFolder("Not a directory"), false},
        {"the game's folder is a file",
         [](PictureHome &h) {
             fs::create_directories(h.home / "Pictures");
             writeFile(h.folder(), "a file");
         },
         swerveFolder("Not a directory"), false},
        {"the game's folder is read-only",
         [](PictureHome &h) {
             fs::create_directories(h.folder());
             fs::permissions(h.folder(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         swerveFolder("Permission denied"), true},
        {"HOME unset", [](PictureHome &h) { h.variables.set("HOME", std::nullopt); }, noHome, false},
        {"HOME relative", [](PictureHome &h) { h.variables.set("HOME", "home"); }, noHome, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Root writes into a read-only folder all the same; the cases
        // before stand in for it there.
        if (c.rootWritesAnyway && geteuid() == 0)
            continue;
        home.fresh();
        c.prepare(home);
        const std::string said = save();
        std::error_code none; // the read-only folder is made writable again, for its removal
        fs::permissions(home.folder(), fs::perms::owner_all, fs::perm_options::add, none);
        EXPECT_EQ(said, c.said(home));
        EXPECT_EQ(namesIn(home.base), (std::set<std::string>{"config", "home"}));
        EXPECT_FALSE(fs::is_directory(home.folder()) && !namesIn(home.folder()).empty());
    }
}

// ---- The file: a hidden name, synced, renamed ----

// Runs of writes are one entry: how many a picture takes is libpng's.
std::vector<std::string> withWritesJoined(const std::vector<std::string> &log)
{
    std::vector<std::string> joined;
    for (const std::string &call : log)
        if (joined.empty() || call != joined.back() || call.rfind("write ", 0) != 0)
            joined.push_back(call);
    return joined;
}

int writesIn(const std::vector<std::string> &log)
{
    int count = 0;
    for (const std::string &call : log)
        count += call == "write temp";
    return count;
}

TEST_F(PictureSaving, IsWrittenUnderAHiddenNameSyncedThenRenamed)
{
    pictureFileCalls::watch(home.folder().string());
    EXPECT_EQ(save(), savedIn(home.folder() / FirstName));
    EXPECT_EQ(withWritesJoined(pictureFileCalls::log()),
              (std::vector<std::string>{"open temp", "write temp", "fsync temp", "close temp", "renameat2 temp final",
                                        "open folder", "fsync folder", "close folder"}));
    EXPECT_GT(writesIn(pictureFileCalls::log()), 3) << "too few writes to fail one in the middle";
    EXPECT_EQ(namesIn(home.folder()), std::set<std::string>{FirstName});
}

TEST_F(PictureSaving, AFailedStepLeavesNoFileAndSaysWhy)
{
    pictureFileCalls::watch(home.folder().string());
    save();
    const int writes = writesIn(pictureFileCalls::log());
    ASSERT_GT(writes, 3);

    struct Case {
        std::string call;
        int error;
        int nth;
    };
    const Case cases[] = {
        {"open temp", EACCES, 1},        {"write temp", ENOSPC, 1},          {"write temp", ENOSPC, writes / 2},
        {"write temp", EIO, writes},     {"fsync temp", EIO, 1},             {"close temp", EDQUOT, 1},
        {"renameat2 temp final", EXDEV, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call + " #" + std::to_string(c.nth) + " fails");
        home.fresh();
        pictureFileCalls::watch(home.folder().string());
        pictureFileCalls::failAt(c.call, c.error, c.nth);
        EXPECT_EQ(save(), notSavedIn(home.folder(), std::strerror(c.error)));
        EXPECT_EQ(namesIn(home.folder()), std::set<std::string>{}) << "neither the hidden file nor a picture";
    }
}

// A file system without RENAME_NOREPLACE: the name looked at is taken with
// a plain rename.
TEST_F(PictureSaving, AFileSystemWithoutNoReplaceGetsAPlainRename)
{
    fs::create_directories(home.folder());
    writeFile(home.folder() / FirstName, "taken");
    pictureFileCalls::watch(home.folder().string());
    pictureFileCalls::failAt("renameat2 temp final", EINVAL, 1);
    const fs::path picture = home.folder() / "swerve-2027-01-05-14-03-22-2.png";
    EXPECT_EQ(save(), savedIn(picture));
    const std::vector<std::string> log = withWritesJoined(pictureFileCalls::log());
    const std::vector<std::string> renames(log.begin() + 4, log.begin() + 6);
    EXPECT_EQ(renames, (std::vector<std::string>{"renameat2 temp final", "rename temp final"}));
    EXPECT_EQ(readFile(home.folder() / FirstName), "taken");
    EXPECT_TRUE(decodePng(picture).read);
}

// A crash while the picture is written leaves no picture by its name: only
// the hidden file, which no file manager shows.
TEST_F(PictureSaving, ACrashWhileWritingLeavesNoPicture)
{
    pictureFileCalls::watch(home.folder().string());
    save();
    const int writes = writesIn(pictureFileCalls::log());
    for (const std::string &step : {std::string("write temp"), std::string("fsync temp")}) {
        SCOPED_TRACE("a crash at " + step);
        home.fresh();
        const pid_t child = fork();
        if (child == 0) {
            pictureFileCalls::watch(home.folder().string());
            pictureFileCalls::crashAt(step, step == "write temp" ? writes / 2 : 1);
            savePicture(screen);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), pictureFileCalls::CrashStatus);
        const std::set<std::string> names = namesIn(home.folder());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names.begin()->front(), '.') << *names.begin();
    }
}

// ---- F12 through the shell ----

// What a frame leaves of the game, to compare two runs by.
std::string describe(const GameState &state)
{
    std::ostringstream text;
    text << "player " << state.playerX << "," << state.playerY << " target " << state.targetX << ","
         << state.targetY << " pick-ups " << state.pickUpCount << " score " << state.score << " best " << state.best
         << " pending " << state.pendingPickUp << " held";
    for (bool held : state.held.direction)
        text << " " << held;
    for (const EnemySlot &slot : state.slots)
        if (slot.active)
            text << " enemy " << slot.x << "," << slot.y << " heading " << slot.heading;
    return text.str();
}

// The desktop build's shell, headless, in a game folder of its own.
class PictureKey : public ::testing::Test {
protected:
    static void tap(sdl2::Key key)
    {
        sdl2::key(key, true);
        sdl2::key(key, false);
    }

    // Pixels of the picture that differ from the flipped frame.
    static int differences(const Decoded &picture, const FlippedFrame &frame, const SDL_PixelFormat *format)
    {
        if (picture.width != static_cast<unsigned>(frame.width()) ||
            picture.height != static_cast<unsigned>(frame.height()))
            return frame.width() * frame.height();
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                Rgb8 rgb;
                SDL_GetRGB(frame.at(x, y), const_cast<SDL_PixelFormat *>(format), &rgb[0], &rgb[1], &rgb[2]);
                count += picture.at(static_cast<unsigned>(x), static_cast<unsigned>(y)) != rgb;
            }
        return count;
    }

    std::vector<fs::path> pictures() const
    {
        std::vector<fs::path> found;
        for (const std::string &name : namesIn(home.folder()))
            found.push_back(home.folder() / name);
        return found;
    }

    PictureHome home;
};

// Which picture each screen saves: in play, the frame that read F12 once
// it is flipped (or, in the frame of a hit, the game-over picture that
// frame shows next); in a pause and on the game-over screen, what they show.
TEST_F(PictureKey, EachScreenSavesThePictureItShowsNext)
{
    struct Case {
        const char *what;
        bool hit;                  // an enemy is put on the player first
        std::function<void()> keys; // pressed before the frame runs
        std::size_t flips;         // the frame's
        int savedFlip;             // the flip the picture is, -1 for none
    };
    const Case cases[] = {
        {"play: the frame", false, [] { tap(F12); }, 1, 0},
        {"a pause: the frame with its mark", false,
         [] {
             tap(sdl2::P);  // this frame's read: a pause after its flip
             tap(F12);      // read by the pause
             tap(sdl2::P);  // resumes
         },
         2, 1},
        {"the frame of a hit: the game-over picture", true,
         [] {
             sdl2::key(F12, true);          // the hit frame's read
             sdl2::key(sdl2::Return, true); // the game-over screen's: the next game
         },
         2, 0},
        {"the game-over screen: its picture", true,
         [] {
             sdl2::key(sdl2::A, true); // the hit frame's read: nothing
             tap(F12);
             sdl2::key(sdl2::Return, true);
         },
         2, 0},
        {"F12 let go in play: nothing", false, [] { sdl2::key(F12, false); }, 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        home.fresh();
        HeadlessShell game{GameFolder::WithPictures};
        ASSERT_TRUE(game.started());
        ScriptedRandom draws;
        scriptQuietGame(draws);
        ASSERT_TRUE(runFrame(game.shell));
        if (c.hit)
            placeEnemyOnPlayer(game.shell.state);
        c.keys();
        flips::clear();
        const std::string said = standardErrorOf([&] { EXPECT_TRUE(runFrame(game.shell)); });
        ASSERT_EQ(flips::count(), c.flips);
        if (c.savedFlip < 0) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(pictures().size(), 0u);
            continue;
        }
        ASSERT_EQ(pictures().size(), 1u);
        EXPECT_EQ(said, savedIn(pictures()[0]));
        const Decoded picture = decodePng(pictures()[0]);
        ASSERT_TRUE(picture.read);
        EXPECT_EQ(differences(picture, flips::all()[c.savedFlip], game.shell.screen->format), 0);
        if (c.flips == 2) {
            EXPECT_GT(differences(picture, flips::all()[1 - c.savedFlip], game.shell.screen->format), 0)
                << "the other flip shows something else";
        }
    }
}

// Two runs of the same game: one takes pictures in play, in a pause and
// on the game-over screen; the other reads a key bound to nothing in their
// place. Every frame, state and draw must match.
TEST_F(PictureKey, AGameThatTakesPicturesPlaysExactlyAsOneThatDoesNot)
{
    struct Run {
        std::vector<FlippedFrame> frames;
        std::vector<std::string> states;
        int draws = 0;
        std::size_t pictures = 0;
    };
    auto play = [this](bool pictures) {
        Run run;
        home.fresh();
        HeadlessShell fresh{GameFolder::WithPictures};
        Shell &game = fresh.shell;
        ScriptedRandom script;
        script.add({100, 100, 200, 10, 10, 200, 0, 30, 40, 50});
        const sdl2::Key key = pictures ? F12 : sdl2::A;
        flips::clear();
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 2)
                sdl2::key(sdl2::Right, true);
            if (frame == 10)
                sdl2::key(key, true); // in play
            if (frame == 11)
                sdl2::key(key, false);
            if (frame == 15) {
                tap(sdl2::P);
                tap(key); // in the pause
                tap(sdl2::P);
            }
            if (frame == 25) {
                placeEnemyOnPlayer(game.state);
                sdl2::key(key, true); // in the frame of the hit
                tap(key);             // on the game-over screen
                sdl2::key(sdl2::Return, true);
                script.add({100, 100, 200, 10, 10, 200, 0});
            }
            standardErrorOf([&] { EXPECT_TRUE(runFrame(game)); });
            run.states.push_back(describe(game.state));
        }
        run.frames = flips::all();
        run.draws = script.drawsTaken();
        run.pictures = this->pictures().size();
        return run;
    };
    const Run taking = play(true);
    const Run straight = play(false);

    EXPECT_EQ(taking.pictures, 4u);
    EXPECT_EQ(straight.pictures, 0u);
    EXPECT_EQ(taking.draws, straight.draws);
    ASSERT_EQ(taking.frames.size(), straight.frames.size());
    ASSERT_EQ(taking.frames.size(), 40u + 1 + 1) << "a paused frame's mark and the game-over picture";
    for (std::size_t i = 0; i < taking.frames.size(); ++i) {
        SCOPED_TRACE("flip " + std::to_string(i));
        int different = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                different += taking.frames[i].at(x, y) != straight.frames[i].at(x, y);
        EXPECT_EQ(different, 0);
    }
    for (std::size_t frame = 0; frame < taking.states.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(taking.states[frame], straight.states[frame]);
    }
}

TEST_F(PictureKey, AFolderItCannotWriteLeavesTheGamePlaying)
{
    writeFile(home.home / "Pictures", "a file");
    HeadlessShell game{GameFolder::WithPictures};
    ASSERT_TRUE(game.started());
    ScriptedRandom draws;
    scriptQuietGame(draws);
    ASSERT_TRUE(runFrame(game.shell));
    sdl2::key(F12, true);
    sdl2::key(sdl2::Right, true);
    const std::string said = standardErrorOf([&] {
        for (int frame = 0; frame < 6; ++frame)
            EXPECT_TRUE(runFrame(game.shell));
    });
    EXPECT_EQ(said, notSavedIn(home.folder(), "Not a directory"));
    EXPECT_EQ(game.shell.state.playerX, 100 + 5) << "Right read in the frame after F12's, and held since";
    EXPECT_TRUE(game.shell.state.held.direction[DirectionRight]);
}

} // namespace
