// Looks up glXSwapBuffers by name, as a program that does so would, and
// another GLX function, and says which library each address came from: with
// the frame-time recorder preloaded, the swap must be the recorder's and the
// other GLX's own.
#include <GL/glx.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

const char* library_of(void (*function)())
{
    Dl_info found{};
    return function && dladdr(reinterpret_cast<void*>(function), &found) && found.dli_fname ? found.dli_fname
                                                                                            : "nowhere";
}

} // namespace

int main()
{
    const auto name = [](const char* text) { return reinterpret_cast<const GLubyte*>(text); };
    std::printf("glXSwapBuffers %s\nglXSwapBuffers (ARB) %s\nglXQueryVersion %s\n",
                library_of(glXGetProcAddress(name("glXSwapBuffers"))),
                library_of(glXGetProcAddressARB(name("glXSwapBuffers"))),
                library_of(glXGetProcAddress(name("glXQueryVersion"))));
    return 0;
}
