// One run of a step: the command that starts it, the environment it gets,
// and what it measured, from its output and from the frame-time recorder.
#pragma once

#include "children.h"
#include "measurement.h"

#include <string>
#include <vector>

#include "install_layout.h"

// The programs a measurement starts, and the recorder it preloads into them.
struct program_paths {
    std::string rotavex, frames, validate, recorder;
};

// Where they are in the layout around the measuring program.
program_paths programs_in(const install_layout& layout);

// rotavex -time S, the side's own binary or this build's, or the frames program's kind for S seconds.
std::vector<std::string> command_of(const plan& p, const step& s, const program_paths& programs);

// The side's environment words and, with frame times, the recorder's: the
// file for the swap times, and LD_PRELOAD with the recorder first and then
// whatever the side preloads (its own LD_PRELOAD word, else the one this
// process was given), so that the recorder times the swap after all of them.
std::vector<std::string> environment_of(const plan& p, const step& s, const program_paths& programs,
                                        const std::string& swaps_path, const char* inherited_preload);

// Why a path cannot go into LD_PRELOAD, which splits at spaces and colons; "" when it can.
std::string preload_problem(const std::string& path);

// What the run measured, into figures; "" when it gave its figures, else
// why not, in words. A timed run's recorded span must agree with its TIME.
std::string read_run(const child_result& run, const step& s, double deadline, const std::string& swaps_path,
                     run_figures& figures);

// From the recorder's swap times: the pacing of the frames counted, their
// histogram and the first seconds as they were.
void add_frame_times(const std::vector<std::uint64_t>& swaps_ns, run_figures& figures);
