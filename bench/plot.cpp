/*
 * Draws the frame-time picture. Each step's data and a gnuplot script are written into a new
 * temporary folder, gnuplot runs the script, and then those files and the folder are removed. The
 * upper plot draws each step's first_ms from the last finished round against accumulated seconds.
 * The lower plot adds up every round's histogram bins for each step and shows them as percentage
 * steps. Success means gnuplot exited with status 0 and left a non-empty file at the path.
 */
#include "plot.h"

#include "children.h"
#include "plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// A string gnuplot reads as it is: in single quotes, each one in it doubled.
std::string gnuplot_string(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

const char* terminal_for(const std::string& format)
{
    // Any format other than png or svg falls through to PDF; parse_plan has already limited the
    // path to these three.
    return format == "png"   ? "pngcairo size 1000,750 font ',10'"
           : format == "svg" ? "svg size 1000,750 font ',10'"
                             : "pdfcairo size 10in,7.5in font ',10'";
}

// Each step's frames over time, and its share of the frames counted in each bin, as gnuplot's data files.
void write_data(const std::string& folder, const measurement& m)
{
    for (size_t step = 0; step < m.steps.size(); ++step) {
        std::ofstream over_time(folder + "/time-" + std::to_string(step));
        double since_s = 0;
        // Accumulates seconds, so frames of 16 and 17 ms become the points (0.016, 16) and (0.033,
        // 17).
        for (const double ms : m.rounds.back()[step].first_ms)
            over_time << (since_s += ms / 1000) << ' ' << ms << '\n';
        // Sums each bin index across all rounds; total is every counted frame of the step, so the
        // step's percentages add up to 100.
        std::map<int, double> counts;
        double total = 0;
        for (const round_figures& round : m.rounds)
            for (const auto& [index, count] : round[step].bins)
                counts[index] += static_cast<double>(count), total += static_cast<double>(count);
        // Every bin from the first to the last, the empty ones too, so that the steps fall to 0 between.
        std::ofstream distribution(folder + "/distribution-" + std::to_string(step));
        // begin and rbegin need a non-empty map; a step with no bins gets an empty file.
        // counts[index] inserts 0 for missing bins, and the x value is first_edge_ms times
        // bin_ratio to the power of the index.
        if (!counts.empty())
            for (int index = counts.begin()->first; index <= counts.rbegin()->first; ++index)
                distribution << first_edge_ms * std::pow(bin_ratio, index) << ' '
                             << 100 * counts[index] / total << '\n';
    }
}

} // namespace

std::string find_gnuplot()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    // An empty PATH entry stands for the current folder, so "/usr/bin:" tries /usr/bin/gnuplot and
    // then ./gnuplot; start <= size makes the trailing empty entry count.
    for (size_t start = 0, end; start <= folders.size(); start = end + 1) {
        end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/gnuplot";
        if (is_executable_file(candidate))
            return candidate;
    }
    return "";
}

std::string plot_frame_times(const std::string& gnuplot, const std::string& path, const measurement& m)
{
    // Needed because write_data reads m.rounds.back().
    if (m.rounds.empty())
        return "no round finished, so no picture";
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/rotavex-plot.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, in the string's own writable buffer.
    if (!mkdtemp(folder.data()))
        return "could not make a folder for the picture's data";
    write_data(folder, m);
    std::string lines, distributions;
    for (size_t step = 0; step < m.steps.size(); ++step) {
        const std::string title = " title " + gnuplot_string(m.steps[step].key);
        lines += std::string(step ? ", " : "") + gnuplot_string(folder + "/time-" + std::to_string(step)) +
                 " with lines" + title;
        distributions += std::string(step ? ", " : "") +
                         gnuplot_string(folder + "/distribution-" + std::to_string(step)) + " with steps" +
                         title;
    }
    const std::string script = folder + "/frame-times.gp";
    std::ofstream(script) << "set terminal " << terminal_for(plot_format_of(path)) << "\n"
                          << "set output " << gnuplot_string(path) << "\n"
                          << "set multiplot layout 2,1\n"
                          << "set grid\nset key top right\nset logscale y\n"
                          << "set title 'Frame times across the first " << first_seconds_kept
                          << " s of the last run'\n"
                          << "set xlabel 'seconds since the first frame'\nset ylabel 'frame time (ms)'\n"
                          << "plot " << lines << "\n"
                          << "unset logscale y\nset logscale x\n"
                          << "set title 'Distribution of the frame times, every run, from " << counted_from_s
                          << " s on'\n"
                          << "set xlabel 'frame time (ms)'\nset ylabel 'frames (%) a 1 % bin'\n"
                          << "plot " << distributions << "\n"
                          << "unset multiplot\n";
    const child_result run = run_child({gnuplot, script}, {}, 60, true);
    // The data files are removed whether or not gnuplot succeeded; rmdir only succeeds once the
    // folder is empty.
    for (size_t step = 0; step < m.steps.size(); ++step) {
        std::remove((folder + "/time-" + std::to_string(step)).c_str());
        std::remove((folder + "/distribution-" + std::to_string(step)).c_str());
    }
    std::remove(script.c_str());
    rmdir(folder.c_str());
    struct stat drawn;
    // A zero exit status alone is not trusted: the picture must exist and hold bytes.
    if (run.status != 0 || stat(path.c_str(), &drawn) != 0 || drawn.st_size == 0)
        return "gnuplot could not draw " + path + ": " + run.output;
    return "";
}
