// Where the desktop game looks for its pictures: the folders in their order,
// the first that holds pictures winning, and the one line when none does.
// The folders and the test for pictures are handed in, so nothing is
// installed; the test for pictures runs on real throw-away folders.
#include "platform/desktop/picture_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies only the first `count` entries into strings, so that EXPECT_EQ compares the text rather
// than addresses and prints both lists on a mismatch.
std::vector<std::string> listed(const PictureFolders &folders)
{
    return std::vector<std::string>(folders.folder, folders.folder + folders.count);
}

std::vector<std::string> foldersFor(const char *executable, const char *relative, const char *installed)
{
    PictureFolders folders;
    listPictureFolders(folders, executable, relative, installed);
    return listed(folders);
}

TEST(PictureFolders, WorkingDirectoryFirstThenBesideTheExecutableThenTheInstalledFolder)
{
    struct Case {
        const char *what;
        const char *executable;
        const char *relative;
        const char *installed;
        // The whole list in order, compared exactly: a missing trailing slash or a folder listed
        // twice fails the case.
        std::vector<std::string> expected;
    };
    // Longer than PictureFolderPathSize by itself, so both folders derived from the executable
    // must drop out, as they do when its path is empty. It has to outlive the cases, which keep
    // its c_str().
    const std::string tooLong = "/" + std::string(PictureFolderPathSize, 'x') + "/bin/swerve";
    // In the first case, dropping the program's name leaves /opt/swerve/bin, ".." climbs to
    // /opt/swerve, and the rest gives /opt/swerve/share/swerve/img/. In the second, the same steps
    // from /usr/bin reach the installed folder itself, which then keeps its earlier place and is
    // not repeated at the end.
    const Case cases[] = {
        {"an install moved to /opt/swerve", "/opt/swerve/bin/swerve", "../share/swerve/img", "/usr/share/swerve/img",
         {"img/", "/opt/swerve/share/swerve/img/", "/opt/swerve/bin/img/", "/usr/share/swerve/img/"}},
        {"installed where it was built for: the data folder once", "/usr/bin/swerve", "../share/swerve/img",
         "/usr/share/swerve/img/", {"img/", "/usr/share/swerve/img/", "/usr/bin/img/"}},
        {"the build tree", "/home/me/swerve/build/swerve", "../share/swerve/img", "/usr/local/share/swerve/img",
         {"img/", "/home/me/swerve/share/swerve/img/", "/home/me/swerve/build/img/", "/usr/local/share/swerve/img/"}},
        {"climbing two folders", "/a/b/c/swerve", "../../data/img", "/x/", {"img/", "/a/data/img/", "/a/b/c/img/", "/x/"}},
        {"climbing past the root stops there", "/swerve", "../../share/img", "/x/", {"img/", "/share/img/", "/img/", "/x/"}},
        {"executable not known", "", "../share/swerve/img", "/usr/share/swerve/img", {"img/", "/usr/share/swerve/img/"}},
        {"executable path too long to use", tooLong.c_str(), "../share/swerve/img", "/usr/share/swerve/img",
         {"img/", "/usr/share/swerve/img/"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(foldersFor(c.executable, c.relative, c.installed), c.expected) << c.what;
}

// The folders that hold pictures in the current case of the search below.
std::set<std::string> foldersWithPictures;

// Gets nothing but the folder's name, so the current case reaches it through the variable above.
// The match is exact, trailing slash included.
bool holdsFakePictures(const char *folder) { return foldersWithPictures.count(folder) > 0; }

TEST(PictureFolders, FirstFolderWithPicturesIsChosen)
{
    PictureFolders folders;
    listPictureFolders(folders, "/opt/swerve/bin/swerve", "../share/swerve/img", "/usr/share/swerve/img");
    // The expected values below are positions in this list of four, so the test stops here if the
    // list has another length.
    ASSERT_EQ(folders.count, 4);
    struct Case {
        std::set<std::string> withPictures;
        // Index into the listed folders, or -1 when none holds pictures.
        int expected;
    };
    // Each case takes away the previous winner, so the answer moves down the list by one until
    // nothing is left.
    const Case cases[] = {
        {{"img/", "/opt/swerve/share/swerve/img/", "/usr/share/swerve/img/"}, 0},
        {{"/opt/swerve/share/swerve/img/", "/opt/swerve/bin/img/", "/usr/share/swerve/img/"}, 1},
        {{"/opt/swerve/bin/img/", "/usr/share/swerve/img/"}, 2},
        {{"/usr/share/swerve/img/"}, 3},
        {{}, -1},
    };
    for (const Case &c : cases) {
        // Must be set before the search; assigning the whole set leaves nothing over from the case
        // before.
        foldersWithPictures = c.withPictures;
        EXPECT_EQ(findPictureFolder(folders, holdsFakePictures), c.expected)
            << "with pictures in " << c.withPictures.size() << " folders";
    }
}

// Owns one real folder: the constructor creates it under a unique name and the destructor removes
// it with its contents, even when an expectation has failed.
class ThrowAwayFolder {
public:
    ThrowAwayFolder()
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it created.
        char pattern[] = "/tmp/swerve-pictures-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ThrowAwayFolder()
    {
        // With an error code remove_all reports failure without throwing; a filesystem error
        // thrown out of a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // folder is tested. Its content is no real image: only the name is meant to count.
    void add(const std::string &name) { std::ofstream(path_ / name) << "picture"; }
    std::string folder() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

TEST(PictureFolders, FolderHoldsPicturesWhenAnyOfTheGamesFilesIsThere)
{
    struct Case {
        const char *what;
        std::vector<std::string> files;
        bool expected;
    };
    // One known name is enough, while a .jpg or .png ending alone is not.
    const Case cases[] = {
        {"empty", {}, false},
        {"someone's own photos", {"holiday.jpg", "cat.png"}, false},
        {"only the last digit", {"9.png"}, true},
        {"only the game-over picture", {"gameover.jpg"}, true},
        {"everything", {"boles.png", "bola.png", "fons.jpg", "gameover.jpg", "0.png"}, true},
    };
    for (const Case &c : cases) {
        // A new folder for each case, so files from one cannot make the next one pass.
        ThrowAwayFolder folder;
        for (const std::string &file : c.files)
            folder.add(file);
        EXPECT_EQ(holdsGamePictures(folder.folder().c_str()), c.expected) << c.what;
    }
    EXPECT_FALSE(holdsGamePictures("/no/such/folder/"));
}

std::string reported(const std::vector<std::string> &names)
{
    PictureFolders folders;
    folders.count = 0;
    for (const std::string &name : names)
        strcpy(folders.folder[folders.count++], name.c_str());
    char *text = nullptr;
    size_t size = 0;
    // The stream allocates the buffer itself; text and size are only dependable after a flush or
    // close, hence fclose before they are read, and the caller frees the buffer.
    FILE *out = open_memstream(&text, &size);
    reportNoPictures(out, folders);
    fclose(out);
    const std::string line(text, size);
    free(text);
    return line;
}

TEST(PictureFolders, NoPicturesIsOneLineNamingEveryFolderTried)
{
    // Four names show commas with "or" before the last; two names show "or" alone. Comparing the
    // full text also pins the single newline at the end.
    EXPECT_EQ(reported({"img/", "/opt/s/share/swerve/img/", "/opt/s/bin/img/", "/usr/share/swerve/img/"}),
              "swerve: no pictures found in img/, /opt/s/share/swerve/img/, /opt/s/bin/img/ or "
              "/usr/share/swerve/img/; playing without them\n");
    EXPECT_EQ(reported({"img/", "/usr/share/swerve/img/"}),
              "swerve: no pictures found in img/ or /usr/share/swerve/img/; playing without them\n");
}

} // namespace
