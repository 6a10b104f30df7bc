// What a measurement is asked to do, read from its command line into one
// plain value that every later step is given and none changes.
#pragma once

#include <string>
#include <vector>

enum class tool_kind { bench, compare };

// A program to time, and the environment its runs get.
struct side {
    std::string label;                    // "A" or "B"; "" for bench's one side
    std::string argument;                 // as given
    std::vector<std::string> environment; // NAME=value, unquoted
    std::string binary;                   // a rotavex of its own to time; "" for this build's
};

struct plan {
    tool_kind tool = tool_kind::bench;
    // compare judges by the typical frame: 16 rounds of 4 s after a second
    // of warm-up, about 3 minutes, resolve about 5 % on a quiet 2-core
    // machine, where 4 s is the best length for 3 minutes
    // (docs/performance.md). bench keeps 5 rounds of 10 s: its rounds are
    // five runs long.
    int rounds = 5; // with precision, the least number of rounds
    int seconds = 10;
    double precision = 0;       // B / A's half-width in percent to stop at; 0 for none
    int max_rounds = 100;       // with precision
    double max_minutes = 0;     // no round starts after; 0 for no limit
    double fail_if_slower = -1; // percent; below 0 for never
    bool validate = true;
    bool frame_times = true; // the recorder preloaded into every run
    std::string json_path;
    std::string plot_path;       // a picture of the frame times; its extension says its format
    std::string frame_times_dir; // where each run's recorded swap times are kept; empty for nowhere
    std::vector<side> sides;     // one for bench, A and B for compare
};

// The plan, or why the arguments are refused: the usage's first line, which
// names the word and what was expected.
struct parsed_plan {
    plan value;
    std::string refusal;
};

parsed_plan parse_plan(tool_kind tool, const std::vector<std::string>& arguments);

// What follows the refusal: the synopsis, the ranges and how a side is read.
std::string usage_text(tool_kind tool);

// A side's words, split as a shell splits them with its quotes and backslashes
// alone: no variable, command or file-name expansion. refusal says what is wrong.
struct side_words {
    std::vector<std::string> words;
    std::string refusal;
};

side_words split_side(const std::string& argument);

// "png", "svg" or "pdf" by the path's extension; "" for any other.
std::string plot_format_of(const std::string& path);

// Whether path names an executable regular file.
bool is_executable_file(const std::string& path);
