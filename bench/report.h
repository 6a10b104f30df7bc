// What a measurement ends with: its table on standard output, and the record
// that --json writes (docs/results-format.md): the machine and build it ran
// on, each side, every round's figures, and the statistics as printed.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using record = nlohmann::ordered_json;

// The kernel, the processor's model, count and frequency governor, the display
// and whether it is a private Xvfb, and rotavex's version and commit.
record describe_machine();

// The "key value" lines of text, each key once, as an object.
record lines_as_object(const std::string& text);

// A program to time, and the environment words set before it starts.
struct side {
    std::string label, argument; // "A" and what was given; "" for bench's one side
    std::vector<std::string> environment;
    std::string binary = ROTAVEX_PATH;
    record gl, picture; // what the validation program said of the stack and its picture
};

// What the record keeps of a side: what was given, and what the validation program said.
record side_record(const side& measured);

// A round's figures by key: frames per second, and beside them key_peak_kib or key_startup_ms.
using round_figures = std::map<std::string, double>;

// Each round's figure under a, or its a / b.
std::vector<double> column_of(const std::vector<round_figures>& rounds, const std::string& a,
                              const std::string& b = "");

// Each side's picture, then, unless one draws wrong, each side's frame rate, B / A with its
// verdict, and the smallest difference these rounds resolve. Kept under "statistics" and "resolution".
void print_comparison(const std::vector<side>& sides, const std::vector<round_figures>& rounds,
                      bool any_wrong, record& kept);

// The picture, then the frames, their ratios against their targets (verdicts only for
// a right picture), the timed run's peak memory and the start-up. Kept under "statistics".
void print_bench_table(const side& measured, const std::vector<round_figures>& rounds, int seconds,
                       bool verdicts, record& kept);
