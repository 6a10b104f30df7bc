// A GLX that does nothing: its glXSwapBuffers returns at once, so that the
// frame-time recorder can be tried without a display.
extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(void*, unsigned long) {}
