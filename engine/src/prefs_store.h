// SPDX-License-Identifier: MIT
#pragma once
// The preference file behind engine::prefs: one store per run, owned by the engine context.
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine::detail {

class PrefsStore {
public:
    // path: the file, or empty for none (no home folder: the values live in memory); log:
    // receives the one line written when the file cannot be read.
    PrefsStore(std::string path, std::function<void(const std::string&)> log);
    std::string get(const std::string& key, const std::string& fallback) const;
    bool has(const std::string& key) const;
    // Writes the whole file atomically (temporary file, flush, fsync, rename). Through a
    // symlink the file it leads to is replaced; anything else that is not a regular file
    // (a device node, a folder) is left alone. Returns false (and logs) when the file
    // cannot be written; the value is kept in memory, unless it would make the file larger
    // than kMaxFileBytes. The rewritten file keeps the mode of the one it replaces. A file
    // or folder without write permission is never replaced: the value is kept in memory and
    // the first such write logs one line, later ones nothing. A file that did not read as a
    // preference file (another file, a damaged one, one behind a link planted by another user
    // in a shared folder) is never replaced: its one line was logged on reading. True once
    // the file is in place.
    bool set(const std::string& key, const std::string& value);
    const std::string& path() const { return path_; }
    const std::map<std::string, std::string>& values() const { return values_; }

    // Larger files are refused on reading and never written: a few settings fit many times.
    static constexpr size_t kMaxFileBytes = 16 * 1024;

private:
    void load();
    std::string path_;
    std::function<void(const std::string&)> log_;
    std::map<std::string, std::string> values_;
    bool tmpSwept_ = false;  // leftovers of killed writers are removed at the first write
    bool readOnlyReported_ = false;
    // Values live in memory only: no home folder, or a file that does not read as ours (not
    // a preference file, damaged, a link another user planted), which is never written over.
    bool kept_ = false;
};

// The running engine's store.
PrefsStore& prefsStore();

}  // namespace engine::detail
