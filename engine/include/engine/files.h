// SPDX-License-Identifier: MIT
#pragma once
// Files a run writes (preferences, screenshots, traces), written as git and SQLite write
// theirs: into a temporary file made afresh in the file's own folder, flushed, then renamed
// over the file, so a crash, a full disk or a kill never leaves half a file under its name;
// never through a link that another user could have planted in a shared folder; and never
// over something that is not a regular file.
#include <filesystem>
#include <string>

namespace engine {

// bytes replace path (or the file its own links lead to). "" once the file is in place,
// else why (and nothing changed).
std::string replaceFile(const std::string& path, const std::string& bytes);

// A file written bit by bit (a trace): the temporary is made at once, for the caller's stream
// to open; commit() puts it in place. Dropped uncommitted, it leaves nothing.
class PendingFile {
public:
    explicit PendingFile(const std::string& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // "" when the temporary exists, else why it could not be made.
    const std::string& error() const { return error_; }
    const std::string& temporary() const { return tmp_; }
    // "" once the file stands under its name, else why. The caller has closed its stream.
    std::string commit();

private:
    std::filesystem::path target_;
    std::string tmp_, error_;
};

}  // namespace engine
