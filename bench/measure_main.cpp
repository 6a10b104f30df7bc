// The measuring program behind script/bench and script/compare. It makes no
// GL call itself: every side runs as a child process, round after round in a
// balanced order, and the figures, intervals and verdicts are worked out here.
//
//   measure bench|compare [options]    (the usage text says which)
//
// The table goes to standard output; a line a step, any warning and what
// ended the measurement go to standard error. Each side's picture is checked
// first; a wrong one gets no verdict. However the measurement ends, by its
// last round, a failed run, an interrupt or a closed stream, the finished
// rounds are printed and kept. decisions.h has the exit statuses.
#include "children.h"
#include "decisions.h"
#include "health.h"
#include "machine_lock.h"
#include "record.h"
#include "record_file.h"
#include "report.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

const char* tool_name = "measure";
bool standard_error_lost = false;

// The programs that the measurement runs.
struct program_paths {
    std::string rotavex = ROTAVEX_PATH, frames = FRAMES_PATH, validate = VALIDATE_PATH,
                references = REFERENCES_DIR;
} const programs;

void progress(const std::string& line)
{
    if (std::fprintf(stderr, "%s: %s\n", tool_name, line.c_str()) < 0 || std::fflush(stderr) != 0)
        standard_error_lost = true;
}

// A harness may start the measurement with a standard stream closed; a file
// of its own would then take that number. Each closed one gets /dev/null.
void fill_closed_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd)
            std::_Exit(1);
}

// Whether whoever read the stream has gone: a pipe with no reader left.
bool reader_gone(int fd)
{
    pollfd stream{fd, 0, 0};
    return poll(&stream, 1, 0) == 1 && (stream.revents & (POLLERR | POLLHUP)) != 0;
}

plan plan_or_usage(int argc, char* argv[])
{
    const std::string tool = argc > 1 ? argv[1] : "";
    if (tool != "bench" && tool != "compare") {
        std::fprintf(stderr, "usage: measure bench|compare [options]\n");
        std::exit(2);
    }
    tool_name = argv[1];
    const tool_kind kind = tool == "compare" ? tool_kind::compare : tool_kind::bench;
    const parsed_plan parsed = parse_plan(kind, std::vector<std::string>(argv + 2, argv + argc));
    if (!parsed.refusal.empty()) {
        progress(parsed.refusal);
        std::fputs(usage_text(kind).c_str(), stderr);
        std::exit(2);
    }
    return parsed.value;
}

// The last count lines of text.
std::string last_lines(const std::string& text, int count)
{
    size_t from = text.size();
    if (from > 0 && text[from - 1] == '\n')
        --from;
    while (from > 0 && count > 0)
        if (text[--from] == '\n' && --count == 0)
            ++from;
    return text.substr(from);
}

// The number after the first line that begins with prefix; NaN if none.
double figure_after(const std::string& output, const std::string& prefix)
{
    const std::string text = "\n" + output;
    const size_t at = text.find("\n" + prefix);
    return at == std::string::npos ? not_measured
                                   : std::strtod(text.c_str() + at + 1 + prefix.size(), nullptr);
}

std::string decimal_text(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string command_of(const std::vector<std::string>& argv)
{
    std::string command;
    for (const std::string& arg : argv)
        command += (command.empty() ? "" : " ") + arg;
    return command;
}

// Why a run gives no figure, in words; empty when it gives one.
std::string run_failure(const child_result& run, double figure, double deadline)
{
    char why[160] = "";
    if (run.timed_out)
        std::snprintf(why, sizeof why, "ran past its deadline of %.0f s and was ended", deadline);
    else if (run.status != 0)
        std::snprintf(why, sizeof why, "ended with status %d", run.status);
    else if (!(figure > 0 && figure < HUGE_VAL))
        std::snprintf(why, sizeof why, "printed no frame rate");
    return why;
}

void take_the_lock(measurement& m)
{
    const std::string why = take_machine_lock(progress);
    if (interruption() != 0)
        m.end.interrupt = interruption();
    else if (!why.empty())
        m.end.failure = why;
}

// What the validation program says of a side's stack, then of its picture.
picture_check check_picture(const plan& p, const side& each)
{
    picture_check check;
    const child_result about = run_child({programs.validate, "--describe", programs.references},
                                         each.environment, validation_deadline_s);
    std::istringstream lines(about.output);
    for (std::string key, value; lines >> key && std::getline(lines >> std::ws, value);) {
        std::string* field = key == "renderer"  ? &check.stack.renderer
                             : key == "version" ? &check.stack.version
                             : key == "vendor"  ? &check.stack.vendor
                             : key == "visual"  ? &check.stack.visual
                                                : nullptr;
        if (field)
            *field = value;
    }
    check.line = "not checked (--no-validate)";
    if (!p.validate || interruption() != 0)
        return check;
    check.checked = true;
    progress("checking the picture" + (each.label.empty() ? "" : " of side " + each.label));
    const child_result run = about.status != 0 ? about
                                               : run_child({programs.validate, programs.references},
                                                           each.environment, validation_deadline_s);
    check.verdict = verdict_of(run.status, run.output);
    if (check.verdict == picture_verdict::could_not_check) {
        check.line = "could not check: the validation program ended with status " +
                     std::to_string(run.status) + (run.timed_out ? " past its deadline" : "") + ": " +
                     last_lines(run.output, 1);
        if (!check.line.empty() && check.line.back() == '\n')
            check.line.pop_back();
        return check;
    }
    std::istringstream output(run.output);
    std::string line, before_verdict;
    for (std::string previous; std::getline(output, line); previous = line) {
        if (line.find(" differs ") != std::string::npos || line.find(" difference in ") != std::string::npos)
            check.views_that_differ += line + "\n";
        if (line.rfind(verdict_line_key, 0) == 0)
            before_verdict = previous;
    }
    check.line = before_verdict + (each.binary.empty() ? "" : ", by this build's validation program");
    return check;
}

void check_pictures(const plan& p, measurement& m)
{
    for (const side& each : p.sides)
        m.checks.push_back(m.end.interrupt == 0 && m.end.failure.empty() ? check_picture(p, each)
                                                                         : picture_check{});
    if (interruption() != 0)
        m.end.interrupt = interruption();
}

// One run of a step; false when it failed or was interrupted, with the ending said.
bool run_step(const plan& p, size_t index, measurement& m, run_figures& figures)
{
    const step& s = m.steps[index];
    const side& who = p.sides[s.side];
    const std::string seconds = std::to_string(p.seconds);
    const bool timed = s.kind == run_kind::timed;
    const std::vector<std::string> argv =
        timed ? std::vector<std::string>{who.binary.empty() ? programs.rotavex : who.binary, "-time", seconds}
              : std::vector<std::string>{programs.frames, seconds, name_of(s.kind)};
    const double deadline = deadline_s(s.kind, p.seconds);
    const child_result run = run_child(argv, who.environment, deadline);
    if (!run.survivors.empty())
        m.warnings.push_back("left running, as they would not end: " + run.survivors);
    if (interruption() != 0) {
        m.end.interrupt = interruption();
        return false;
    }
    figures.fps = timed ? figure_after(run.output, "COUNT|") / figure_after(run.output, "TIME|")
                        : figure_after(run.output, std::string(fps_line) + " ");
    if (timed)
        figures.peak_kib = static_cast<double>(run.peak_kib);
    else
        figures.startup_ms = figure_after(run.output, std::string(startup_ms_line) + " ");
    const std::string why = run_failure(run, figures.fps, deadline);
    if (why.empty())
        return true;
    m.end.failure = (who.label.empty() ? "" : "side " + who.label + ": ") + command_of(argv) + " " + why;
    m.end.failed_step = index;
    m.end.child_status = run.status;
    m.end.child_output = last_lines(run.output, 20);
    return false;
}

void run_rounds(const plan& p, measurement& m)
{
    for (const picture_check& check : m.checks)
        if (p.tool == tool_kind::compare && blocks_verdict(check))
            return;
    const auto start = std::chrono::steady_clock::now();
    const std::string of_rounds =
        p.precision > 0 ? " of at most " + std::to_string(p.max_rounds) : " of " + std::to_string(p.rounds);
    const std::vector<std::vector<int>> orders =
        balanced_order(p.precision > 0 ? p.max_rounds : p.rounds, static_cast<int>(m.steps.size()));
    while (m.end.interrupt == 0 && m.end.failure.empty()) {
        const std::chrono::duration<double, std::ratio<60>> spent = std::chrono::steady_clock::now() - start;
        const std::vector<double> ratios = p.tool == tool_kind::compare
                                               ? column_of(m.rounds, 1, &run_figures::fps, 0)
                                               : std::vector<double>{};
        m.stopped_by = next_round(p, ratios, m.rounds.size(), spent.count());
        if (m.stopped_by == round_decision::out_of_time)
            progress("no round starts after --max-minutes " + decimal_text(p.max_minutes));
        if (m.stopped_by != round_decision::start)
            break;
        round_figures round(m.steps.size());
        for (const int index : orders[m.rounds.size()]) {
            const size_t at = static_cast<size_t>(index);
            if (!run_step(p, at, m, round[at]))
                break;
            progress("round " + std::to_string(m.rounds.size() + 1) + of_rounds + ", step " +
                     m.steps[at].key + ": " + std::to_string(std::lround(round[at].fps)) + " fps");
            if (standard_error_lost || reader_gone(STDOUT_FILENO))
                m.end.failure = standard_error_lost ? "standard error closed" : "standard output closed";
            if (!m.end.failure.empty())
                break;
        }
        if (m.end.interrupt != 0 || !m.end.failure.empty())
            break;
        m.rounds.push_back(round);
        m.highest_load = std::fmax(m.highest_load, load_now());
    }
}

// The warnings on the machine's load and on each figure's rounds: on standard error, and kept.
void warn(const plan& p, measurement& m)
{
    std::vector<std::string> warnings = load_warnings(m.load_at_start, m.highest_load, m.host.cpu_count);
    for (size_t i = 0; i < m.steps.size(); ++i) {
        const std::string who = p.tool == tool_kind::compare ? "side " + m.steps[i].key : m.steps[i].key;
        for (const std::string& line : figure_warnings(who, column_of(m.rounds, i, &run_figures::fps)))
            warnings.push_back(line);
    }
    warnings.insert(warnings.begin(), m.warnings.begin(), m.warnings.end());
    m.warnings = warnings;
    for (const std::string& line : m.warnings)
        progress("warning: " + line);
}

// The table on standard output, the record in its file, and the status.
int report_and_record(const plan& p, measurement& m, record_file& record)
{
    if (m.end.interrupt != 0)
        progress("interrupted; what the " + std::to_string(m.rounds.size()) + " finished rounds measured:");
    else if (!m.end.failure.empty())
        progress(m.end.failure +
                 (m.end.child_output.empty() ? "" : "; its last lines:\n" + m.end.child_output));
    const bool compare = p.tool == tool_kind::compare;
    bool blocked = false;
    for (const picture_check& check : m.checks)
        blocked = blocked || blocks_verdict(check);
    const std::vector<double> ratios =
        compare ? column_of(m.rounds, 1, &run_figures::fps, 0) : std::vector<double>{};
    const std::vector<statistic> statistics = !compare  ? bench_statistics(m.rounds, !blocked)
                                              : blocked ? std::vector<statistic>{}
                                                        : compare_statistics(m.rounds);
    const resolution resolved = ratios.size() >= 2 ? resolution_of(ratios) : resolution{};
    const resolution* resolved_if_any = compare && !blocked && ratios.size() >= 2 ? &resolved : nullptr;
    exit_decision exit = decide_exit(p, m.checks, m.end, ratio_of(ratios));
    if (compare && blocked)
        progress(exit.reason);
    if (compare)
        print_compare_report(p, m, statistics, resolved_if_any);
    else
        print_bench_report(p, m, statistics);
    const std::string not_written =
        finish_record_file(record, record_text(p, m, statistics, resolved_if_any, exit));
    if (!not_written.empty()) {
        progress(not_written);
        if (exit.status == 0 || exit.status == 3)
            exit.status = 1;
    }
    if (std::fflush(stdout) != 0 && (exit.status == 0 || exit.status == 3))
        exit.status = 1;
    return exit.status;
}

} // namespace

int main(int argc, char* argv[])
{
    fill_closed_standard_streams();
    const plan p = plan_or_usage(argc, argv);
    start_supervising();
    record_file record;
    if (const std::string why = open_record_file(p.json_path, record); !why.empty()) {
        progress(why);
        return 1;
    }
    measurement m;
    m.host = describe_machine();
    m.steps = steps_of(p);
    m.load_at_start = m.highest_load = load_now();
    take_the_lock(m);
    check_pictures(p, m);
    run_rounds(p, m);
    warn(p, m);
    return report_and_record(p, m, record);
}
