// Linked into every GoogleTest executable (swerve_discover_tests): each test
// runs with XDG_STATE_HOME at an empty folder of its own, removed after it.
// The desktop game keeps its best there, so a best one test's game keeps
// never reaches another test, a later run, or the user's ~/.local/state;
// the games a test starts as processes inherit the folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class FreshStateHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        const char *previous = getenv("XDG_STATE_HOME");
        hadPrevious_ = previous != nullptr;
        previous_ = previous ? previous : "";
        std::string pattern = (std::filesystem::temp_directory_path() / "swerve-state-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            // The test must not run on whatever folder was there before.
            perror("swerve tests: no state folder for the test");
            abort();
        }
        folder_ = pattern;
        setenv("XDG_STATE_HOME", folder_.c_str(), 1);
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (hadPrevious_)
            setenv("XDG_STATE_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool hadPrevious_ = false;
    std::string previous_;
    std::filesystem::path folder_;
};

struct Registration {
    Registration() { ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateHome); }
} registration;

} // namespace
