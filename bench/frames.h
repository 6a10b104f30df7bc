// The frames the benchmarks draw, on the window rotavex's own code opens: an
// empty frame (clear and swap), a scene frame (draw_scene and swap) and a
// full frame (one pass of the program's loop, its yield included).
#pragma once

#include "loop/frame_clock.h"
#include "window/gl_window.h"

#include <cstdio>
#include <utility>
#include <vector>

// Everything the benchmarks share, opened once before any of them runs.
struct frame_bench_stage {
    gl_window window;
    frame_clock clock;     // the full frame's, carried across its runs
    std::FILE* null_out;   // the full frame's report lines go nowhere
    float scene_angle_deg; // the scene frame's own angle, so the picture moves
    double seconds;        // the span each benchmark measures
    std::vector<std::pair<const char*, double>> measured_fps; // by benchmark name, in the order run
};

// From before the display is opened until the first frame is drawn, shown
// and finished: what a user waits before the wheels appear.
double open_and_show_first_frame_ms(frame_bench_stage& stage);

// The renderer's name, as GL gives it.
const char* renderer_name();

void draw_empty_frame(frame_bench_stage& stage);
void draw_scene_frame(frame_bench_stage& stage);
void draw_full_frame(frame_bench_stage& stage);
