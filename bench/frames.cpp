#include "frames.h"

#include "loop/frame_loop.h"
#include "scene/scene.h"

#include <GL/glx.h>

#include <chrono>

double open_and_show_first_frame_ms(frame_bench_stage& stage)
{
    const auto start = std::chrono::steady_clock::now();
    stage.window = open_gl_window(nullptr, false, false, stdout);
    init_scene(window_width, window_height, false, stdout);
    draw_scene(0.0f);
    glXSwapBuffers(stage.window.display, stage.window.window);
    glFinish();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

const char* renderer_name()
{
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer ? reinterpret_cast<const char*>(renderer) : "";
}

// The ceiling: what the display and the driver allow with nothing drawn.
void draw_empty_frame(frame_bench_stage& stage)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(stage.window.display, stage.window.window);
}

// The drawing alone, with the same angle step each frame as a 60 fps run.
void draw_scene_frame(frame_bench_stage& stage)
{
    draw_scene(stage.scene_angle_deg);
    glXSwapBuffers(stage.window.display, stage.window.window);
    stage.scene_angle_deg += 1.0f;
    if (stage.scene_angle_deg > 360.0f)
        stage.scene_angle_deg += -360.0f;
}

// As run_frame_loop makes it; no time limit, so no pass ever ends a run.
void draw_full_frame(frame_bench_stage& stage)
{
    run_frame(stage.window, false, -1, stage.clock, stage.null_out, stage.null_out);
}
