/*
 * own_layout reads the running program's path, takes its folder as bin and builds the other
 * folders from it through layout_around. use_private_display_unless_given uses that layout to run
 * the program again under libexec's with-xvfb when DISPLAY is unset or empty.
 */
#include "install_layout.h"

#include <sys/types.h>
#include <unistd.h>
#ifdef __FreeBSD__
#include <sys/sysctl.h>
#endif

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The running program's path, as the system knows it: FreeBSD mounts no
// /proc by default, so it asks sysctl there.
std::string own_path()
{
    char path[PATH_MAX + 1] = "";
#ifdef __FreeBSD__
    int name[] = {CTL_KERN, KERN_PROC, KERN_PROC_PATHNAME, -1};
    // One byte is held back, and the array starts zero-filled, so the path stays terminated.
    size_t size = sizeof path - 1;
    if (sysctl(name, 4, path, &size, nullptr, 0) != 0)
        return "";
#else
    // readlink adds no terminator, so one byte is held back here and the terminator is written by
    // hand below.
    const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return "";
    path[size] = '\0';
#endif
    return path;
}

} // namespace

install_layout layout_around(const std::string& bin)
{
    return {"", bin, bin + "/" ROTAVEX_BIN_TO_LIBEXEC, bin + "/" ROTAVEX_BIN_TO_LIB,
            bin + "/" ROTAVEX_BIN_TO_DATA};
}

install_layout own_layout()
{
    const std::string path = own_path();
    const size_t slash = path.rfind('/');
    // A path with no slash, including the empty one from a failed lookup, gives an all-empty
    // layout.
    if (slash == std::string::npos)
        return {};
    install_layout layout = layout_around(path.substr(0, slash));
    layout.self = path;
    return layout;
}

void use_private_display_unless_given(const install_layout& layout, char* argv[], int no_display_status)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return;
    const std::string with_xvfb = layout.libexec + "/with-xvfb";
    std::vector<char*> args{const_cast<char*>(with_xvfb.c_str()), const_cast<char*>(layout.self.c_str())};
    for (char** arg = argv + 1; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    // with-xvfb reads this status from the environment for its own ending where Xvfb is missing.
    setenv("ROTAVEX_NO_DISPLAY_STATUS", std::to_string(no_display_status).c_str(), 1);
    // With self empty, execv is skipped and the program ends with the failure line and
    // no_display_status.
    if (!layout.self.empty())
        execv(with_xvfb.c_str(), args.data());
    std::fprintf(stderr, "%s: no DISPLAY, and %s could not start a private one\n", argv[0],
                 with_xvfb.c_str());
    std::exit(no_display_status);
}
