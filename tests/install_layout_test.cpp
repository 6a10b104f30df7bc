// Where the programs find one another: around the running program's own
// folder, as the system tells it, by the same relative paths in an install
// and in the build folder, which is laid out alike.
#include "install_layout.h"
#include "runs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

bool is_file(const std::string& path)
{
    struct stat found;
    return stat(path.c_str(), &found) == 0 && S_ISREG(found.st_mode);
}

TEST(InstallLayout, FoundAroundTheRunningProgramsOwnFolder)
{
    const install_layout own = own_layout();
    ASSERT_NE(own.self, "");
    EXPECT_EQ(own.self, own.bin + "/instrument_tests");
    EXPECT_TRUE(is_file(own.self));
    // Moved anywhere, the folders move with it: nothing is a path compiled in.
    const install_layout moved = layout_around("/somewhere/else/bin");
    EXPECT_EQ(moved.libexec.rfind("/somewhere/else/bin/", 0), 0u);
    EXPECT_EQ(moved.data.rfind("/somewhere/else/bin/", 0), 0u);
    // In the build folder, under bin/, every program the measuring program starts is where it looks.
    const program_paths built = programs_in(layout_around(BUILD_BIN_DIR));
    for (const std::string& path : {built.rotavex, built.frames, built.validate, built.recorder})
        EXPECT_TRUE(is_file(path)) << path;
    EXPECT_TRUE(is_file(layout_around(BUILD_BIN_DIR).data + "/references/first-frame.png"));
    EXPECT_TRUE(is_file(layout_around(BUILD_BIN_DIR).libexec + "/with-xvfb"));
}

} // namespace
