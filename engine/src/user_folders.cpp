// SPDX-License-Identifier: MIT
// Where a run keeps the user's files when its configuration names none, by the XDG base
// directory rules: only absolute values count, and a home that is not a folder is no home
// (HOME=/nonexistent is how services say "none"), so nothing is written in the working folder
// or made up where nobody chose.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"

namespace engine {

std::string defaultPrefsFile(const std::string& appName) {
    namespace fs = std::filesystem;
    const auto absolute = [](const char* name) -> const char* {
        const char* v = std::getenv(name);
        return v && fs::path(v).is_absolute() ? v : nullptr;
    };
    if (const char* xdg = absolute("XDG_CONFIG_HOME")) return (fs::path(xdg) / appName / "prefs.txt").string();
    std::error_code ec;
    if (const char* home = absolute("HOME"); home && fs::is_directory(home, ec))
        return (fs::path(home) / ".config" / appName / "prefs.txt").string();
    return "";
}

}  // namespace engine
