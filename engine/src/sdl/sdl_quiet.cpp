// SPDX-License-Identifier: MIT
// Keeps the libraries under SDL from writing to the terminal: with no sound card, ALSA prints
// a page of its own errors before the backend's one clear line. NUMBERS_SDL_LOG=1 lets them
// through again, for finding out why the sound or the window does not start.
#include "sdl_parts.h"

#ifdef __EMSCRIPTEN__

namespace engine::sdl {

// A browser has no ALSA, and no dynamic loading to reach it with.
void quietLibraryNoise() {}

}  // namespace engine::sdl

#else

#include <dlfcn.h>

#include <cstdlib>

namespace engine::sdl {

namespace {

extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool noiseWanted() {
    const char* v = std::getenv("NUMBERS_SDL_LOG");
    return v && *v && *v != '0';
}

}  // namespace

void quietLibraryNoise() {
    if (noiseWanted()) return;
    // SDL opens ALSA itself, later and by this same name; the handler lives in that one copy,
    // which stays loaded for the process. No ALSA on the machine: nothing to quiet.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsaError);
}

}  // namespace engine::sdl

#endif
