// The plain values a measurement is made of, from the plan to its end: the
// steps of each round, what each run measured, what the validation program
// said of each side, and what ended the measurement.
#pragma once

#include "frame_times.h"
#include "machine.h"
#include "plan.h"
#include "run_kinds.h"
#include "verdict.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

constexpr double not_measured = std::numeric_limits<double>::quiet_NaN();

// What one run measured; NaN where its kind does not tell.
struct run_figures {
    double fps = not_measured;
    double peak_kib = not_measured;   // a timed run's, from wait4
    double startup_ms = not_measured; // the frames program's, to its first frame finished
    // From the recorder, when it ran: the frames from counted_from_s on, and
    // the first seconds' frames as they were.
    pacing paced;
    histogram bins;
    std::vector<double> first_ms;
    double span_s = not_measured, time_s = not_measured; // a timed run's last COUNT frames, and its TIME
};

// Frames before this many seconds after the first swap are left out of the
// pacing figures: start-up, and the driver's first compilations.
constexpr double counted_from_s = 1.0;

// The first seconds of each run whose frame times the record keeps as they were.
constexpr double first_seconds_kept = 2.0;

// One run of each round: a kind of run on a side, under its key.
struct step {
    run_kind kind;
    size_t side;
    std::string key; // compare: "A" or "B"; bench: the kind's name
};

// bench: a timed run and each kind of frame. compare: a run a side of one
// program for both, the frames program's full frame, or rotavex's timed run
// where either side names a rotavex binary of its own.
std::vector<step> steps_of(const plan& p);

// By step, in the order of steps_of.
using round_figures = std::vector<run_figures>;

// The stack under a side's environment, as the validation program names it.
struct stack_description {
    std::string renderer, version, vendor, visual; // all empty when it could not be named
};

// What the validation program said of a side's picture.
struct picture_check {
    bool checked = false; // --no-validate leaves it unchecked
    picture_verdict verdict = picture_verdict::could_not_check;
    std::string line;              // its verdict in words, one line
    std::string views_that_differ; // its lines for those views, each with its newline
    stack_description stack;
};

// What ended the measurement before its rounds were done; all empty when nothing did.
struct ending {
    int interrupt = 0;             // the signal
    std::string failure;           // one line: a run that failed, a stream that closed, a record not written
    size_t failed_step = SIZE_MAX; // the run that failed, if one did
    int child_status = 0;          // its status (128 + a signal)
    std::string child_output;      // its last lines, at most 20
};

enum class round_decision {
    start,          // another round
    all_done,       // the rounds asked for, or with --precision the most allowed
    precise_enough, // --precision: B / A's interval is as narrow as asked
    out_of_time,    // --max-minutes have passed
};

// Everything a measurement found, as its steps fill it in.
struct measurement {
    machine host;
    std::vector<picture_check> checks; // by side
    std::vector<step> steps;
    std::vector<round_figures> rounds;                 // the finished ones
    round_decision stopped_by = round_decision::start; // start: stopped by what ended it early
    ending end;
    std::vector<std::string> warnings;
    double load_at_start = not_measured, highest_load = not_measured; // one-minute averages
};

// How long a child may run: a timed run's 5 s before its timing and its S
// seconds, or the frames program's 1 s of warm-up and S, plus 30 s for its
// start-up on a loaded machine, where one frame has been seen to stall for
// seconds. Past it, a run has hung.
double deadline_s(run_kind kind, int seconds);

// The validation program draws eight views and waits up to 10 s for its window.
constexpr double validation_deadline_s = 120;
