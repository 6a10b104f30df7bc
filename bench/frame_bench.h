// The per-frame benchmarks: the frames of frames.h, each drawn for a fixed
// span after a warm-up, so that it covers as many seconds as the timed run
// it is set beside.
#pragma once

#include "frames.h"

// Names under which the benchmarks are registered and reported.
extern const char* const empty_frame_name;
extern const char* const scene_frame_name;
extern const char* const full_frame_name;

void register_frame_benchmarks(frame_bench_stage& stage);
