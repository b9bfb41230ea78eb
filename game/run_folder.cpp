// SPDX-License-Identifier: MIT
#include "game/run_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace game {

namespace {

namespace fs = std::filesystem;

// Settles where a run keeps its preferences: a given path is used as it stands, otherwise a fresh
// folder is made in the system's temporary directory, after a sweep of leftovers there. The
// process id in the folder's name ties the two together, since a later sweep reads it back to
// learn whether the owner still runs. The destructor removes only a folder made here, never a
// given file.
constexpr const char* kPrefix = "numbers-run-";

// The pid in "numbers-run-PID-XXXXXX", or 0 when the name is not of that form.
long pidOf(const std::string& name) {
    const std::string rest = name.substr(std::string(kPrefix).size());
    const size_t dash = rest.find('-');
    // At most nine digits pass, so std::stol cannot overflow even a 32-bit long. "1234-abcdef" has
    // its dash at 4 and gives 1234; "abcdef" has none and gives 0.
    if (dash == std::string::npos || dash == 0 || dash > 9) return 0;
    const std::string digits = rest.substr(0, dash);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stol(digits);
}

// Signal 0 delivers nothing and only tests for the process. A refusal with EPERM means it exists,
// so ESRCH alone counts as gone.
bool processGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

int sweepDeadRunFolders(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        // Kept apart from ec, so trouble with one entry does not end the loop.
        std::error_code st;
        // Only real folders: a link of that name is not followed, nor removed.
        if (it->symlink_status(st).type() != fs::file_type::directory || st) continue;
        const long pid = pidOf(name);
        bool dead = false;
        if (pid > 0) {
            dead = pid != ::getpid() && processGone(pid);
        } else if (name.size() == std::string(kPrefix).size() + 6) {
            const fs::file_time_type touched = fs::last_write_time(it->path(), st);
            dead = !st && touched < dayAgo;
        }
        // On an error remove_all returns the largest unsigned value, which is also above 0, so st
        // must be checked too.
        if (dead && fs::remove_all(it->path(), st) > 0 && !st) ++removed;
    }
    return removed;
}

RunPrefs::RunPrefs(const std::string& given) {
    if (!given.empty()) {
        file_ = given;
        return;
    }
    std::error_code ec;
    const fs::path tmp = fs::temp_directory_path(ec);
    if (ec) return;
    sweepDeadRunFolders(tmp.string());
    std::string pattern = (tmp / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern. If it fails, file_ stays empty.
    if (mkdtemp(pattern.data())) {
        dir_ = pattern;
        file_ = dir_ + "/prefs.txt";
    }
}

RunPrefs::~RunPrefs() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace game
