// The score panel on a real 320x240 RGB565 surface. Each of the ten digit
// pictures is a solid 15x30 block of its own colour, so the test can read
// back which picture was drawn in each position.
#include "render/score_panel.h"

#include "render_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ScorePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = makeRgb565(320, 240);
        backdrop = SDL_MapRGB(screen->format, 0, 0, 120);
        SDL_FillRect(screen.get(), nullptr, backdrop);
        for (int d = 0; d < DigitCount; ++d) {
            pictures.push_back(makeSolid(15, 30, static_cast<Uint8>(d * 25), static_cast<Uint8>(250 - d * 20), 60));
            digits.digit[d] = pictures.back().get();
        }
        resetGameState(state);
    }

    // The digit drawn in one 15x30 cell: '0'..'9' when all four corners show
    // that digit's picture, '.' when they all show the untouched backdrop,
    // '?' for anything else.
    char cellAt(int left, int top) const
    {
        const Uint32 corners[] = { pixelAt(screen.get(), left, top), pixelAt(screen.get(), left + 14, top),
                                   pixelAt(screen.get(), left, top + 29), pixelAt(screen.get(), left + 14, top + 29) };
        for (const Uint32 corner : corners)
            if (corner != corners[0])
                return '?';
        if (corners[0] == backdrop)
            return '.';
        for (int d = 0; d < DigitCount; ++d)
            if (corners[0] == pixelAt(pictures[d].get(), 0, 0))
                return static_cast<char>('0' + d);
        return '?';
    }

    std::string rowAt(int top) const
    {
        return { cellAt(15, top), cellAt(30, top), cellAt(45, top) };
    }

    Surface screen;
    Uint32 backdrop = 0;
    std::vector<Surface> pictures;
    DigitSet digits{};
    GameState state;
};

TEST_F(ScorePanel, ShowsBothRowsWithThreeDigits)
{
    const struct {
        int score, best;
        const char *scoreRow, *bestRow;
    } cases[] = {
        { 0, 0, "000", "000" },
        { 5, 35, "005", "035" },
        { 35, 120, "035", "120" },
        { 120, 995, "120", "995" },
        { 995, 1000, "995", "995" },   // past 995 the panel stays at 995
        { 1000, 1005, "995", "995" },
        { 1005, 5, "995", "005" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", best " << c.best);
        SDL_FillRect(screen.get(), nullptr, backdrop);
        state.score = c.score;
        state.best = c.best;
        drawScorePanel(screen.get(), state, digits);
        EXPECT_EQ(rowAt(80), c.scoreRow);
        EXPECT_EQ(rowAt(180), c.bestRow);
    }
}

TEST_F(ScorePanel, DrawsSixCellsAndNothingElse)
{
    state.score = 35;
    state.best = 120;
    drawScorePanel(screen.get(), state, digits);

    EXPECT_EQ(countPixels(screen.get(), backdrop), 320 * 240 - 6 * 15 * 30);
    for (const int top : { 80, 180 }) {
        SCOPED_TRACE(testing::Message() << "row at y=" << top);
        EXPECT_EQ(pixelAt(screen.get(), 14, top), backdrop);
        EXPECT_EQ(pixelAt(screen.get(), 60, top + 29), backdrop);
        EXPECT_EQ(pixelAt(screen.get(), 15, top - 1), backdrop);
        EXPECT_EQ(pixelAt(screen.get(), 59, top + 30), backdrop);
    }
}

TEST_F(ScorePanel, AbsentDigitPictureLeavesItsCellAlone)
{
    digits.digit[3] = nullptr;
    state.score = 35;
    state.best = 0;
    drawScorePanel(screen.get(), state, digits);

    EXPECT_EQ(rowAt(80), "0.5");
    EXPECT_EQ(rowAt(180), "000");
}

} // namespace
