// What each screen does with each button change: the one function that
// applies them (shell/input.h), for play, a pause and the game-over screen,
// on the real shell, headless. The frame loop's own tests read the same
// changes from events (shell_loop_test.cpp, pause_test.cpp,
// desktop_input_test.cpp).
#include "shell/input.h"
#include "flip_capture.h"
#include "headless_shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ButtonChanges : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(headless.started()); }

    Uint32 pixelInTheMiddle()
    {
        SDL_LockSurface(shell.screen);
        const Uint8 *row = static_cast<const Uint8 *>(shell.screen->pixels) + 120 * shell.screen->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + 160 * shell.screen->format->BytesPerPixel, shell.screen->format->BytesPerPixel);
        SDL_UnlockSurface(shell.screen);
        return pixel;
    }

    HeadlessShell headless{GameFolder::WithPictures};
    Shell &shell = headless.shell;
};

const char *screenName(Screen screen)
{
    return screen == PlayScreen ? "play" : screen == PauseScreen ? "pause" : "game over";
}

TEST_F(ButtonChanges, EachScreenDoesItsOwnWithEachChange)
{
    enum Held { Untouched, Pressed };
    struct Case {
        Screen screen;
        ButtonChange change;
        bool endsTheWait, quits, asksForAPause, drawsTheBackground;
        Held direction; // for a direction: whether it is applied
        int flips;      // the same picture shown again, in a new window
    };
    const Case cases[] = {
        // Play: directions held; quit and pause asked for by a press; full
        // screen switched, shown by the frame's own flip.
        {PlayScreen, {DirectionRight, true}, false, false, false, false, Pressed, 0},
        {PlayScreen, {DirectionRight, false}, false, false, false, false, Pressed, 0},
        {PlayScreen, {ButtonQuit, true}, false, true, false, false, Untouched, 0},
        {PlayScreen, {ButtonQuit, false}, false, false, false, false, Untouched, 0},
        {PlayScreen, {ButtonPause, true}, false, false, true, false, Untouched, 0},
        {PlayScreen, {ButtonPause, false}, false, false, false, false, Untouched, 0},
        {PlayScreen, {ButtonPadStart, true}, false, false, true, false, Untouched, 0},
        {PlayScreen, {ButtonNextGame, true}, false, false, false, false, Untouched, 0},
        {PlayScreen, {ButtonNextGame, false}, false, false, false, false, Untouched, 0},
        {PlayScreen, {ButtonFullScreen, true}, false, false, false, false, Untouched, 0},
        // A pause: directions held; a pause press resumes, a quit press
        // ends it and the program; full screen shown again at once.
        {PauseScreen, {DirectionRight, true}, false, false, false, false, Pressed, 0},
        {PauseScreen, {DirectionRight, false}, false, false, false, false, Pressed, 0},
        {PauseScreen, {ButtonQuit, true}, true, true, false, false, Untouched, 0},
        {PauseScreen, {ButtonQuit, false}, false, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonPause, true}, true, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonPause, false}, false, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonPadStart, true}, true, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonPadStart, false}, false, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonNextGame, true}, false, false, false, false, Untouched, 0},
        {PauseScreen, {ButtonFullScreen, true}, false, false, false, false, Untouched, 1},
        // The game-over screen: the next game (B either way, Start pressed)
        // or quit either way ends it; directions and pause are consumed.
        {GameOverScreen, {DirectionRight, true}, false, false, false, false, Untouched, 0},
        {GameOverScreen, {DirectionRight, false}, false, false, false, false, Untouched, 0},
        {GameOverScreen, {ButtonQuit, true}, true, true, false, false, Untouched, 0},
        {GameOverScreen, {ButtonQuit, false}, true, true, false, false, Untouched, 0},
        {GameOverScreen, {ButtonNextGame, true}, true, false, false, true, Untouched, 0},
        {GameOverScreen, {ButtonNextGame, false}, true, false, false, true, Untouched, 0},
        {GameOverScreen, {ButtonPadStart, true}, true, false, false, true, Untouched, 0},
        {GameOverScreen, {ButtonPadStart, false}, false, false, false, false, Untouched, 0},
        {GameOverScreen, {ButtonPause, true}, false, false, false, false, Untouched, 0},
        {GameOverScreen, {ButtonFullScreen, true}, false, false, false, false, Untouched, 1},
    };
    const Uint32 black = SDL_MapRGB(shell.screen->format, 0, 0, 0);
    const Uint32 background =
        SDL_MapRGB(shell.screen->format, colours::background.r, colours::background.g, colours::background.b);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(screenName(c.screen)) + ", button " + std::to_string(c.change.button) +
                     (c.change.pressed ? " pressed" : " released"));
        shell.quitRequested = shell.pauseRequested = false;
        // A direction's press finds it let go, its release finds it held.
        const bool heldBefore = !c.change.pressed;
        setHeld(shell.state, DirectionRight, heldBefore);
        SDL_FillRect(shell.screen, nullptr, black);
        flips::clear();

        EXPECT_EQ(applyButtonChanges(shell, c.screen, &c.change, 1), c.endsTheWait);
        EXPECT_EQ(shell.quitRequested, c.quits);
        EXPECT_EQ(shell.pauseRequested, c.asksForAPause);
        EXPECT_EQ(pixelInTheMiddle(), c.drawsTheBackground ? background : black);
        EXPECT_EQ(shell.state.held.direction[DirectionRight], c.direction == Pressed ? c.change.pressed : heldBefore);
        EXPECT_EQ(flips::count(), static_cast<std::size_t>(c.flips));
    }
}

// All of a read's changes apply in order, up to one that ends the wait:
// the rest of that read is dropped.
TEST_F(ButtonChanges, ChangesAfterTheOneThatEndsTheWaitAreNotApplied)
{
    struct Case {
        Screen screen;
        bool rightHeldAfter;
    };
    const ButtonChange changes[] = {{DirectionLeft, true}, {ButtonPause, true}, {DirectionRight, true}};
    for (const Case c : {Case{PlayScreen, true}, Case{PauseScreen, false}}) {
        SCOPED_TRACE(screenName(c.screen));
        resetGameState(shell.state);
        shell.pauseRequested = false;
        EXPECT_EQ(applyButtonChanges(shell, c.screen, changes, 3), c.screen == PauseScreen);
        EXPECT_TRUE(shell.state.held.direction[DirectionLeft]) << "applied before the pause button";
        EXPECT_EQ(shell.state.held.direction[DirectionRight], c.rightHeldAfter);
    }
}

} // namespace
