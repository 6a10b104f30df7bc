// Where rotavex's programs find one another and their data: by paths relative
// to the running program's own folder, the same in an installed tree (bin/,
// libexec/rotavex/, lib/rotavex/, share/rotavex/, or wherever configure put
// them) and in the build folder, which is laid out alike. So an install may
// move, and nothing of the build or source folders is compiled in.
#pragma once

#include <string>

struct install_layout {
    std::string self;    // the running program, where known
    std::string bin;     // rotavex and the commands
    std::string libexec; // the programs only the commands run, and the private display
    std::string lib;     // the frame-time recorder
    std::string data;    // the reference images
};

// The layout around the running program, which lives in bin; all empty where
// the system cannot tell where that is.
install_layout own_layout();

// The layout around a bin folder given.
install_layout layout_around(const std::string& bin);

// Returns at once when DISPLAY names a display. Otherwise runs the program
// again, with the same arguments, on a private virtual X server, through
// libexec's with-xvfb (the scripts' own), and ends as it ends; where Xvfb is
// not installed, with-xvfb says so in one line and ends with
// no_display_status, and so does this where with-xvfb cannot be run.
void use_private_display_unless_given(const install_layout& layout, char* argv[], int no_display_status);
