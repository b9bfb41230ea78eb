// SPDX-License-Identifier: MIT
#pragma once
// Headless runs and screenshots keep their preferences apart from the player's: in the file
// given, else in a temporary folder "numbers-run-PID-XXXXXX" that goes with the run. A run
// killed outright cannot remove its folder, so each new one first removes the folders of
// runs whose process is gone, as the preference writer does with its temporary files.
#include <string>

namespace game {

class RunPrefs {
public:
    explicit RunPrefs(const std::string& given);
    ~RunPrefs();
    RunPrefs(const RunPrefs&) = delete;
    RunPrefs& operator=(const RunPrefs&) = delete;
    const std::string& file() const { return file_; }

private:
    std::string dir_, file_;
};

// Removes, in folder, the run folders of processes no longer running: "numbers-run-PID-*"
// with a PID that names no process, and folders of the older unnamed kind
// ("numbers-run-XXXXXX") untouched for a day. Returns how many it removed.
int sweepDeadRunFolders(const std::string& folder);

}  // namespace game
