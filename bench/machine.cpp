/*
 * Gathers the host's description for the record: kernel and release from uname, the processor
 * model from sysctl or /proc/cpuinfo, the online processor count, the first processor's governor,
 * DISPLAY and whether ROTAVEX_PRIVATE_XVFB is set.
 */
#include "machine.h"

#include <sys/types.h>
#include <sys/utsname.h>
#include <unistd.h>
#ifdef __FreeBSD__
#include <sys/sysctl.h>
#endif

#include <cstdlib>
#include <fstream>

namespace {

// The first line of a file, or "" where there is none.
std::string first_line_in(const char* path)
{
    std::string line;
    std::ifstream file(path);
    // A missing or unreadable file fails the getline and leaves the line empty.
    std::getline(file, line);
    return line;
}

std::string processor_model()
{
#ifdef __FreeBSD__
    char model[256] = "";
    size_t size = sizeof model;
    return sysctlbyname("hw.model", model, &size, nullptr, 0) == 0 ? model : "";
#else
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0 && line.find(": ") != std::string::npos)
            return line.substr(line.find(": ") + 2);
    return "";
#endif
}

} // namespace

machine describe_machine()
{
    // Zeroed first, so a failed uname gives empty names.
    utsname system{};
    uname(&system);
    const char* display = std::getenv("DISPLAY");
    return {std::string(system.sysname) + " " + system.release,
            processor_model(),
            sysconf(_SC_NPROCESSORS_ONLN),
            first_line_in("/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor"),
            display ? display : "",
            std::getenv("ROTAVEX_PRIVATE_XVFB") != nullptr};
}
