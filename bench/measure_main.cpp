// The measuring program: rotavex-bench and rotavex-compare, built from this
// file with MEASURE_TOOL set to each, and run by script/bench and
// script/compare. It makes no GL call itself: every side runs as a child
// process, round after round in a balanced order, and the figures, intervals
// and verdicts are worked out here. Without a DISPLAY it runs on a private
// Xvfb. The usage text says the options.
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
#include "plot.h"
#include "report.h"
#include "runs.h"
#include "text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr tool_kind tool = MEASURE_TOOL;
const char* const tool_name = tool == tool_kind::compare ? "rotavex-compare" : "rotavex-bench";
bool standard_error_lost = false;

// Beside this program, in the build folder or wherever it is installed.
const install_layout layout = own_layout();
const program_paths programs = programs_in(layout);

// Where each run's swap times go: a folder of the measurement's own, or the
// one --keep-frame-times names.
std::string swaps_folder;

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
    const parsed_plan parsed = parse_plan(tool, std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.refusal.empty()) {
        progress(parsed.refusal);
        std::fputs(usage_text(tool).c_str(), stderr);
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

std::string command_line(const std::vector<std::string>& argv)
{
    std::string command;
    for (const std::string& arg : argv)
        command += (command.empty() ? "" : " ") + arg;
    return command;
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
    const child_result about =
        run_child({programs.validate, "--describe"}, each.environment, validation_deadline_s);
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
    check.line = !p.validate ? "not checked (--no-validate)" : "not checked: interrupted";
    if (!p.validate || interruption() != 0)
        return check;
    check.checked = true;
    progress("checking the picture" + (each.label.empty() ? "" : " of side " + each.label));
    const child_result run =
        about.status != 0 ? about : run_child({programs.validate}, each.environment, validation_deadline_s);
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
    for (const side& each : p.sides) {
        picture_check check;
        if (interruption() == 0 && m.end.failure.empty())
            check = check_picture(p, each);
        else if (interruption() != 0)
            check.line = "not checked: interrupted";
        m.checks.push_back(check);
    }
    if (interruption() != 0)
        m.end.interrupt = interruption();
}

// One run of a step; false when it failed or was interrupted, with the ending said.
bool run_step(const plan& p, size_t index, measurement& m, run_figures& figures)
{
    const step& s = m.steps[index];
    const std::vector<std::string> argv = command_of(p, s, programs);
    const std::string swaps_path =
        p.frame_times
            ? swaps_folder + "/round-" + std::to_string(m.rounds.size() + 1) + "-" + s.key + ".swaps"
            : "";
    const double deadline = deadline_s(s.kind, p.seconds);
    const child_result run =
        run_child(argv, environment_of(p, s, programs, swaps_path, std::getenv("LD_PRELOAD")), deadline);
    if (!run.survivors.empty())
        m.warnings.push_back("left running, as they would not end: " + run.survivors);
    const std::string why = interruption() != 0 ? "" : read_run(run, s, deadline, swaps_path, figures);
    if (!swaps_path.empty() && p.frame_times_dir.empty())
        std::remove(swaps_path.c_str());
    if (interruption() != 0) {
        m.end.interrupt = interruption();
        return false;
    }
    if (why.empty())
        return true;
    const std::string& label = p.sides[s.side].label;
    m.end.failure = (label.empty() ? "" : "side " + label + ": ") + command_line(argv) + " " + why;
    m.end.failed_step = index;
    m.end.child_status = run.status;
    m.end.child_output = last_lines(run.output, 20);
    return false;
}

void run_rounds(const plan& p, measurement& m)
{
    if (verdict_kept_back(p, m.checks))
        return;
    const auto start = std::chrono::steady_clock::now();
    const std::string of_rounds =
        p.precision > 0 ? " of at most " + std::to_string(p.max_rounds) : " of " + std::to_string(p.rounds);
    const std::vector<std::vector<int>> orders =
        balanced_order(p.precision > 0 ? p.max_rounds : p.rounds, static_cast<int>(m.steps.size()));
    while (m.end.interrupt == 0 && m.end.failure.empty()) {
        const std::chrono::duration<double, std::ratio<60>> spent = std::chrono::steady_clock::now() - start;
        m.stopped_by = next_round(p, judged_ratios(p, m.rounds), m.rounds.size(), spent.count());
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
        for (const std::string& line : figure_warnings(who, values_of(m.rounds, i, figure::rate)))
            warnings.push_back(line);
    }
    warnings.insert(warnings.begin(), m.warnings.begin(), m.warnings.end());
    m.warnings = warnings;
    for (const std::string& line : m.warnings)
        progress("warning: " + line);
}

// Where the measurement's results go besides standard output.
struct outputs {
    record_file record;
    std::string gnuplot; // with --plot
};

// Each output made ready, and the recorder found fit to preload, before any
// run: an empty string, or why the measurement cannot begin.
std::string prepare_outputs(const plan& p, outputs& out)
{
    if (!p.plot_path.empty() && (out.gnuplot = find_gnuplot()).empty())
        return "--plot needs gnuplot (Debian: gnuplot-nox, FreeBSD: gnuplot), which is not on PATH";
    if (p.frame_times) {
        if (const std::string why = preload_problem(programs.recorder); !why.empty())
            return why;
        swaps_folder = p.frame_times_dir;
        if (swaps_folder.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            swaps_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/rotavex-frames.XXXXXX";
            if (!mkdtemp(swaps_folder.data()))
                return "could not make a folder for the frame times: " + std::string(std::strerror(errno));
        } else if (mkdir(swaps_folder.c_str(), 0777) != 0 && errno != EEXIST) {
            return "could not make " + swaps_folder + ": " + std::strerror(errno);
        }
    }
    // Last, so that no temporary file is left where a step above fails.
    const std::string why = open_record_file(p.json_path, out.record);
    if (!why.empty() && p.frame_times_dir.empty() && !swaps_folder.empty())
        rmdir(swaps_folder.c_str());
    return why;
}

// The table on standard output, the record in its file, the picture, and the status.
int report_and_keep(const plan& p, measurement& m, outputs& out)
{
    if (m.end.interrupt != 0)
        progress("interrupted; what the " + std::to_string(m.rounds.size()) + " finished rounds measured:");
    else if (!m.end.failure.empty())
        progress(m.end.failure +
                 (m.end.child_output.empty() ? "" : "; its last lines:\n" + m.end.child_output));
    const findings found = findings_of(p, m);
    exit_decision exit = decide_exit(p, m.checks, m.end, found.judged);
    if (verdict_kept_back(p, m.checks))
        progress(exit.reason);
    if (p.tool == tool_kind::compare)
        print_compare_report(p, m, found);
    else
        print_bench_report(p, m, found);
    if (p.frame_times_dir.empty() && !swaps_folder.empty())
        rmdir(swaps_folder.c_str());
    const std::string not_kept[] = {finish_record_file(out.record, record_text(p, m, found, exit)),
                                    out.gnuplot.empty() ? "" : plot_frame_times(out.gnuplot, p.plot_path, m)};
    for (const std::string& why : not_kept)
        if (!why.empty()) {
            progress(why);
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
    use_private_display_unless_given(layout, argv, 1);
    start_supervising();
    outputs out;
    if (const std::string why = prepare_outputs(p, out); !why.empty()) {
        progress(why);
        return 1;
    }
    measurement m;
    m.host = describe_machine();
    m.steps = steps_of(p);
    take_the_lock(m);
    // After the lock, so that a measurement waited for is over when the
    // load is read.
    m.load_at_start = m.highest_load = load_now();
    check_pictures(p, m);
    run_rounds(p, m);
    warn(p, m);
    return report_and_keep(p, m, out);
}
