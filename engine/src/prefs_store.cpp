#include "prefs_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define NUMBERS_PREFS_POSIX 1
#endif

namespace engine::detail {

namespace {
std::string processTag() {
#ifdef NUMBERS_PREFS_POSIX
    return "." + std::to_string(::getpid());
#else
    return "";
#endif
}


namespace fs = std::filesystem;

constexpr const char* kHeader = "numbers-prefs 1";
constexpr const char* kEnd = "end";

// Keys also escape '=' because the first unescaped '=' ends the key.
std::string escape(const std::string& s, bool isKey) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '=' && isKey) out += "\\=";
        else out += c;
    }
    return out;
}

// Parses one "key=value" line; nullopt when it is not one this store could have written.
std::optional<std::pair<std::string, std::string>> parseLine(const std::string& line) {
    std::string key, value;
    std::string* out = &key;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size()) return std::nullopt;
            const char e = line[i];
            if (e == '\\') *out += '\\';
            else if (e == 'n') *out += '\n';
            else if (e == '=' && out == &key) *out += '=';
            else return std::nullopt;
        } else if (c == '=' && out == &key) {
            out = &value;
        } else {
            *out += c;
        }
    }
    if (out == &key) return std::nullopt;
    return std::make_pair(std::move(key), std::move(value));
}

std::string errnoText(int err) { return std::strerror(err); }

// Flushes a file or directory to the disk. Not available everywhere; without it the rename
// still keeps the file whole, only the latest write may be lost on power failure.
bool syncFd([[maybe_unused]] FILE* f) {
#ifdef NUMBERS_PREFS_POSIX
    return ::fsync(::fileno(f)) == 0;
#else
    return true;
#endif
}

void syncDirectory([[maybe_unused]] const fs::path& dir) {
#ifdef NUMBERS_PREFS_POSIX
    const std::string name = dir.empty() ? std::string(".") : dir.string();
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse to sync a directory
    ::close(fd);
#endif
}

}  // namespace

PrefsStore::PrefsStore(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), log_(std::move(log)) {
    load();
}

std::string PrefsStore::get(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool PrefsStore::has(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::load() {
    values_.clear();
    const auto fail = [this](const std::string& what) {
        values_.clear();
        if (log_) log_("prefs: cannot use " + path_ + ": " + what + "; using defaults");
    };

    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    if (st.type() == fs::file_type::not_found) return;  // first run: nothing saved yet
    if (ec) return fail(ec.message());
    if (st.type() != fs::file_type::regular) return fail("not a regular file");

    FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return fail(errnoText(errno));
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    const int readErrno = errno;
    std::fclose(f);
    if (readError) return fail(errnoText(readErrno));

    size_t pos = 0;
    size_t lineNo = 0;
    bool sawEnd = false;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        if (sawEnd) return fail("unexpected data after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return fail("unrecognised header");
            continue;
        }
        if (line == kEnd) {
            sawEnd = true;
            continue;
        }
        auto entry = parseLine(line);
        if (!entry) return fail("malformed line " + std::to_string(lineNo));
        values_[std::move(entry->first)] = std::move(entry->second);
    }
    if (lineNo == 0) return fail("empty file");
    if (!sawEnd) return fail("truncated (no end line)");
}

bool PrefsStore::set(const std::string& key, const std::string& value) {
    values_[key] = value;

    std::string text = kHeader;
    text += '\n';
    for (const auto& [k, v] : values_) text += escape(k, true) + '=' + escape(v, false) + '\n';
    text += kEnd;
    text += '\n';

    const fs::path target(path_);
    // Named per process, so two runs sharing a file never write the same temporary.
    const std::string tmp = path_ + ".tmp" + processTag();
    const auto fail = [&](const std::string& what) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        if (log_) log_("prefs: cannot write " + path_ + ": " + what);
        return false;
    };

    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail(errnoText(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                         std::fflush(f) == 0 && syncFd(f);
    const int writeErrno = errno;
    if (std::fclose(f) != 0 || !written) return fail(errnoText(written ? errno : writeErrno));
    fs::rename(tmp, target, ec);
    if (ec) return fail(ec.message());
    syncDirectory(target.parent_path());
    return true;
}

std::string PrefsStore::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "numbers" / "prefs.txt").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".config" / "numbers" / "prefs.txt").string();
    return "numbers-prefs.txt";
}

}  // namespace engine::detail
