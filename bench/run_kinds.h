// The kinds of run the measuring program starts, by the names that the frames
// program takes on its command line and that the record keeps, and the lines
// in which the frames program gives its figures.
#pragma once

#include <cstddef>

enum class run_kind { timed, full, floor, scene, empty };

// By the kind's number: a timed run of rotavex, then the frames program's kinds.
constexpr const char* run_kind_names[] = {"timed", "full", "floor", "scene", "empty"};
constexpr size_t run_kind_count = sizeof run_kind_names / sizeof run_kind_names[0];

inline const char* name_of(run_kind kind)
{
    return run_kind_names[static_cast<size_t>(kind)];
}

// The frames program's output: "startup_ms MS", then "fps FPS".
constexpr const char* startup_ms_line = "startup_ms";
constexpr const char* fps_line = "fps";
