// The viewport check, with limits of the test's choosing.
#include "base/failure.h"
#include "memory_stream.h"
#include "window/gl_window.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewportLimit, TheWindowsOwnSizePassesOnePixelLessEitherWayFails)
{
    program_name = "rotavex";
    memory_stream out;
    check_viewport_limit(300, 300, true, out.file);
    check_viewport_limit(16384, 8192, false, out.file);
    EXPECT_EQ(out.text(), "GL_MAX_VIEWPORT_DIMS=300/300\n");
    // The limit's line, with -info, comes before the failure: here both on standard error, to show their
    // order.
    const std::string too_small =
        "rotavex: Error: Requested window size (300/300) larger than maximum supported by GL engine (";
    EXPECT_EXIT(check_viewport_limit(299, 300, true, stderr), testing::ExitedWithCode(1),
                testing::Eq("GL_MAX_VIEWPORT_DIMS=299/300\n" + too_small + "299/300).\n"));
    EXPECT_EXIT(check_viewport_limit(300, 299, false, stderr), testing::ExitedWithCode(1),
                testing::Eq(too_small + "300/299).\n"));
    EXPECT_EXIT(check_viewport_limit(0, 0, false, stderr), testing::ExitedWithCode(1),
                testing::Eq(too_small + "0/0).\n"));
}

} // namespace
