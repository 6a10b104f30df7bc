// Scene set-up, projection and drawing, as recorded GL calls.
#include "exact_values.h"
#include "memory_stream.h"
#include "recording_gl.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What init_scene writes, with each glGetString call among it as a line.
std::string init_scene_output(bool print_info)
{
    memory_stream out;
    reset_recording();
    gl_string_log = out.file;
    init_scene(300, 300, print_info, out.file);
    gl_string_log = nullptr;
    return out.text();
}

// The calls outside the display lists, their glNewList and glEndList among them, then those in each list.
std::vector<std::vector<gl_call>> split_at_lists(const std::vector<gl_call>& calls)
{
    std::vector<std::vector<gl_call>> parts(1);
    size_t part = 0;
    for (const gl_call& call : calls) {
        part = call.name == "glEndList" ? 0 : part;
        parts[part].push_back(call);
        if (call.name == "glNewList") {
            parts.emplace_back();
            part = parts.size() - 1;
        }
    }
    return parts;
}

std::vector<std::string> projection(int width, int height, const std::string& frustum)
{
    const std::string viewport =
        "glViewport(0, 0, " + std::to_string(width) + ", " + std::to_string(height) + ")";
    return std::vector<std::string>({viewport, "glMatrixMode(5889)", "glLoadIdentity()", frustum,
                                     "glMatrixMode(5888)", "glLoadIdentity()", "glTranslatef(0, 0, -40)"});
}

TEST(InitScene, CallsInOrderAndTheInfoLinesEachFetchedJustBeforeItIsPrinted)
{
    gl_string_answers = {{GL_RENDERER, "soft pixels"}, {GL_VERSION, "1.4 test"}, {GL_VENDOR, "nobody"}};
    for (const bool info : {false, true}) {
        const std::string output = init_scene_output(info);
        // A null answer (here GL_EXTENSIONS) prints as empty.
        EXPECT_EQ(output, info ? "glGetString(7937)\nGL_RENDERER   = soft pixels\nglGetString(7938)\n"
                                 "GL_VERSION    = 1.4 test\nglGetString(7936)\nGL_VENDOR     = nobody\n"
                                 "glGetString(7939)\nGL_EXTENSIONS = \n"
                               : "");
        std::vector<std::string> expected = projection(300, 300, "glFrustum(-1, 1, -1, 1, 5, 60)");
        if (info)
            expected.insert(expected.end(), {"glGetString(7937)", "glGetString(7938)", "glGetString(7936)",
                                             "glGetString(7939)"});
        expected.insert(expected.end(),
                        {"glLightfv(16384, 4611, 5, 5, 10, 0)", "glEnable(2884)", "glEnable(2896)",
                         "glEnable(16384)", "glEnable(2929)", "glGenLists(1)", "glNewList(1, 4864)",
                         "glEndList()", "glGenLists(1)", "glNewList(2, 4864)", "glEndList()", "glGenLists(1)",
                         "glNewList(3, 4864)", "glEndList()", "glEnable(2977)"});
        EXPECT_EQ(describe_all(split_at_lists(recorded_calls)[0]), expected) << info;
    }
    gl_string_answers.clear();
}

// Its wheel is known by the sizes of its six primitives (the teeth) and by
// the first two vertices of its front face, on the hole and the root circle
// at angle 0 (the radii and the width).
TEST(InitScene, EachListHoldsItsMaterialThenItsWheel)
{
    const struct {
        std::vector<double> material;
        std::vector<size_t> vertices;
        std::vector<double> hole, root;
    } wheels[] = {
        // clang-format off
        {{1028, 5634, 0.8f, 0.1f, 0.0f, 1.0f}, {82, 80, 82, 80, 162, 42}, {1.0f, 0.0f, 0.5f}, {3.65f, 0.0f, 0.5f}},
        {{1028, 5634, 0.0f, 0.8f, 0.2f, 1.0f}, {42, 40, 42, 40, 82, 22}, {0.5f, 0.0f, 1.0f}, {1.65f, 0.0f, 1.0f}},
        {{1028, 5634, 0.2f, 0.2f, 1.0f, 1.0f}, {42, 40, 42, 40, 82, 22}, {1.3f, 0.0f, 0.25f}, {1.65f, 0.0f, 0.25f}},
        // clang-format on
    };
    init_scene_output(false);
    const std::vector<std::vector<gl_call>> lists = split_at_lists(recorded_calls);
    ASSERT_EQ(lists.size(), 4u);
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE("list " + std::to_string(n + 1));
        const std::vector<gl_call>& list = lists[n + 1];
        std::vector<size_t> vertices;
        for (const primitive& p : primitives_of(list))
            vertices.push_back(p.vertices.size());
        EXPECT_EQ(vertices, wheels[n].vertices);
        ASSERT_GT(list.size(), 5u);
        EXPECT_EQ(list[0].name, "glMaterialfv");
        EXPECT_EQ(list[0].args, wheels[n].material);
        // After glShadeModel, the front's normal and its glBegin.
        EXPECT_EQ(list[4].args, wheels[n].hole);
        EXPECT_EQ(list[5].args, wheels[n].root);
    }
}

TEST(ReshapeView, FrustumKeepsTheShorterSideAtOne)
{
    const struct {
        int width, height;
        const char* frustum;
    } cases[] = {
        {300, 300, "glFrustum(-1, 1, -1, 1, 5, 60)"},
        {600, 300, "glFrustum(-2, 2, -1, 1, 5, 60)"},
        {300, 600, "glFrustum(-1, 1, -2, 2, 5, 60)"},
        {301, 300, "glFrustum(-1.00333332, 1.00333332, -1, 1, 5, 60)"},
        {0, 0, "glFrustum(-1, 1, -1, 1, 5, 60)"},
        {0, 300, "glFrustum(-1, 1, -300, 300, 5, 60)"},
        {-5, 1, "glFrustum(-1, 1, -1, 1, 5, 60)"},
    };
    for (const auto& c : cases) {
        reset_recording();
        reshape_view(c.width, c.height);
        // A size below 1, which X never reports, is taken as 1.
        EXPECT_EQ(describe_all(recorded_calls),
                  projection(std::max(c.width, 1), std::max(c.height, 1), c.frustum));
    }
    // The ratio is single precision, widened before the two quotients.
    reset_recording();
    reshape_view(301, 300);
    EXPECT_EQ(recorded_calls[3].args[0], -frustum_right_301x300);
    EXPECT_EQ(recorded_calls[3].args[1], frustum_right_301x300);
}

std::vector<std::string> draw(float angle_deg)
{
    reset_recording();
    draw_scene(angle_deg);
    return describe_all(recorded_calls);
}

TEST(DrawScene, TwentyOneCallsPlacingTheWheels)
{
    init_scene_output(false);
    // The view's rotation, then each wheel under its own translation and rotation.
    std::vector<std::string> expected({"glClear(16640)", "glPushMatrix()", "glRotatef(20, 1, 0, 0)",
                                       "glRotatef(30, 0, 1, 0)", "glRotatef(0, 0, 0, 1)"});
    expected.insert(expected.end(),
                    {"glPushMatrix()", "glTranslatef(-3, -2, 0)", "glRotatef(0, 0, 0, 1)", "glCallList(1)",
                     "glPopMatrix()", "glPushMatrix()", "glTranslatef(3.0999999, -2, 0)",
                     "glRotatef(-9, 0, 0, 1)", "glCallList(2)", "glPopMatrix()", "glPushMatrix()",
                     "glTranslatef(-3.0999999, 4.19999981, 0)", "glRotatef(-25, 0, 0, 1)", "glCallList(3)",
                     "glPopMatrix()", "glPopMatrix()"});
    EXPECT_EQ(draw(0.0f), expected);
    // Only the wheels' own rotations follow the angle; those at 360 stand as at 0. Some need the doubled
    // angle, taken from -9 and -25 in double, rounded to single.
    for (const auto& angles : wheel_angles) {
        std::vector<std::string> calls = draw(angles[0]);
        for (size_t wheel = 0; wheel < 3; ++wheel) {
            EXPECT_EQ(recorded_calls[7 + 5 * wheel].args[0], angles[wheel])
                << angles[0] << ", wheel " << wheel;
            calls[7 + 5 * wheel] = expected[7 + 5 * wheel];
        }
        EXPECT_EQ(calls, expected) << angles[0];
    }
}

} // namespace
