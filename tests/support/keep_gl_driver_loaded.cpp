// Under LeakSanitizer: keeps the system's OpenGL driver mapped until the
// process ends. The driver holds a few allocations for its whole life and is
// unloaded at shutdown, after which the sanitizer can neither reach them nor
// name the library they came from; kept loaded, they stay reachable and the
// report covers only the project's own memory.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool kDriverPinned = [] {
  for (const char* library :
       {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
    dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  return true;
}();

}  // namespace
#endif
