// What a frame costs on this machine: one frame's work at 1, 25, 50 and 100
// enemies, the same SDL work done directly, the two measured in pairs for
// the game's own overhead, the flip, and start-up. After the usual report
// it prints a summary table.
#include "shell/assets.h"
#include "frame_scene.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const int CrowdSizes[] = {1, 25, 50, 100};

double threadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The scene is made anew for each run: the start-up benchmark stops SDL,
// and the runs may come in any order.
std::unique_ptr<FrameScene> startScene(benchmark::State &state)
{
    try {
        return std::make_unique<FrameScene>();
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void Frame(benchmark::State &state)
{
    std::unique_ptr<FrameScene> scene = startScene(state);
    if (!scene)
        return;
    scene->populate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!scene->playFrame()) {
            state.SkipWithError("the crowd reached the player or the target");
            break;
        }
    }
    benchmark::DoNotOptimize(scene->screen()->pixels);
}

void BareSdl(benchmark::State &state)
{
    std::unique_ptr<FrameScene> scene = startScene(state);
    if (!scene)
        return;
    scene->populate(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene->playBareFrame();
    benchmark::DoNotOptimize(scene->screen()->pixels);
}

// The game's overhead, measured in pairs: a block of game frames and a
// block of bare frames back to back, timed on this thread's CPU clock, the
// order swapped every pair. Separate benchmarks on a shared machine drift
// apart by more than the overhead itself; two blocks a few milliseconds
// apart see the same machine. Reports the median of the pairs' ratios and
// the median block time per frame of each side.
void Overhead(benchmark::State &state)
{
    std::unique_ptr<FrameScene> scene = startScene(state);
    if (!scene)
        return;
    scene->populate(static_cast<int>(state.range(0)));
    const int blockFrames = 64;
    std::vector<double> game, bare, ratios;
    bool gameFirst = true;
    bool steady = true;
    for (auto _ : state) {
        double gameTime = 0, bareTime = 0;
        for (int side = 0; side < 2; ++side) {
            const bool playGame = (side == 0) == gameFirst;
            const double start = threadSeconds();
            for (int i = 0; i < blockFrames; ++i) {
                if (playGame)
                    steady = scene->playFrame() && steady;
                else
                    scene->playBareFrame();
            }
            (playGame ? gameTime : bareTime) = threadSeconds() - start;
        }
        if (!steady) {
            state.SkipWithError("the crowd reached the player or the target");
            break;
        }
        gameFirst = !gameFirst;
        game.push_back(gameTime / blockFrames);
        bare.push_back(bareTime / blockFrames);
        ratios.push_back(gameTime / bareTime);
    }
    state.counters["frame_us"] = median(game) * 1e6;
    state.counters["bare_us"] = median(bare) * 1e6;
    state.counters["ratio"] = median(ratios);
}

void Flip(benchmark::State &state)
{
    std::unique_ptr<FrameScene> scene = startScene(state);
    if (!scene)
        return;
    scene->populate(EnemySlotCount);
    scene->playFrame();
    for (auto _ : state)
        SDL_Flip(scene->screen());
}

// From nothing to the first frame: the 100 enemy loads, the digits, SDL,
// the screen, the background and the player, drawn background included.
void StartUp(benchmark::State &state)
{
    enterGameFolder();
    for (auto _ : state) {
        Shell shell;
        if (startShell(shell, [] { return 1u; }) != 0) {
            state.SkipWithError("the shell did not start");
            SDL_Quit();
            break;
        }
        state.PauseTiming();
        closeShell(shell);
        state.ResumeTiming();
    }
}

// The picture loading within start-up, SDL not started.
void LoadPictures(benchmark::State &state)
{
    enterGameFolder();
    for (auto _ : state) {
        AssetSet assets;
        loadSpritesAndDigits(assets);
        loadBackgroundAndPlayer(assets);
        state.PauseTiming();
        if (!assets.enemy[EnemySlotCount - 1] || !assets.player) {
            state.SkipWithError("the pictures did not load");
            break;
        }
        for (SDL_Surface *picture : assets.enemy)
            SDL_FreeSurface(picture);
        for (SDL_Surface *picture : assets.digits.digit)
            SDL_FreeSurface(picture);
        SDL_FreeSurface(assets.background);
        SDL_FreeSurface(assets.player);
        state.ResumeTiming();
    }
}

void crowdSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("enemies");
    for (int size : CrowdSizes)
        bench->Arg(size);
}

BENCHMARK(Frame)->Apply(crowdSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSdl)->Apply(crowdSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Overhead)->Apply(crowdSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(Flip)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPictures)->Unit(benchmark::kMillisecond);

// The usual console report, plus the summary table at the end. With
// repetitions the table takes each benchmark's median, otherwise the median
// of its runs. Times are the benchmark thread's CPU time: the work itself,
// which is what the console pays for, without the waits that other load on
// a shared machine adds to the wall-clock time in the report above.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            Figures figures;
            figures[TimeKey] = run.GetAdjustedCPUTime() * microsecondsPer(run.time_unit);
            for (const auto &counter : run.counters)
                figures[counter.first] = counter.second.value;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians_[name] = figures;
            } else {
                runs_[name].push_back(figures);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| enemies | frame's work (µs) | bare SDL work (µs) | ratio, paired |\n");
        std::printf("|---:|---:|---:|---:|\n");
        double first = 0, last = 0;
        int firstSize = 0, lastSize = 0;
        for (int size : CrowdSizes) {
            const std::string arg = "/enemies:" + std::to_string(size);
            double frame = 0, bare = 0, ratio = 0;
            const bool haveFrame = find("Frame" + arg, TimeKey, frame);
            const bool haveBare = find("BareSdl" + arg, TimeKey, bare);
            const bool haveRatio = find("Overhead" + arg, "ratio", ratio);
            if (!haveFrame && !haveBare && !haveRatio)
                continue;
            std::printf("| %d | %s | %s | %s |\n", size, shown(haveFrame, frame, 2).c_str(),
                        shown(haveBare, bare, 2).c_str(), shown(haveRatio, ratio, 3).c_str());
            if (!haveFrame)
                continue;
            if (firstSize == 0) {
                firstSize = size;
                first = frame;
            }
            lastSize = size;
            last = frame;
        }
        if (lastSize > firstSize)
            std::printf("\nEach enemy adds %.3f µs to the frame's work.\n", (last - first) / (lastSize - firstSize));
        double value = 0;
        if (find("Flip", TimeKey, value))
            std::printf("Flip: %.2f µs\n", value);
        if (find("StartUp", TimeKey, value))
            std::printf("Start-up to the first frame: %.2f ms\n", value / 1000);
        if (find("LoadPictures", TimeKey, value))
            std::printf("  of which loading the pictures: %.2f ms\n", value / 1000);
    }

private:
    typedef std::map<std::string, double> Figures;
    static constexpr const char *TimeKey = "cpu time, µs";

    static double microsecondsPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-3;
        case benchmark::kMicrosecond:
            return 1;
        case benchmark::kMillisecond:
            return 1e3;
        case benchmark::kSecond:
            return 1e6;
        }
        return 1;
    }

    static std::string shown(bool have, double value, int decimals)
    {
        if (!have)
            return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }

    bool find(const std::string &name, const std::string &key, double &value) const
    {
        auto aggregate = medians_.find(name);
        if (aggregate != medians_.end()) {
            auto figure = aggregate->second.find(key);
            if (figure == aggregate->second.end())
                return false;
            value = figure->second;
            return true;
        }
        auto found = runs_.find(name);
        if (found == runs_.end())
            return false;
        std::vector<double> values;
        for (const Figures &figures : found->second) {
            auto figure = figures.find(key);
            if (figure != figures.end())
                values.push_back(figure->second);
        }
        if (values.empty())
            return false;
        value = median(values);
        return true;
    }

    std::map<std::string, Figures> medians_;
    std::map<std::string, std::vector<Figures>> runs_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
