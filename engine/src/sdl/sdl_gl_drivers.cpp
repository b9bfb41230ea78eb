// SPDX-License-Identifier: MIT
// The GL driver a renderer loaded stays loaded until the process ends. SDL unloads libGL when
// it quits, and with it Mesa's driver (swrast_dri.so and the libraries it brings), whose own
// allocations made once per process are never freed by design; a leak check at exit then sees
// them from code no longer there, with no name to tell them by. Kept loaded, they carry their
// library's name, as the system libraries' do (tests/sdl/lsan.supp).
#include "sdl_parts.h"

#if defined(__EMSCRIPTEN__) || !defined(__linux__)

namespace engine::sdl {

void keepGlDriversLoaded() {}

}  // namespace engine::sdl

#else

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine::sdl {

void keepGlDriversLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libglapi.so") ||
                         std::strstr(name, "libGLX_mesa.so") || std::strstr(name, "libEGL_mesa.so")))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD opens only what is loaded already, and marks it never to be unloaded; the
    // handle is kept on purpose.
    for (const std::string& d : drivers) (void)dlopen(d.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine::sdl

#endif
