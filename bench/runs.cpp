/*
 * Turns a plan's step into a child process's command and environment, and turns the child's result
 * back into run_figures. command_of and environment_of are used before a run. read_run is used
 * after it: it parses the printed figures, then checks the deadline, the exit status and the frame
 * rate, in that order. When a swap-times path was given, it goes on to read the recorder's file
 * and hands it to add_frame_times. A nonempty return is the reason the run failed, and even then
 * the figures are filled as far as the output allowed.
 */
#include "runs.h"

#include "text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The number after the first line that begins with prefix; NaN if none.
double figure_after(const std::string& output, const std::string& prefix)
{
    // The leading newline lets the first line match the same "\n" + prefix search as later lines,
    // and stops a prefix in mid-line from matching.
    const std::string text = "\n" + output;
    const size_t at = text.find("\n" + prefix);
    // at + 1 skips the newline, and strtod returns 0 when no number follows the prefix.
    return at == std::string::npos ? not_measured
                                   : std::strtod(text.c_str() + at + 1 + prefix.size(), nullptr);
}

} // namespace

program_paths programs_in(const install_layout& layout)
{
    return {layout.bin + "/rotavex", layout.libexec + "/rotavex-frames", layout.bin + "/rotavex-validate",
            layout.lib + "/librotavex-frame-times.so"};
}

std::vector<std::string> command_of(const plan& p, const step& s, const program_paths& programs)
{
    const std::string seconds = std::to_string(p.seconds);
    const std::string& binary = p.sides[s.side].binary;
    // An empty binary means this build's rotavex, and the frames program never uses the side's
    // binary.
    if (s.kind == run_kind::timed)
        return {binary.empty() ? programs.rotavex : binary, "-time", seconds};
    return {programs.frames, seconds, name_of(s.kind)};
}

std::vector<std::string> environment_of(const plan& p, const step& s, const program_paths& programs,
                                        const std::string& swaps_path, const char* inherited_preload)
{
    std::vector<std::string> words = p.sides[s.side].environment;
    if (!p.frame_times)
        return words;
    // The side's own LD_PRELOAD word overrides the inherited one; where it appears several times,
    // the last one wins, and 11 is the length of "LD_PRELOAD=".
    std::string preload = inherited_preload ? inherited_preload : "";
    for (const std::string& word : words)
        if (word.rfind("LD_PRELOAD=", 0) == 0)
            preload = word.substr(11);
    // An inherited "libx.so" gives LD_PRELOAD=<recorder>:libx.so, and an empty preload leaves no
    // trailing colon.
    words.push_back("LD_PRELOAD=" + programs.recorder + (preload.empty() ? "" : ":" + preload));
    words.push_back("ROTAVEX_FRAME_TIMES=" + swaps_path);
    return words;
}

std::string preload_problem(const std::string& path)
{
    if (path.find_first_of(" :") == std::string::npos)
        return "";
    return "the frame-time recorder " + path +
           " cannot be preloaded: its path holds a space or a colon, where LD_PRELOAD splits; "
           "--no-frame-times measures without it";
}

void add_frame_times(const std::vector<std::uint64_t>& swaps_ns, run_figures& figures)
{
    // Only the frames counted from counted_from_s on feed the pacing and the histogram.
    const std::vector<double> counted = frame_times_ms(swaps_ns, counted_from_s);
    figures.paced = pacing_of(counted);
    figures.bins = histogram_of(counted);
    // Clearing first_ms lets a reused figures hold only this run's intervals, which are kept in ms
    // while each swap lies within first_seconds_kept of the first one.
    figures.first_ms.clear();
    for (size_t k = 1; k < swaps_ns.size() && swaps_ns[k] - swaps_ns[0] < first_seconds_kept * 1e9; ++k)
        figures.first_ms.push_back(static_cast<double>(swaps_ns[k] - swaps_ns[k - 1]) / 1e6);
}

std::string read_run(const child_result& run, const step& s, double deadline, const std::string& swaps_path,
                     run_figures& figures)
{
    const bool timed = s.kind == run_kind::timed;
    // COUNT| is read for every kind but used only by a timed run.
    const double count = figure_after(run.output, "COUNT|");
    figures.time_s = timed ? figure_after(run.output, "TIME|") : not_measured;
    // A zero or NaN TIME gives an infinite or NaN rate, which the frame-rate check below rejects.
    figures.fps = timed ? count / figures.time_s : figure_after(run.output, std::string(fps_line) + " ");
    if (timed)
        figures.peak_kib = static_cast<double>(run.peak_kib);
    else
        figures.startup_ms = figure_after(run.output, std::string(startup_ms_line) + " ");
    if (run.timed_out)
        return formatted("ran past its deadline of %.0f s and was ended", deadline);
    if (run.status != 0)
        return formatted("ended with status %.0f", run.status);
    // The test is written as a negation so that NaN, which fails every comparison, also counts as
    // no frame rate.
    if (!(figures.fps > 0 && figures.fps < HUGE_VAL))
        return "printed no frame rate";
    if (swaps_path.empty())
        return "";
    std::vector<std::uint64_t> swaps_ns;
    // Fewer than two swaps give no interval to time.
    if (!read_swap_times(swaps_path, swaps_ns) || swaps_ns.size() < 2)
        return "left no frame times: the recorder saw no glXSwapBuffers (a GL linked statically, or called "
               "past "
               "the symbol lookup?); --no-frame-times measures without it";
    add_frame_times(swaps_ns, figures);
    if (figures.paced.frames == 0)
        return formatted("drew no frame after its first %.0f s", counted_from_s);
    // COUNT is rounded to a whole number of frames before span_agrees checks it against TIME and
    // the recorder's span.
    if (timed && !span_agrees(swaps_ns, std::lround(count), figures.time_s, figures.span_s))
        return formatted("timed %.0f frames in TIME %.1f s, but the recorder's span of them is %.3f s", count,
                         figures.time_s, figures.span_s);
    return "";
}
