/* A game as the browser keeps it: the run's seed, the draws made before the
 * game, its length in frames and the direction changes the shell applied,
 * each with the frame whose move it reaches first. The same record is
 * written while a game plays and read back when a replay plays it: plain
 * C++, nothing of SDL or the page, so that a native benchmark times it. */
#ifndef SWERVE_GAME_RECORDING_H
#define SWERVE_GAME_RECORDING_H

#include "game/game_state.h"
#include "shell/buttons.h"

#include <stdint.h>

enum {
    /* About two hours of a player who turns four times a second; a longer
     * game is played to its end, but cannot be shared. */
    MaxRecordedChanges = 65536,
    /* Frames are kept in 28 bits beside the direction: 31 days of play. */
    MaxRecordedFrames = 1 << 28,
    /* What one replayed frame hands the shell: each direction turned at
     * most once, then a quit. */
    MaxChangesInReplayedFrame = HeldDirectionCount + 1
};

/* One change: (frame << 3) | direction. Each one turns its direction over
 * (held becomes let go and back); changes that turn nothing are not kept,
 * and two that cancel out within a frame are dropped together. */
typedef uint32_t RecordedChange;

struct GameRecording {
    uint32_t seed;
    uint32_t drawsBefore;
    uint32_t frames;  /* frames read so far; a finished game's whole length */
    uint32_t held;    /* the directions held, one bit each, as recorded */
    bool complete;    /* every change is kept: a game that can be replayed */
    int changeCount;
    RecordedChange changes[MaxRecordedChanges];
};

/* Recording. A game starts with no direction held (the last one's end let
 * them all go). */
void startRecording(GameRecording &recording, uint32_t seed, uint32_t drawsBefore);
void recordDirectionChange(GameRecording &recording, int direction, bool pressed);
void endRecordedFrame(GameRecording &recording);

/* Playing back: where the replay is, and what it holds. */
struct ReplayPosition {
    int nextChange;
    uint32_t frame; /* frames played so far */
    uint32_t held;
};

void startReplay(ReplayPosition &position);

/* The changes of the replay's next frame, as button changes in the order
 * recorded, then, in its last frame, a quit press. Returns how many. */
int nextReplayedFrame(const GameRecording &replay, ReplayPosition &position,
                      ButtonChange changes[MaxChangesInReplayedFrame]);

#endif
