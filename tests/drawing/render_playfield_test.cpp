// The playfield drawing on a real 320x240 RGB565 surface. The screen starts
// out dark blue, standing in for the background picture, so any pixel the
// drawing leaves alone is easy to tell from white, grey and the sprites.
#include "render/playfield.h"

#include "render_test_support.h"

#include <gtest/gtest.h>

namespace {

// Used for screen positions, in pixels from the screen's top-left corner. Positions in the game
// state count from the playfield's corner instead, so a test adds (85,5) to get from one to the
// other.
struct Point {
    int x, y;
};

// GoogleTest builds a new fixture for each test, so slots, pictures and pixels set by one test
// never reach the next. Loops inside a test get no such reset and must repaint for themselves.
class Playfield : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = makeRgb565(ScreenWidth, ScreenHeight);
        // Colours are mapped through the screen's own format, so the screen has to exist before
        // this line.
        backdrop = rgb(0, 0, 120);
        white = rgb(255, 255, 255);
        grey = rgb(140, 140, 140);
        SDL_FillRect(screen.get(), nullptr, backdrop);
        // Tests switch on just the slots they need and rely on this call to leave the others
        // inactive.
        resetGameState(state);
    }

    Uint32 rgb(Uint8 r, Uint8 g, Uint8 b) const { return SDL_MapRGB(screen->format, r, g, b); }
    Uint32 at(int x, int y) const { return pixelAt(screen.get(), x, y); }
    // Samples one pixel and returns its raw value, so it suits pictures of a single colour stored
    // in the screen's pixel format.
    Uint32 colourOf(const Surface &picture) const { return pixelAt(picture.get(), 0, 0); }

    // The asset table keeps a bare pointer: the caller's surface must outlive the drawing. A null
    // picture is allowed and still makes the slot active.
    void placeEnemy(int slot, int x, int y, SDL_Surface *picture)
    {
        state.slots[slot].x = static_cast<uint16_t>(x);
        state.slots[slot].y = static_cast<uint16_t>(y);
        state.slots[slot].active = true;
        assets.enemy[slot] = picture;
    }

    // A size x size box of `colour` with its top-left corner at `first` on
    // the screen: all four corners are that colour, and the pixels just
    // outside each side are not.
    void expectBox(Uint32 colour, Point first, int size) const
    {
        // The last pixel is inclusive: a box of 10 starting at (115,45) ends at (124,54).
        const Point last = { first.x + size - 1, first.y + size - 1 };
        EXPECT_EQ(at(first.x, first.y), colour);
        EXPECT_EQ(at(last.x, first.y), colour);
        EXPECT_EQ(at(first.x, last.y), colour);
        EXPECT_EQ(at(last.x, last.y), colour);
        // These probes read one pixel beyond the box, so it must not touch the screen's edge. The
        // interior is not looked at; tests that care count pixels as well.
        EXPECT_NE(at(first.x - 1, first.y), colour);
        EXPECT_NE(at(first.x, first.y - 1), colour);
        EXPECT_NE(at(last.x + 1, last.y), colour);
        EXPECT_NE(at(last.x, last.y + 1), colour);
    }

    Surface screen;
    Uint32 backdrop = 0, white = 0, grey = 0;
    GameState state;
    // The braces null the picture pointers, which the absent-picture test needs for the player.
    AssetSet assets{};
};

TEST_F(Playfield, ClearPaintsExactlyThePlayfieldWhite)
{
    clearPlayfield(screen.get());

    EXPECT_EQ(at(85, 5), white);
    // The far corner is 85 + 230 - 1 = 314 across and 5 + 230 - 1 = 234 down.
    EXPECT_EQ(at(314, 234), white);
    EXPECT_EQ(at(84, 5), backdrop);
    EXPECT_EQ(at(85, 4), backdrop);
    EXPECT_EQ(at(315, 234), backdrop);
    EXPECT_EQ(at(314, 235), backdrop);
    // The corners alone would miss a hole in the middle or stray white elsewhere; the total of
    // 52900 catches both.
    EXPECT_EQ(countPixels(screen.get(), white), 230 * 230);
}

TEST_F(Playfield, TargetIsAGreySquareAtItsPlace)
{
    state.targetX = 30;
    state.targetY = 40;
    clearPlayfield(screen.get());
    drawTarget(screen.get(), state);

    // Target (30,40) plus the playfield's corner (85,5) gives (115,45).
    expectBox(grey, { 115, 45 }, 10);
    EXPECT_EQ(countPixels(screen.get(), grey), 10 * 10);
}

TEST_F(Playfield, PlayerSpriteSitsInItsBox)
{
    const Surface ball = makeSolid(10, 10, 200, 0, 0);
    assets.player = ball.get();
    const struct {
        int16_t x, y;
        Point screenCorner;
    } cases[] = {
        { 0, 0, { 85, 5 } },
        { 220, 220, { 305, 225 } }, // ends on the playfield's last pixel, (314,234)
        { 37, 150, { 122, 155 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.x << "," << c.y);
        // Clearing repaints the playfield only, so a sprite that spilled outside it would linger
        // into the next case without this fill.
        SDL_FillRect(screen.get(), nullptr, backdrop);
        clearPlayfield(screen.get());
        state.playerX = c.x;
        state.playerY = c.y;
        drawPlayer(screen.get(), state, assets);
        expectBox(colourOf(ball), c.screenCorner, 10);
    }
}

TEST_F(Playfield, EnemyAtTheFarEdgeEndsOnThePlayfieldsSide)
{
    // Enemies are 8 pixels wide against the player's 10, so their furthest position is 230 - 8 =
    // 222, not 220.
    const Surface ball = makeSolid(8, 8, 0, 160, 0);
    const struct {
        int x, y;
        Point screenCorner;
    } cases[] = {
        { 222, 100, { 307, 105 } }, // right side: last column 314
        { 100, 222, { 185, 227 } }, // bottom: last row 234
        { 0, 0, { 85, 5 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.x << "," << c.y);
        SDL_FillRect(screen.get(), nullptr, backdrop);
        clearPlayfield(screen.get());
        placeEnemy(0, c.x, c.y, ball.get());
        drawEnemies(screen.get(), state, assets);
        expectBox(colourOf(ball), c.screenCorner, 8);
    }
}

TEST_F(Playfield, LaterDrawingCoversEarlier)
{
    // Target, slot 0, slot 1 and the player overlap like stairs, each three
    // pixels further down and right, drawn in the shell's order.
    const Surface first = makeSolid(8, 8, 200, 0, 0);
    const Surface second = makeSolid(8, 8, 0, 160, 0);
    const Surface ball = makeSolid(10, 10, 0, 0, 255);
    state.targetX = 50;
    state.targetY = 50;
    placeEnemy(0, 53, 53, first.get());
    placeEnemy(1, 56, 56, second.get());
    state.playerX = 59;
    state.playerY = 59;
    assets.player = ball.get();

    clearPlayfield(screen.get());
    drawTarget(screen.get(), state);
    drawEnemies(screen.get(), state, assets);
    drawPlayer(screen.get(), state, assets);

    // Each probe is the top-left pixel of one shape, which the next shape, three pixels on, leaves
    // uncovered. The last probe, (144,64), lies inside all four: the target spans columns 135 to
    // 144 and rows 55 to 64.
    EXPECT_EQ(at(135, 55), grey);
    EXPECT_EQ(at(138, 58), colourOf(first));  // slot 0 over the target
    EXPECT_EQ(at(141, 61), colourOf(second)); // slot 1 over slot 0 and the target
    EXPECT_EQ(at(144, 64), colourOf(ball));   // the player over all of them
}

TEST_F(Playfield, EnemyWalkStopsAtTheFirstInactiveSlot)
{
    const Surface first = makeSolid(8, 8, 200, 0, 0);
    const Surface stray = makeSolid(8, 8, 0, 160, 0);
    placeEnemy(0, 10, 10, first.get());
    placeEnemy(2, 40, 40, stray.get()); // beyond the inactive slot 1
    clearPlayfield(screen.get());
    drawEnemies(screen.get(), state, assets);

    EXPECT_EQ(at(95, 15), colourOf(first));
    // Slot 2 is active and has a picture, yet stays undrawn: active slots must be packed from slot
    // 0 without gaps.
    EXPECT_EQ(countPixels(screen.get(), colourOf(stray)), 0);
}

TEST_F(Playfield, AFullTableDrawsEverySlotWithItsOwnPicture)
{
    const Surface common = makeSolid(8, 8, 200, 0, 0);
    const Surface last = makeSolid(8, 8, 0, 160, 0);
    // With no inactive slot to end the walk, it has to stop at the table's end. Steps of 20 keep
    // the 8-pixel sprites apart, so the pixel count is exact; slot 99 lands at (180,180).
    for (int slot = 0; slot < EnemySlotCount; ++slot)
        placeEnemy(slot, slot % 10 * 20, slot / 10 * 20, common.get());
    assets.enemy[99] = last.get();
    clearPlayfield(screen.get());
    drawEnemies(screen.get(), state, assets);

    EXPECT_EQ(countPixels(screen.get(), colourOf(common)), 99 * 8 * 8);
    expectBox(colourOf(last), { 85 + 180, 5 + 180 }, 8);
}

TEST_F(Playfield, AbsentPictureDrawsNothingWhileTheRestDraws)
{
    const Surface present = makeSolid(8, 8, 0, 160, 0);
    // An active slot without a picture is skipped, unlike an inactive one, which would end the
    // walk before slot 1.
    placeEnemy(0, 10, 10, nullptr);
    placeEnemy(1, 40, 40, present.get());
    state.playerX = 70;
    state.playerY = 70;
    state.targetX = 100;
    state.targetY = 100;

    clearPlayfield(screen.get());
    drawTarget(screen.get(), state);
    drawEnemies(screen.get(), state, assets);
    drawPlayer(screen.get(), state, assets); // assets.player is null
    drawWholeScreen(screen.get(), nullptr);

    EXPECT_EQ(countPixels(screen.get(), colourOf(present)), 8 * 8);
    EXPECT_EQ(countPixels(screen.get(), grey), 10 * 10);
    EXPECT_EQ(countPixels(screen.get(), white), 230 * 230 - 8 * 8 - 10 * 10);
    // The 23900 pixels around the playfield keep the backdrop, which shows that the null
    // full-screen picture painted nothing.
    EXPECT_EQ(countPixels(screen.get(), backdrop), 320 * 240 - 230 * 230);
}

TEST_F(Playfield, FullScreenPictureCoversTheWholeScreen)
{
    const Surface picture = makeSolid(320, 240, 250, 200, 0);
    clearPlayfield(screen.get());
    drawWholeScreen(screen.get(), picture.get());

    EXPECT_EQ(at(0, 0), colourOf(picture));
    EXPECT_EQ(at(319, 239), colourOf(picture));
    EXPECT_EQ(countPixels(screen.get(), colourOf(picture)), 320 * 240);
}

TEST_F(Playfield, AlphaSpriteIsBlendedOverThePlayfield)
{
    const Surface glass = makeTranslucent(10, 10, 0, 0, 255, 128);
    assets.player = glass.get();
    state.playerX = 20;
    state.playerY = 20;
    clearPlayfield(screen.get());
    drawPlayer(screen.get(), state, assets);

    // Player (20,20) puts the sprite's corner at (105,25).
    const Uint32 blended = at(105, 25);
    EXPECT_NE(blended, white);
    EXPECT_NE(blended, rgb(0, 0, 255));
    Uint8 r, g, b;
    SDL_GetRGB(blended, screen->format, &r, &g, &b);
    // Alpha 128 of 255 over white leaves red and green near 127 and blue near 255. The wide bounds
    // allow for blend rounding and RGB565's few bits per channel.
    EXPECT_GT(r, 90);
    EXPECT_LT(r, 165);
    EXPECT_GT(g, 90);
    EXPECT_LT(g, 165);
    EXPECT_GT(b, 240);
    EXPECT_EQ(at(104, 25), white);
}

} // namespace
