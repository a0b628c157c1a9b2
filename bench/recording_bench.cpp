// What recording a game costs a frame in the browser's build, and what
// playing one back costs: the record's own work, natively, for a player who
// changes a direction eight times a second (every twelfth frame at 100
// frames a second), far more often than anyone turns.
#include "platform/web/game_recording.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

enum { FramesPerChange = 12 };

void RecordedFrame(benchmark::State &state)
{
    auto recording = std::make_unique<GameRecording>();
    startRecording(*recording, 1, 0);
    uint32_t frame = 0;
    bool pressed = true;
    for (auto _ : state) {
        if (frame % FramesPerChange == 0) {
            recordDirectionChange(*recording, static_cast<int>(frame / FramesPerChange % 8), pressed);
            pressed = !pressed;
        }
        endRecordedFrame(*recording);
        if (recording->changeCount == MaxRecordedChanges) { // a fresh game, untimed
            state.PauseTiming();
            startRecording(*recording, 1, 0);
            state.ResumeTiming();
        }
        ++frame;
        benchmark::DoNotOptimize(recording->changeCount);
    }
}
BENCHMARK(RecordedFrame);

void ReplayedFrame(benchmark::State &state)
{
    auto recording = std::make_unique<GameRecording>();
    startRecording(*recording, 1, 0);
    for (uint32_t frame = 0; recording->changeCount < MaxRecordedChanges; ++frame) {
        if (frame % FramesPerChange == 0)
            recordDirectionChange(*recording, static_cast<int>(frame / FramesPerChange % 8), frame / FramesPerChange % 16 < 8);
        endRecordedFrame(*recording);
    }
    ReplayPosition position;
    startReplay(position);
    ButtonChange changes[MaxChangesInReplayedFrame];
    for (auto _ : state) {
        benchmark::DoNotOptimize(nextReplayedFrame(*recording, position, changes));
        if (position.frame >= recording->frames)
            startReplay(position);
    }
}
BENCHMARK(ReplayedFrame);

} // namespace

BENCHMARK_MAIN();
