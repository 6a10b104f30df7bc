#include "report.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The first line of a file, or "" where there is none.
std::string first_line_in(const char* path)
{
    std::string line;
    std::ifstream file(path);
    std::getline(file, line);
    return line;
}

// The first line a shell command prints, or "".
std::string first_line_of(const char* command)
{
    std::string line;
    if (std::FILE* shell = popen(command, "r")) {
        for (int c; (c = std::getc(shell)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        pclose(shell);
    }
    return line;
}

} // namespace

record describe_machine()
{
    utsname system{};
    uname(&system);
    const char* display = std::getenv("DISPLAY");
    return {{"kernel", std::string(system.sysname) + " " + system.release},
            // FreeBSD's sysctl knows the model; Linux's has no such name, and /proc says it.
            {"cpu_model", first_line_of("sysctl -n hw.model 2>/dev/null || "
                                        "awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo")},
            {"cpu_count", sysconf(_SC_NPROCESSORS_ONLN)},
            // Linux's cpufreq says how the first processor's clock is governed; "" where nothing does.
            {"cpu_governor", first_line_in("/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor")},
            {"display", display ? display : ""},
            {"private_xvfb", std::getenv("ROTAVEX_PRIVATE_XVFB") != nullptr},
            {"rotavex_version", ROTAVEX_VERSION},
            // The checkout's commit, marked -dirty when it has changes; "" outside git.
            {"rotavex_commit",
             first_line_of("git -C '" ROTAVEX_SOURCE_DIR "' describe --always --dirty 2>/dev/null")}};
}

record lines_as_object(const std::string& text)
{
    record object = record::object();
    std::istringstream lines(text);
    for (std::string key, value; lines >> key && std::getline(lines >> std::ws, value);)
        object[key] = value;
    return object;
}
