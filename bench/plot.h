// --plot FILE: a picture of the frame times, drawn by gnuplot, in the format
// FILE's extension names (PNG, SVG or PDF): above, each side's (or each kind
// of frame's) frame times across the first seconds of its last run, as
// frame-time graphs are drawn; below, the distribution of all its frames
// counted, on one axis.
#pragma once

#include "measurement.h"

#include <string>

// The gnuplot found on PATH, or "" where there is none.
std::string find_gnuplot();

// Draws the picture; "" when done, else why not.
std::string plot_frame_times(const std::string& gnuplot, const std::string& path, const measurement& m);
