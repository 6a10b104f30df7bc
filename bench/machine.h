// The machine a measurement ran on, as the record keeps it.
#pragma once

#include <string>

struct machine {
    std::string kernel;        // system and release, as uname gives them
    std::string cpu_model;     // FreeBSD's sysctl hw.model, or Linux's /proc/cpuinfo
    long cpu_count = 0;        // processors online
    std::string cpu_governor;  // Linux's cpufreq governor of the first processor; "" where none says
    std::string display;       // DISPLAY
    bool private_xvfb = false; // on an Xvfb the scripts started for it
};

machine describe_machine();
