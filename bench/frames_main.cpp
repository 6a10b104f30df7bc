// The frames program: opens rotavex's window and scene through its own code,
// timing that start-up until the first frame is drawn, shown and finished,
// then draws one kind of frame for a fixed span, after a second of warm-up
// (the timed run's first five seconds play that part):
//
//   rotavex_frames SECONDS empty|scene|floor|full
//
//   empty: glClear and the swap, the ceiling that the display and driver allow;
//   scene: draw_scene and the swap, the drawing alone;
//   floor: the calls any such loop must make, written plainly: the event
//          pump, the clock, draw_scene, the swap and sched_yield;
//   full:  one pass of the program's frame loop, its yield included.
//
// Prints "startup_ms MS" and "fps FPS". The span is wall-clock time: the GL
// work runs partly on the driver's threads and in the X server, so this
// thread's CPU time would overstate the rate.
#include "base/failure.h"
#include "run_kinds.h"
#include "loop/frame_loop.h"
#include "scene/scene.h"
#include "window/gl_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <sched.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using wall_clock = std::chrono::steady_clock;

gl_window window;
frame_clock clock_of_full_frame;
std::FILE* null_out; // the full frame's report lines go nowhere
float scene_angle_deg = 0.0f;

void draw_empty_frame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(window.display, window.window);
}

// The same angle step each frame as a 60 fps run, so the picture moves.
void draw_scene_frame()
{
    draw_scene(scene_angle_deg);
    glXSwapBuffers(window.display, window.window);
    scene_angle_deg = wrapped_angle_deg(scene_angle_deg + 1.0f);
}

// What the full frame cannot do without; it differs from it only by the
// program's own bookkeeping, so full / floor is that bookkeeping's price.
void draw_floor_frame()
{
    while (XPending(window.display) > 0) {
        XEvent event;
        XNextEvent(window.display, &event);
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    draw_scene_frame();
    sched_yield();
}

// As run_frame_loop makes it; no time limit, so no pass ever ends a run.
void draw_full_frame()
{
    run_frame(window, false, -1, clock_of_full_frame, null_out, null_out);
}

// By the kind's number; a timed run is rotavex's own.
void (*const frame_of_kind[run_kind_count])() = {nullptr, draw_full_frame, draw_floor_frame, draw_scene_frame,
                                                 draw_empty_frame};

} // namespace

int main(int argc, char* argv[])
{
    program_name = argv[0];
    const std::string kind = argc == 3 ? argv[2] : "";
    void (*draw_frame)() = nullptr;
    for (size_t i = 0; i < run_kind_count; ++i)
        if (kind == run_kind_names[i])
            draw_frame = frame_of_kind[i];
    const double seconds = argc == 3 ? std::atof(argv[1]) : 0.0;
    if (!draw_frame || !(seconds > 0.0)) {
        std::fprintf(stderr, "usage: %s SECONDS empty|scene|floor|full\n", argv[0]);
        return 2;
    }
    null_out = std::fopen("/dev/null", "w");
    if (!null_out)
        fail("Error: couldn't open /dev/null.\n");

    const auto start = wall_clock::now();
    window = open_gl_window(nullptr, false, false, stdout);
    init_scene(window_width, window_height, false, stdout);
    draw_scene(0.0f);
    glXSwapBuffers(window.display, window.window);
    glFinish();
    const std::chrono::duration<double, std::milli> startup = wall_clock::now() - start;

    clock_of_full_frame.start_time = read_clock();
    for (const auto until = wall_clock::now() + std::chrono::seconds(1); wall_clock::now() < until;)
        draw_frame();
    const auto span_start = wall_clock::now();
    long frames = 0;
    std::chrono::duration<double> elapsed{};
    do {
        draw_frame();
        ++frames;
        elapsed = wall_clock::now() - span_start;
    } while (elapsed.count() < seconds);
    std::printf("%s %.1f\n%s %.1f\n", startup_ms_line, startup.count(), fps_line,
                static_cast<double>(frames) / elapsed.count());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
