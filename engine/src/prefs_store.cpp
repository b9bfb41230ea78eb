// SPDX-License-Identifier: MIT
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
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>
#define NUMBERS_PREFS_POSIX 1
#endif

namespace engine::detail {

namespace {
namespace fs = std::filesystem;

// Temporary files are "<file>.tmp.<pid>": the pid tells a live writer's file from a leftover.
constexpr const char* kTmpInfix = ".tmp.";

std::string processTag() {
#ifdef NUMBERS_PREFS_POSIX
    return std::to_string(::getpid());
#else
    return "0";
#endif
}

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

// Flushes a folder to the disk, so the rename itself survives a power failure. Not
// available everywhere; without it only the latest write may be lost.
void syncDirectory([[maybe_unused]] const fs::path& dir) {
#ifdef NUMBERS_PREFS_POSIX
    const std::string name = dir.empty() ? std::string(".") : dir.string();
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse to sync a directory
    ::close(fd);
#endif
}

// The regular file that a write replaces: the path itself, or the file its symlinks lead to.
// nullopt (with why) when something other than a regular file stands there: a device node,
// a folder or a socket is never replaced by a preference file.
std::optional<fs::path> writeTarget(const std::string& path, std::string& why) {
    fs::path p(path);
    for (int hop = 0; hop < 16; ++hop) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        if (st.type() == fs::file_type::not_found) return p;
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        if (st.type() == fs::file_type::regular) return p;
        if (st.type() != fs::file_type::symlink) {
            why = "not a regular file; left as it is";
            return std::nullopt;
        }
        fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    why = "too many levels of symbolic links";
    return std::nullopt;
}

// Creates tmp afresh and writes text to it, flushed to the disk. The file is created
// exclusively and never through a symlink, so a link planted at its name redirects nothing.
// With a mode, the file gets exactly those permissions (those of the file it replaces);
// without, the usual 0644 less the umask.
bool writeNewFile(const std::string& tmp, const std::string& text, [[maybe_unused]] std::optional<fs::perms> mode,
                  std::string& why) {
#ifdef NUMBERS_PREFS_POSIX
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Ours from an earlier process with this pid, or planted: unlinking removes the
        // name only, never what a link points at.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, 0644);
    }
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    if (mode && ::fchmod(fd, static_cast<mode_t>(*mode & fs::perms::mask)) != 0) {
        why = errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) why = errnoText(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = errnoText(errno);
    }
    if (!ok) ::unlink(tmp.c_str());
    return ok;
#else
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        why = errnoText(errno);
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    if (std::fclose(f) != 0 || !ok) {
        why = errnoText(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
#endif
}

// No write permission at all: a file (or folder) made read-only on purpose, which a write must
// not get round by replacing it, even as root, whom the system would let.
bool lacksWriteBits(fs::perms p) {
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

// Why the file at target (a regular file or nothing yet) must not be replaced, or empty.
std::string readOnlyReason(const fs::path& target) {
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (!ec && st.type() == fs::file_type::regular) {
        if (lacksWriteBits(st.permissions())) return "the file is read-only";
#ifdef NUMBERS_PREFS_POSIX
        if (::access(target.c_str(), W_OK) != 0 && errno == EACCES) return "the file is not writable";
#endif
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::file_status ds = fs::status(dir, ec);
    if (!ec && ds.type() == fs::file_type::directory) {
        if (lacksWriteBits(ds.permissions())) return "its folder is read-only";
#ifdef NUMBERS_PREFS_POSIX
        if (::access(dir.c_str(), W_OK) != 0 && errno == EACCES) return "its folder is not writable";
#endif
    }
    return "";
}

// Removes the temporary files that writers killed mid-write left beside target: those whose
// pid names no running process.
void sweepStaleTemporaries([[maybe_unused]] const fs::path& target) {
#ifdef NUMBERS_PREFS_POSIX
    const std::string prefix = target.filename().string() + kTmpInfix;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(digits);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code st;
        const fs::file_type type = it->symlink_status(st).type();
        if (!st && (type == fs::file_type::regular || type == fs::file_type::symlink)) fs::remove(it->path(), st);
    }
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

    const auto tooLarge = [&] { return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes"); };
    const std::uintmax_t size = fs::file_size(path_, ec);
    if (ec) return fail(ec.message());
    if (size > kMaxFileBytes) return tooLarge();

    FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return fail(errnoText(errno));
    std::string text;
    char buf[4096];
    size_t n;
    // Bounded again while reading: the file may grow after its size was taken.
    while (text.size() <= kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    const int readErrno = errno;
    std::fclose(f);
    if (readError) return fail(errnoText(readErrno));
    if (text.size() > kMaxFileBytes) return tooLarge();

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
    const auto old = values_.find(key);
    std::optional<std::string> previous;
    if (old != values_.end()) previous = old->second;
    values_[key] = value;

    std::string text = kHeader;
    text += '\n';
    for (const auto& [k, v] : values_) text += escape(k, true) + '=' + escape(v, false) + '\n';
    text += kEnd;
    text += '\n';

    const auto fail = [&](const std::string& what) {
        if (log_) log_("prefs: cannot write " + path_ + ": " + what);
        return false;
    };
    // A file the next run would refuse to read is not written, and the value that would make
    // it so is not kept: every later write would fail with it.
    if (text.size() > kMaxFileBytes) {
        if (previous) values_[key] = *previous;
        else values_.erase(key);
        return fail("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    }
    // The file a symlink names is the one updated, in its own folder: replacing the link
    // with a regular file would silently stop updates to its target.
    std::string why;
    const std::optional<fs::path> target = writeTarget(path_, why);
    if (!target) return fail(why);
    std::error_code ec;
    if (target->has_parent_path()) {
        fs::create_directories(target->parent_path(), ec);
        if (ec) return fail(ec.message());
    }
    // Read-only on purpose (a grown-up froze the setting): the value serves this run from
    // memory, and saying so once is enough.
    if (std::string ro = readOnlyReason(*target); !ro.empty()) {
        if (!readOnlyReported_) {
            readOnlyReported_ = true;
            if (log_) log_("prefs: cannot save to " + path_ + ": " + ro + "; the new value holds until the game closes");
        }
        return false;
    }
    // The rewritten file keeps the permissions of the one it replaces.
    std::optional<fs::perms> mode;
    if (const fs::file_status st = fs::status(*target, ec); !ec && st.type() == fs::file_type::regular)
        mode = st.permissions();
    if (!tmpSwept_) {
        sweepStaleTemporaries(*target);
        tmpSwept_ = true;
    }
    // Named per process, so two runs sharing a file never write the same temporary.
    const std::string tmp = target->string() + kTmpInfix + processTag();
    if (!writeNewFile(tmp, text, mode, why)) return fail(why);
    // Checked again just before the rename: a device node or folder put there meanwhile stays.
    if (!writeTarget(path_, why)) {
        fs::remove(tmp, ec);
        return fail(why);
    }
    fs::rename(tmp, *target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fail(ec.message());
    }
    syncDirectory(target->parent_path());
    return true;
}

}  // namespace engine::detail
