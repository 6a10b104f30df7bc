#include "frame_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>

const char* const empty_frame_name = "empty_frame";
const char* const scene_frame_name = "scene_frame";
const char* const full_frame_name = "full_frame";

namespace {

using wall_clock = std::chrono::steady_clock;

// Long enough for the driver to have built what the frames need; the timed
// run's first five seconds play the same part before it starts counting.
constexpr std::chrono::seconds warm_up{1};

// Frames for stage.seconds of wall-clock time, after the warm-up: the GL
// work runs partly on llvmpipe's threads and in the X server, so the calling
// thread's CPU time would overstate the rate. Google Benchmark would choose
// its own span, from one to about 1.4 times the one asked for; set beside a
// timed run, both sides must cover the same seconds.
void measure_span(benchmark::State& state, frame_bench_stage& stage, const char* name,
                  void (*draw_frame)(frame_bench_stage&))
{
    for (auto _ : state) {
        for (const auto until = wall_clock::now() + warm_up; wall_clock::now() < until;)
            draw_frame(stage);
        const auto start = wall_clock::now();
        long frames = 0;
        std::chrono::duration<double> elapsed{};
        do {
            draw_frame(stage);
            ++frames;
            elapsed = wall_clock::now() - start;
        } while (elapsed.count() < stage.seconds);
        state.SetIterationTime(elapsed.count());
        const double fps = static_cast<double>(frames) / elapsed.count();
        state.counters["fps"] = fps;
        stage.measured_fps.emplace_back(name, fps);
    }
}

} // namespace

void register_frame_benchmarks(frame_bench_stage& stage)
{
    const std::pair<const char*, void (*)(frame_bench_stage&)> frames[] = {
        {empty_frame_name, draw_empty_frame},
        {scene_frame_name, draw_scene_frame},
        {full_frame_name, draw_full_frame},
    };
    for (const auto& [name, draw_frame] : frames) {
        const auto run = [&stage, name = name, draw_frame = draw_frame](benchmark::State& state) {
            measure_span(state, stage, name, draw_frame);
        };
        benchmark::RegisterBenchmark(name, run)->Iterations(1)->UseManualTime();
    }
}
