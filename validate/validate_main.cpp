// Does this GL stack draw rotavex's wheels right? Draws a set of views through
// rotavex's own window and scene code, reads each back from the back buffer
// before its swap, and compares it with its reference image by picture_rule.
//
//   rotavex-validate [--out DIR] [--references DIR]   status 0 right, 1 wrong, 3 cannot judge,
//                                                     4 could not check; 2 with the usage
//   rotavex-validate --describe                       names the stack: renderer, version, vendor, visual
//   rotavex-validate --renew DIR                      draws the references anew into DIR, on llvmpipe only
//
// The references are share/rotavex/references beside the program, wherever it
// is installed. Without a DISPLAY it runs on a private Xvfb. A verdict it
// reaches ends with the line "verdict right", "verdict wrong" or "verdict
// cannot judge". Every failure on the way (no display or Xvfb, no context, no
// reference to read, an X error) is "could not check", status 4.
#include "base/failure.h"
#include "install_layout.h"
#include "picture_rule.h"
#include "verdict.h"
#include "scene/scene.h"
#include "window/gl_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <png.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct view {
    const char* name;
    int width, height; // a viewport at the window's lower left, through reshape_view
    float angle_deg;
};

// The first frame's angle; across one pitch of wheel 1 (18 degrees); around
// the wrap; and both branches of the projection.
const view views[] = {
    {"first-frame", 300, 300, 0.6f}, {"tooth-6.0", 300, 300, 6.0f},    {"tooth-12.0", 300, 300, 12.0f},
    {"tooth-17.3", 300, 300, 17.3f}, {"wrap-359.4", 300, 300, 359.4f}, {"wrap-360.0", 300, 300, 360.0f},
    {"wide-17.3", 300, 200, 17.3f},  {"tall-200.1", 200, 300, 200.1f},
};
constexpr int view_count = sizeof views / sizeof views[0];

const char* renderer = "";

// The verdict's own line, the last, and the status that goes with it.
[[noreturn]] void end_with(picture_verdict verdict)
{
    std::printf("%s %s\n", verdict_line_key, verdict_names[static_cast<int>(verdict)]);
    std::exit(std::fflush(stdout) == 0 ? static_cast<int>(verdict) : failure_status);
}

[[noreturn]] void cannot_judge(const char* why)
{
    std::printf("rotavex cannot judge on %s: %s\n", renderer, why);
    end_with(picture_verdict::cannot_judge);
}

// Xlib's own handlers would exit with 1, which is the verdict "wrong".
int on_x_error(Display* display, XErrorEvent* error)
{
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fail("Error: X error %s (request %d).\n", text, error->request_code);
}

int on_x_connection_lost(Display*)
{
    fail("Error: the connection to the X server was lost.\n");
}

// What the window's events have told since it was mapped again.
struct {
    int visibility = -1;
    int width = window_width, height = window_height;
} window_seen;

// Takes the queued events, and waits up to wait_ms for the window to show
// unobscured and no smaller than it was made; whether it does.
bool shows_whole(Display* display, int wait_ms)
{
    for (;; wait_ms -= 50) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == VisibilityNotify)
                window_seen.visibility = event.xvisibility.state;
            else if (event.type == ConfigureNotify)
                window_seen.width = event.xconfigure.width, window_seen.height = event.xconfigure.height;
        }
        const bool whole = window_seen.visibility == VisibilityUnobscured &&
                           window_seen.width >= window_width && window_seen.height >= window_height;
        if (whole || wait_ms <= 0)
            return whole;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
    }
}

rgb_picture draw_and_read(const view& shown, const gl_window& window)
{
    reshape_view(shown.width, shown.height);
    draw_scene(shown.angle_deg);
    rgb_picture picture{shown.width, shown.height,
                        std::vector<unsigned char>(3u * shown.width * shown.height)};
    const size_t row = 3u * shown.width;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < shown.height; ++y) // GL's rows start at the bottom, a picture's at the top
        glReadPixels(0, shown.height - 1 - y, shown.width, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     &picture.rgb[y * row]);
    if (glGetError() != GL_NO_ERROR)
        cannot_judge("a view could not be read back");
    glXSwapBuffers(window.display, window.window);
    return picture;
}

bool read_png(const std::string& path, rgb_picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture = {static_cast<int>(image.width), static_cast<int>(image.height),
               std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

void write_png(const std::string& path, const rgb_picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr))
        fail("Error: couldn't write '%s'.\n", path.c_str());
}

// The reference, the drawing, and their difference four times over, side by side.
rgb_picture side_by_side(rgb_picture reference, const rgb_picture& drawn)
{
    if (reference.width != drawn.width || reference.height != drawn.height)
        reference = {drawn.width, drawn.height, std::vector<unsigned char>(drawn.rgb.size())};
    rgb_picture joined{3 * drawn.width, drawn.height, {}};
    const size_t row = 3u * drawn.width;
    for (int y = 0; y < drawn.height; ++y) {
        const unsigned char* from = &reference.rgb[y * row];
        const unsigned char* to = &drawn.rgb[y * row];
        joined.rgb.insert(joined.rgb.end(), from, from + row);
        joined.rgb.insert(joined.rgb.end(), to, to + row);
        for (size_t i = 0; i < row; ++i)
            joined.rgb.push_back(static_cast<unsigned char>(std::min(255, 4 * std::abs(from[i] - to[i]))));
    }
    return joined;
}

// DIR as given, or else a new folder; made on the first view that differs.
std::string folder_for_views(std::string dir)
{
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rotavex-validate.XXXXXX";
        if (!mkdtemp(dir.data()))
            fail("Error: couldn't make a folder for the views that differ.\n");
    } else if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        fail("Error: couldn't make the folder '%s'.\n", dir.c_str());
    }
    return dir;
}

} // namespace

int main(int argc, char* argv[])
{
    program_name = argv[0];
    failure_status = static_cast<int>(picture_verdict::could_not_check);
    const install_layout layout = own_layout();
    std::string mode, out_dir, references = layout.data + "/references";
    bool check_options = false, usage = false; // --out or --references; a usage error
    for (int i = 1; i < argc && !usage; ++i) {
        const std::string arg = argv[i];
        const bool has_value = arg == "--out" || arg == "--references" || arg == "--renew";
        if ((has_value && i + 1 == argc) || (arg != "--describe" && !has_value) || !mode.empty())
            usage = true;
        else if (arg == "--out")
            out_dir = argv[++i], check_options = true;
        else if (arg == "--references")
            references = argv[++i], check_options = true;
        else
            mode = arg, references = arg == "--renew" ? argv[++i] : references;
    }
    // The check's options belong to the check alone, in any order.
    if (usage || (check_options && !mode.empty())) {
        std::fprintf(stderr,
                     "usage: %s [--out DIR] [--references DIR]\n"
                     "       %s --describe\n"
                     "       %s --renew DIR\n",
                     program_name, program_name, program_name);
        return static_cast<int>(picture_verdict::usage);
    }
    const bool renew = mode == "--renew";
    use_private_display_unless_given(layout, argv, failure_status);

    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_connection_lost);
    const gl_window window = open_gl_window(nullptr, false, false, stdout);
    init_scene(window_width, window_height, false, stdout);
    const auto gl_text = [](GLenum name) {
        const GLubyte* text = glGetString(name);
        return text ? reinterpret_cast<const char*>(text) : "";
    };
    renderer = gl_text(GL_RENDERER);
    if (mode == "--describe") {
        XWindowAttributes attributes;
        XGetWindowAttributes(window.display, window.window, &attributes);
        std::printf("renderer %s\nversion %s\nvendor %s\nvisual 0x%lx, depth %d\n", renderer,
                    gl_text(GL_VERSION), gl_text(GL_VENDOR), XVisualIDFromVisual(attributes.visual),
                    attributes.depth);
        return std::fflush(stdout) == 0 ? 0 : failure_status;
    }
    if (renew && std::strncmp(renderer, "llvmpipe", 8) != 0)
        fail("Error: the references are drawn on llvmpipe, not on %s.\n", renderer);
    for (const GLenum channel : {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS}) {
        GLint bits = 0;
        glGetIntegerv(channel, &bits);
        if (bits < 8)
            cannot_judge("the visual has fewer than 8 bits a channel, and dithering moves every lit pixel");
    }
    GLint sample_buffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    if (sample_buffers > 0)
        cannot_judge("the driver forces multisampling, which blends every edge");

    // Mapped again, now that its visibility is followed: open_gl_window mapped it unwatched.
    XSelectInput(window.display, window.window, StructureNotifyMask | VisibilityChangeMask);
    XUnmapWindow(window.display, window.window);
    XMapWindow(window.display, window.window);
    if (!shows_whole(window.display, 10000))
        cannot_judge("the window did not show whole and unobscured");
    std::vector<rgb_picture> drawn;
    for (const view& shown : views)
        drawn.push_back(draw_and_read(shown, window));
    if (!shows_whole(window.display, 0))
        cannot_judge("the window was covered or resized while the views were read");

    int differing_views = 0;
    for (int i = 0; i < view_count; ++i) {
        const std::string reference_path = references + "/" + views[i].name + ".png";
        rgb_picture reference;
        const bool have_reference = read_png(reference_path, reference);
        if (!have_reference && !renew)
            fail("Error: couldn't read the reference image '%s'.\n", reference_path.c_str());
        const picture_difference difference = compare_pictures(reference, drawn[i]);
        const char* verdict = renew                  ? (have_reference ? "old/new" : "new")
                              : difference.matches() ? "matches"
                                                     : "differs";
        std::printf("%-12s %-8s %5d pixels differ by more than %d in a channel, %d of them off an edge (at "
                    "most %d)\n",
                    views[i].name, verdict, difference.differing_pixels, channel_tolerance,
                    difference.off_edge_pixels, off_edge_bound);
        if (renew) {
            write_png(reference_path, drawn[i]);
        } else if (!difference.matches()) {
            ++differing_views;
            out_dir = folder_for_views(out_dir);
            const std::string path = out_dir + "/" + views[i].name + ".png";
            write_png(path, side_by_side(reference, drawn[i]));
            std::printf("%-12s reference, drawing and difference in %s\n", views[i].name, path.c_str());
        }
    }
    if (renew)
        return std::fflush(stdout) == 0 ? 0 : failure_status;
    if (differing_views == 0)
        std::printf("rotavex draws right on %s (%d views)\n", renderer, view_count);
    else
        std::printf("rotavex draws wrong on %s: %d of %d views differ\n", renderer, differing_views,
                    view_count);
    end_with(differing_views == 0 ? picture_verdict::right : picture_verdict::wrong);
}
