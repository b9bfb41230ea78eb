// SPDX-License-Identifier: MIT
#pragma once
// The engine's preferences file on its own, for tests of its format and of its writes: the
// same store engine::prefs reads and writes in a run.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::detail {
class PrefsStore;
}

namespace engine::testing {

class PrefsFile {
public:
    // The largest file the store reads or writes.
    static const size_t kMaxFileBytes;

    // path: the file; log: receives the one line written when the file cannot be read.
    PrefsFile(std::string path, std::function<void(const std::string&)> log);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    std::string get(const std::string& key, const std::string& fallback) const;
    bool has(const std::string& key) const;
    // Writes the whole file at once; false (and a log line) when it cannot be written.
    bool set(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& values() const;

private:
    std::unique_ptr<detail::PrefsStore> store_;
};

}  // namespace engine::testing
