// The measuring program behind script/bench and script/compare. It makes no
// GL call itself: every side runs as a child process, round after round in a
// balanced order, and the figures, intervals and verdicts are worked out here.
//
//   measure bench|compare [--rounds N] [--seconds S] [--max-minutes M] [--no-validate] [--json FILE]
//   measure compare [--precision P] [--max-rounds N] [--fail-if-slower P] ... SIDE_A SIDE_B
//
// The table goes to standard output, a line a step and any warning to standard
// error. Each side's picture is checked first; a wrong one gets no verdict. An
// interrupt ends the running child, and the finished rounds are printed and
// kept. Status 0 whatever the answer; 1 when a run fails, or a compared side
// draws wrong; 2 with the usage; 3 when --fail-if-slower finds B slower than
// it allows; 128 + the signal when interrupted.
#include "children.h"
#include "health.h"
#include "report.h"
#include "rounds.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

struct settings {
    std::string tool; // bench or compare
    // Runs of 10 s cost the least for what they tell: between runs the
    // figures scatter by about 5 %, within a run by 9 % over 5 s, and each run
    // spends 5 s more before its timing starts. 16 rounds of two such runs
    // resolve about 10 % here (docs/performance.md). bench keeps 5: its
    // rounds are five runs long.
    int rounds = 0, seconds = 10;
    bool rounds_given = false;
    double precision = 0;       // B / A's half-width in percent to stop at; 0: --rounds rounds
    int max_rounds = 100;       // with --precision
    double max_minutes = 0;     // no round starts after; 0: no limit
    double fail_if_slower = -1; // percent; below 0: never
    bool validate = true;
    std::string json_path;
    std::vector<side> sides;
} given;

void progress(const std::string& line)
{
    std::fprintf(stderr, "%s: %s\n", given.tool.c_str(), line.c_str());
}

[[noreturn]] void usage(const std::string& why)
{
    progress(why);
    const bool compare = given.tool == "compare";
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--seconds S] [--max-minutes M]%s [--no-validate] [--json FILE]%s\n"
                 "    (N 2 to 100, S 1 to 2147, M 0.1 to 10000%s)\n",
                 compare ? "compare" : "bench",
                 compare ? " [--precision P [--max-rounds R]] [--fail-if-slower F]" : "",
                 compare ? " SIDE_A SIDE_B" : "",
                 compare
                     ? ", P 0.1 to 100 and F 0 to 99 percent, R 3 to 1000; a side: NAME=value words and at "
                       "most one rotavex binary"
                     : "");
    std::exit(2);
}

int whole_number(const std::string& text, int low, int high)
{
    const int value = std::regex_match(text, std::regex("[0-9]{1,4}")) ? std::stoi(text) : -1;
    if (value < low || value > high)
        usage("'" + text + "' is not from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::string decimal_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number with at most three decimals, from low to high.
double decimal_number(const std::string& text, double low, double high)
{
    const double value =
        std::regex_match(text, std::regex("[0-9]{1,5}(\\.[0-9]{1,3})?")) ? std::stod(text) : -1;
    if (value < low || value > high)
        usage("'" + text + "' is not a number from " + decimal_text(low) + " to " + decimal_text(high));
    return value;
}

// NAME=value words, and at most one other: the rotavex binary to time.
side parse_side(const std::string& label, const std::string& argument)
{
    side parsed{label, argument, {}, ROTAVEX_PATH, {}, {}};
    std::istringstream words(argument);
    for (std::string word, binary; words >> word;) {
        if (std::regex_match(word, std::regex("[A-Za-z_][A-Za-z0-9_]*=.*")))
            parsed.environment.push_back(word);
        else if (binary.empty() && access(word.c_str(), X_OK) == 0)
            parsed.binary = binary = word;
        else
            usage("side " + label + ": '" + word + "' is a second binary, or not an executable file");
    }
    return parsed;
}

void parse_command_line(int argc, char* argv[])
{
    given.tool = argc > 1 ? argv[1] : "";
    std::vector<std::string> sides;
    bool max_rounds_given = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = arg == "--rounds" || arg == "--seconds" || arg == "--json" ||
                               arg == "--precision" || arg == "--max-rounds" || arg == "--max-minutes" ||
                               arg == "--fail-if-slower";
        if ((arg == "--precision" || arg == "--max-rounds" || arg == "--fail-if-slower") &&
            given.tool != "compare")
            usage(arg + " is for compare");
        if (has_value && i + 1 == argc)
            usage(arg + " without its value");
        const std::string value = has_value ? argv[++i] : "";
        if (arg == "--rounds")
            given.rounds = whole_number(value, 2, 100), given.rounds_given = true;
        else if (arg == "--precision")
            given.precision = decimal_number(value, 0.1, 100);
        else if (arg == "--max-rounds")
            given.max_rounds = whole_number(value, 3, 1000), max_rounds_given = true;
        else if (arg == "--max-minutes")
            given.max_minutes = decimal_number(value, 0.1, 10000);
        else if (arg == "--fail-if-slower")
            given.fail_if_slower = decimal_number(value, 0, 99);
        else if (arg == "--seconds")
            given.seconds = whole_number(value, 1, 2147);
        else if (arg == "--json")
            given.json_path = value;
        else if (arg == "--no-validate")
            given.validate = false;
        else if (arg.size() > 1 && arg[0] == '-')
            usage("unknown option '" + arg + "'");
        else
            sides.push_back(arg);
    }
    if (!given.rounds_given)
        given.rounds = given.tool == "compare" ? 16 : 5;
    if (max_rounds_given && given.precision <= 0)
        usage("--max-rounds goes with --precision");
    // With --precision, --rounds is the least number of rounds, and three the least of all.
    if (given.precision > 0)
        given.rounds = given.rounds_given ? std::max(given.rounds, 3) : 3;
    if (given.tool == "compare" && sides.size() == 2)
        given.sides = {parse_side("A", sides[0]), parse_side("B", sides[1])};
    else if (given.tool == "bench" && sides.empty())
        given.sides = {side{}};
    else
        usage(given.tool == "compare" ? "two sides, not " + std::to_string(sides.size())
                                      : "bench takes no sides");
}

// The number after the first line's start that is prefix; NaN if none.
double figure_after(const std::string& output, const std::string& prefix)
{
    const std::string text = "\n" + output;
    const size_t at = text.find("\n" + prefix);
    return at == std::string::npos ? std::nan("")
                                   : std::strtod(text.c_str() + at + 1 + prefix.size(), nullptr);
}

[[noreturn]] void failed(const std::string& what, const child_result& run)
{
    progress(what + " failed; its output:\n" + run.output);
    std::exit(1);
}

// What the validation program says of a side's stack, and of its picture.
void check_picture(side& checked)
{
    const child_result about = run_child({VALIDATE_PATH, "--describe", REFERENCES_DIR}, checked.environment);
    if (about.status != 0)
        failed("the description of the stack " + checked.label, about);
    checked.gl = lines_as_object(about.output);
    checked.picture = {{"status", "not checked"}, {"line", "not checked (--no-validate)"}};
    if (!given.validate)
        return;
    progress("checking the picture" + (checked.label.empty() ? "" : " of side " + checked.label));
    const child_result run = run_child({VALIDATE_PATH, REFERENCES_DIR}, checked.environment);
    std::istringstream lines(run.output);
    std::string line, last, differing;
    for (; std::getline(lines, line); last = line)
        if (line.find(" differs ") != std::string::npos || line.find(" difference in ") != std::string::npos)
            differing += line + "\n";
    if (checked.binary != ROTAVEX_PATH)
        last += ", by this checkout's validation program";
    const char* status = run.status == 0 ? "right" : run.status == 3 ? "cannot judge" : "wrong";
    checked.picture = {{"status", status}, {"line", last}, {"views_that_differ", differing}};
}

// One run of a timed run or a kind of frame; its figures go into the round
// under key. False when interrupted.
bool run_step(const std::string& kind, const side& who, const std::string& key, round_figures& round)
{
    const std::string seconds = std::to_string(given.seconds);
    const bool timed = kind == "timed";
    const child_result run = run_child(timed ? std::vector<std::string>{who.binary, "-time", seconds}
                                             : std::vector<std::string>{FRAMES_PATH, seconds, kind},
                                       who.environment);
    const double fps = timed ? figure_after(run.output, "COUNT|") / figure_after(run.output, "TIME|")
                             : figure_after(run.output, "fps ");
    if (interrupted)
        return false;
    if (run.status != 0 || !(fps > 0.0 && fps < HUGE_VAL))
        failed(key + "'s run", run);
    round[key] = fps;
    round[key + (timed ? "_peak_kib" : "_startup_ms")] =
        timed ? run.peak_kib : figure_after(run.output, "startup_ms ");
    return true;
}

// Whether to start one more of the rounds the loop allows: with --precision, not once
// B / A is that precise (after --rounds), never on the verdict; never after --max-minutes.
bool another_round(const std::vector<round_figures>& rounds, std::chrono::steady_clock::time_point start)
{
    if (given.precision > 0 && static_cast<int>(rounds.size()) >= given.rounds &&
        precise_enough(column_of(rounds, "B", "A"), given.precision))
        return false;
    const std::chrono::duration<double, std::ratio<60>> spent = std::chrono::steady_clock::now() - start;
    if (given.max_minutes > 0 && spent.count() >= given.max_minutes) {
        progress("no round starts after --max-minutes " + decimal_text(given.max_minutes));
        return false;
    }
    return true;
}

// The warnings on the machine's load and on each figure's rounds: on standard error, and kept.
void warn(const std::vector<std::string>& keys, const std::vector<round_figures>& rounds,
          double load_at_start, double highest_load, record& kept)
{
    std::vector<std::string> warnings =
        load_warnings(load_at_start, highest_load, kept["machine"]["cpu_count"]);
    for (const std::string& key : keys) {
        const std::string who = given.tool == "compare" ? "side " + key : key;
        for (const std::string& line : figure_warnings(who, column_of(rounds, key)))
            warnings.push_back(line);
    }
    for (const std::string& line : warnings)
        progress("warning: " + line);
    kept["warnings"] = warnings;
}

} // namespace

int main(int argc, char* argv[])
{
    parse_command_line(argc, argv);
    catch_interrupts();
    const auto start = std::chrono::steady_clock::now();
    const double load_at_start = load_now();
    record kept = {{"format", 1},
                   {"tool", given.tool},
                   {"rounds", given.rounds},
                   {"seconds", given.seconds},
                   {"precision", given.precision},
                   {"max_rounds", given.max_rounds},
                   {"max_minutes", given.max_minutes},
                   {"fail_if_slower", given.fail_if_slower}};
    kept["machine"] = describe_machine();
    bool any_wrong = false;
    for (side& each : given.sides) {
        check_picture(each);
        any_wrong = any_wrong || each.picture["status"] == "wrong";
        kept["sides"].push_back(side_record(each));
    }

    // Under each key, a timed run (every side of compare, bench's "timed") or a kind of frame.
    const bool compare = given.tool == "compare";
    const std::vector<std::string> keys =
        compare ? std::vector<std::string>{"A", "B"}
                : std::vector<std::string>{"timed", "full", "floor", "scene", "empty"};
    const std::string of_rounds = given.precision > 0 ? " of at most " + std::to_string(given.max_rounds)
                                                      : " of " + std::to_string(given.rounds);
    std::vector<round_figures> rounds;
    double highest_load = load_at_start;
    const int most_rounds = given.precision > 0 ? given.max_rounds : given.rounds;
    for (const std::vector<int>& order : balanced_order(most_rounds, static_cast<int>(keys.size()))) {
        if ((compare && any_wrong) || !another_round(rounds, start))
            break;
        round_figures round;
        for (size_t step = 0; step < order.size() && !interrupted; ++step) {
            const std::string& key = keys[static_cast<size_t>(order[step])];
            if (run_step(compare ? "timed" : key, given.sides[compare ? order[step] : 0], key, round))
                progress("round " + std::to_string(rounds.size() + 1) + of_rounds + ", step " +
                         std::to_string(step + 1) + ": " + key + " " +
                         std::to_string(std::lround(round[key])) + " fps");
        }
        if (interrupted)
            break;
        rounds.push_back(round);
        kept["rounds_measured"].push_back(round);
        highest_load = std::fmax(highest_load, load_now());
    }
    kept["interrupted"] = interrupted != 0;
    if (interrupted)
        progress("interrupted; what the " + std::to_string(rounds.size()) + " finished rounds measured:");
    warn(keys, rounds, load_at_start, highest_load, kept);
    if (compare)
        print_comparison(given.sides, rounds, any_wrong, kept);
    else
        print_bench_table(given.sides[0], rounds, given.seconds, !any_wrong, kept);
    if (!given.json_path.empty() && !(std::ofstream(given.json_path) << kept.dump(2) << '\n'))
        progress("could not write " + given.json_path);
    const bool too_slow = compare && !any_wrong && given.fail_if_slower >= 0 && rounds.size() >= 2 &&
                          ratio_of(column_of(rounds, "B", "A")).high < 1 - given.fail_if_slower / 100;
    if (std::fflush(stdout) != 0)
        return 1;
    if (interrupted)
        return 128 + interrupted;
    return compare && any_wrong ? 1 : too_slow ? 3 : 0;
}
