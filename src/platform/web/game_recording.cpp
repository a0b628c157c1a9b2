/*
 * Keeps a game as a list of direction flips, each stamped with its frame number, and plays such a
 * list back. While recording, endRecordedFrame advances the count that stamps the changes after
 * it. Replay walks the same list with its own cursor and held bits, leaving the record unaltered.
 */
#include "platform/web/game_recording.h"

namespace {

uint32_t frameOf(RecordedChange change) { return change >> 3; }
int directionOf(RecordedChange change) { return static_cast<int>(change & 7u); }

} // namespace

void startRecording(GameRecording &recording, uint32_t seed, uint32_t drawsBefore)
{
    recording.seed = seed;
    recording.drawsBefore = drawsBefore;
    recording.frames = 0;
    recording.held = 0;
    recording.complete = true;
    recording.changeCount = 0;
}

void recordDirectionChange(GameRecording &recording, int direction, bool pressed)
{
    const uint32_t bit = 1u << direction;
    if (((recording.held & bit) != 0) == pressed)
        return; /* held as it was: a second pad or key on the same direction */
    recording.held ^= bit;
    if (!recording.complete)
        return;
    /* A frame's changes are the last ones kept: one that turns its
     * direction back within the frame (a pause's press and release) takes
     * the earlier one away. */
    for (int i = recording.changeCount - 1; i >= 0 && frameOf(recording.changes[i]) == recording.frames; --i) {
        if (directionOf(recording.changes[i]) == direction) {
            // Closing the gap keeps the list in frame order, which the backward scan and the
            // replay's cursor rely on.
            for (int j = i + 1; j < recording.changeCount; ++j)
                recording.changes[j - 1] = recording.changes[j];
            --recording.changeCount;
            return;
        }
    }
    // A frame number of 1 << 28 would lose its top bit in the shift below.
    if (recording.changeCount == MaxRecordedChanges || recording.frames >= MaxRecordedFrames) {
        recording.complete = false;
        return;
    }
    // Direction 5 in frame 100 is stored as 100 * 8 + 5 = 805.
    recording.changes[recording.changeCount++] = (recording.frames << 3) | static_cast<uint32_t>(direction);
}

void endRecordedFrame(GameRecording &recording)
{
    if (recording.frames < MaxRecordedFrames)
        ++recording.frames;
    else
        recording.complete = false;
}

void startReplay(ReplayPosition &position)
{
    position.nextChange = 0;
    position.frame = 0;
    position.held = 0;
}

int nextReplayedFrame(const GameRecording &replay, ReplayPosition &position,
                      ButtonChange changes[MaxChangesInReplayedFrame])
{
    int count = 0;
    // Stopping at HeldDirectionCount leaves the array's last slot free for the quit.
    while (position.nextChange < replay.changeCount && count < HeldDirectionCount &&
           frameOf(replay.changes[position.nextChange]) == position.frame) {
        const int direction = directionOf(replay.changes[position.nextChange++]);
        // Press or release is not stored: a direction's first flip sets its bit, a press, and its
        // second clears it.
        position.held ^= 1u << direction;
        changes[count].button = direction;
        changes[count++].pressed = (position.held & (1u << direction)) != 0;
    }
    ++position.frame;
    // Tested after the increment, so a replay of 3 frames quits in its third call.
    if (position.frame >= replay.frames) {
        changes[count].button = ButtonQuit;
        changes[count++].pressed = true;
    }
    return count;
}
