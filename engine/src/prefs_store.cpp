// SPDX-License-Identifier: MIT
#include "prefs_store.h"

#include "safe_file.h"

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

// Whether the file at target holds nothing, or starts as a preference file: one that may be
// replaced. Checked again just before a write, for a file put there after it was read.
bool looksOurs(const fs::path& target) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || st.type() != fs::file_type::regular) return false;
    if (fs::file_size(target, ec) == 0 && !ec) return true;
    FILE* f = std::fopen(target.c_str(), "rb");
    if (!f) return false;
    const std::string header = std::string(kHeader) + '\n';
    std::string start(header.size(), '\0');
    start.resize(std::fread(start.data(), 1, start.size(), f));
    std::fclose(f);
    return start == header;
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
    if (path_.empty()) {
        kept_ = true;
        if (log_) log_("prefs: no home folder to keep the settings in; they hold until the game closes");
        return;
    }
    const auto fail = [this](const std::string& what) {
        values_.clear();
        if (log_) log_("prefs: cannot use " + path_ + ": " + what + "; using defaults");
    };
    // A file that does not read as ours is never written over: the settings of this run stay
    // in memory, and this line is the only one about it.
    const auto keep = [this](const std::string& what) {
        values_.clear();
        kept_ = true;
        if (log_)
            log_("prefs: cannot use " + path_ + ": " + what +
                 "; using defaults, and the file is left as it is (changes hold until the game closes)");
    };

    std::string why;
    bool planted = false;
    const std::optional<fs::path> target = writeTarget(path_, why, &planted);
    // A planted link is neither read nor replaced; anything else that is no regular file is
    // refused again, with its reason, by each write.
    if (!target) return planted ? keep(why) : fail(why);

    std::error_code ec;
    const fs::file_status st = fs::status(*target, ec);
    if (st.type() == fs::file_type::not_found) return;  // first run: nothing saved yet
    if (ec) return keep(ec.message());
    if (st.type() != fs::file_type::regular) return fail("not a regular file");

    const auto tooLarge = [&] { return keep("larger than " + std::to_string(kMaxFileBytes) + " bytes"); };
    const std::uintmax_t size = fs::file_size(*target, ec);
    if (ec) return keep(ec.message());
    if (size > kMaxFileBytes) return tooLarge();

    FILE* f = std::fopen(target->c_str(), "rb");
    if (!f) return keep(errnoText(errno));
    std::string text;
    char buf[4096];
    size_t n;
    // Bounded again while reading: the file may grow after its size was taken.
    while (text.size() <= kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    const int readErrno = errno;
    std::fclose(f);
    if (readError) return keep(errnoText(readErrno));
    if (text.size() > kMaxFileBytes) return tooLarge();
    // Holds nothing to lose: replaced at the first change.
    if (text.empty()) return fail("empty file");

    size_t pos = 0;
    size_t lineNo = 0;
    bool sawEnd = false;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        if (sawEnd) return keep("unexpected data after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return keep("unrecognised header");
            continue;
        }
        if (line == kEnd) {
            sawEnd = true;
            continue;
        }
        auto entry = parseLine(line);
        if (!entry) return keep("malformed line " + std::to_string(lineNo));
        values_[std::move(entry->first)] = std::move(entry->second);
    }
    if (!sawEnd) return keep("truncated (no end line)");
}

bool PrefsStore::set(const std::string& key, const std::string& value) {
    const auto old = values_.find(key);
    std::optional<std::string> previous;
    if (old != values_.end()) previous = old->second;
    values_[key] = value;
    // Said once, when the file was read (or no home was found).
    if (kept_) return false;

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
    // Put there since it was read: not ours either, and left alone from now on.
    const auto notOurs = [&] {
        kept_ = true;
        if (log_)
            log_("prefs: cannot save to " + path_ +
                 ": it is not a preference file; it is left as it is and the new value holds until the game closes");
        return false;
    };
    if (!looksOurs(*target)) return notOurs();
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
    const std::string tmp = temporaryFor(*target);
    if (!writeNewFile(tmp, text, mode, why)) return fail(why);
    // Checked again just before the rename: a device node, a folder, a planted link or a file
    // of someone else's put there meanwhile stays.
    const std::optional<fs::path> now = writeTarget(path_, why);
    if (!now || *now != *target || !looksOurs(*target)) {
        fs::remove(tmp, ec);
        if (now && *now == *target) return notOurs();
        return fail(now ? "the file moved while it was written" : why);
    }
    if (std::string error = commitTemporary(tmp, *target); !error.empty()) return fail(error);
    return true;
}

}  // namespace engine::detail
