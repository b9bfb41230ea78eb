// SPDX-License-Identifier: MIT
// Where a run keeps the user's files when its configuration names none.
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"

namespace engine {

std::string defaultPrefsFile(const std::string& appName) {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / appName / "prefs.txt").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".config" / appName / "prefs.txt").string();
    return appName + "-prefs.txt";
}

}  // namespace engine
