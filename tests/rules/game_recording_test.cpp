// The browser's record of a game and its playback, natively: what a replay
// hands the shell frame by frame holds the directions exactly as the
// recorded game held them at every move, ends with a quit in its last frame,
// and never plays past it; and the random helper reaches a game's draws
// again from the seed and the count before it.
#include "platform/web/game_recording.h"

#include "game/game_state.h"
#include "game/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A direction change applied in a frame (or in the pause before it).
struct Applied {
    uint32_t frame;
    int direction;
    bool pressed;
};

// Held directions after each frame, as the rules hold them.
using HeldByFrame = std::vector<std::vector<bool>>;

std::vector<bool> heldOf(const GameState &state)
{
    return std::vector<bool>(state.held.direction, state.held.direction + HeldDirectionCount);
}

HeldByFrame playRecording(GameRecording &recording, const std::vector<Applied> &applied, uint32_t frames)
{
    GameState state;
    resetGameState(state);
    startRecording(recording, 1234, 7);
    HeldByFrame held;
    size_t next = 0;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        for (; next < applied.size() && applied[next].frame == frame; ++next) {
            recordDirectionChange(recording, applied[next].direction, applied[next].pressed);
            setHeld(state, static_cast<Direction>(applied[next].direction), applied[next].pressed);
        }
        endRecordedFrame(recording);
        held.push_back(heldOf(state));
    }
    return held;
}

struct Replayed {
    HeldByFrame held;
    std::vector<uint32_t> quitFrames;
    std::vector<int> changesPerFrame;
};

Replayed playBack(const GameRecording &recording)
{
    GameState state;
    resetGameState(state);
    ReplayPosition position;
    startReplay(position);
    Replayed replayed;
    for (uint32_t frame = 0; frame < recording.frames; ++frame) {
        ButtonChange changes[MaxChangesInReplayedFrame];
        const int count = nextReplayedFrame(recording, position, changes);
        replayed.changesPerFrame.push_back(count);
        for (int i = 0; i < count; ++i) {
            if (changes[i].button == ButtonQuit && changes[i].pressed)
                replayed.quitFrames.push_back(frame);
            else
                setHeld(state, static_cast<Direction>(changes[i].button), changes[i].pressed);
        }
        replayed.held.push_back(heldOf(state));
    }
    return replayed;
}

// Each case lists its changes in the order they are applied, frame by frame.
struct RecordingCase {
    const char *name;
    std::vector<Applied> applied;
    uint32_t frames;
    int keptChanges; // what the record keeps of them
};

class RecordedGame : public testing::TestWithParam<RecordingCase> {};

TEST_P(RecordedGame, ReplaysTheHeldDirectionsOfEveryFrameAndQuitsInItsLast)
{
    const RecordingCase &game = GetParam();
    auto recording = std::make_unique<GameRecording>();
    const HeldByFrame played = playRecording(*recording, game.applied, game.frames);
    EXPECT_TRUE(recording->complete);
    EXPECT_EQ(recording->frames, game.frames);
    EXPECT_EQ(recording->changeCount, game.keptChanges);

    const Replayed replayed = playBack(*recording);
    ASSERT_EQ(replayed.held.size(), played.size());
    for (size_t frame = 0; frame < played.size(); ++frame)
        EXPECT_EQ(replayed.held[frame], played[frame]) << "frame " << frame;
    EXPECT_EQ(replayed.quitFrames, std::vector<uint32_t>{game.frames - 1});
}

INSTANTIATE_TEST_SUITE_P(
    Games, RecordedGame,
    testing::Values(
        RecordingCase{"NothingPressed", {}, 5, 0},
        RecordingCase{"PressedInTheFirstFrame", {{0, DirectionRight, true}}, 3, 1},
        RecordingCase{"ATurnOverTwoFrames",
                      {{0, DirectionRight, true}, {2, DirectionRight, false}, {3, DirectionUp, true}}, 6, 3},
        // A press and release within one frame's pause cancel out.
        RecordingCase{"PressedAndLetGoInAPause",
                      {{4, DirectionLeft, true}, {4, DirectionLeft, false}, {4, DirectionDown, true}}, 6, 1},
        // A second key on a held direction changes nothing.
        RecordingCase{"PressedTwice", {{1, DirectionUp, true}, {2, DirectionUp, true}}, 4, 1},
        RecordingCase{"ADiagonalAndBothLetGo",
                      {{1, DirectionUp, true}, {1, DirectionRight, true}, {9, DirectionUp, false},
                       {9, DirectionRight, false}},
                      10, 4},
        RecordingCase{"EveryDirectionInTheLastFrame",
                      {{7, DirectionUp, true}, {7, DirectionUpLeft, true}, {7, DirectionLeft, true},
                       {7, DirectionDownLeft, true}, {7, DirectionDown, true}, {7, DirectionDownRight, true},
                       {7, DirectionRight, true}, {7, DirectionUpRight, true}},
                      8, 8}),
    [](const testing::TestParamInfo<RecordingCase> &info) { return info.param.name; });

TEST(RecordedGame, ATurnOverTwoFramesKeepsItsOrder)
{
    auto recording = std::make_unique<GameRecording>();
    const std::vector<Applied> applied = {{0, DirectionRight, true}, {2, DirectionRight, false}, {3, DirectionUp, true}};
    playRecording(*recording, applied, 6);
    ASSERT_EQ(recording->changeCount, 3);
    EXPECT_EQ(recording->changes[0], (0u << 3) | DirectionRight);
    EXPECT_EQ(recording->changes[1], (2u << 3) | DirectionRight);
    EXPECT_EQ(recording->changes[2], (3u << 3) | DirectionUp);
}

TEST(RecordedGame, AGameWithMoreChangesThanTheRecordHoldsIsMarkedIncomplete)
{
    auto recording = std::make_unique<GameRecording>();
    startRecording(*recording, 1, 0);
    for (int i = 0; i <= MaxRecordedChanges; ++i) {
        recordDirectionChange(*recording, DirectionUp, i % 2 == 0);
        endRecordedFrame(*recording);
    }
    EXPECT_FALSE(recording->complete);
    EXPECT_EQ(recording->changeCount, MaxRecordedChanges);
}

TEST(RecordedGame, AReplayNeverHandsOutMoreThanAFrameHolds)
{
    // A record nobody could have made: nine changes in one frame.
    auto recording = std::make_unique<GameRecording>();
    startRecording(*recording, 1, 0);
    recording->frames = 2;
    recording->changeCount = 9;
    for (int i = 0; i < 9; ++i)
        recording->changes[i] = static_cast<uint32_t>(i % 8);
    ReplayPosition position;
    startReplay(position);
    ButtonChange changes[MaxChangesInReplayedFrame];
    EXPECT_EQ(nextReplayedFrame(*recording, position, changes), HeldDirectionCount);
}

// A replay starts a game from the run's seed with the draws before it made
// again: the game's draws are then those of the recorded run.
TEST(RandomDraws, SkippingTheDrawsBeforeAGameGivesItsDraws)
{
    seedRandomDraws(20261205u);
    for (int i = 0; i < 37; ++i)
        randomBelow(220);
    EXPECT_EQ(randomSeed(), 20261205u);
    ASSERT_EQ(randomDrawsSoFar(), 37u);
    std::vector<int> recorded;
    for (int i = 0; i < 7; ++i)
        recorded.push_back(randomBelow(222));

    seedRandomDraws(20261205u);
    skipRandomDraws(37);
    EXPECT_EQ(randomDrawsSoFar(), 37u);
    std::vector<int> replayed;
    for (int i = 0; i < 7; ++i)
        replayed.push_back(randomBelow(222));
    EXPECT_EQ(replayed, recorded);
}

} // namespace
