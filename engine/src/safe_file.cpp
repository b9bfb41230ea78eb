// SPDX-License-Identifier: MIT
#include "safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
// Replaces a file as a whole: a temporary is made beside it and then renamed over it. writeTarget
// first follows links, so a link stays and the file it leads to is replaced. replaceFile takes all
// the steps in one call, while PendingFile makes an empty temporary and keeps it until commit or
// destruction. Both report failure as text. Without POSIX calls, the link ownership check, the
// folder flush and the sweep do nothing.
#define NUMBERS_FILES_POSIX 1
#endif

namespace engine {

namespace fs = std::filesystem;

namespace detail {

namespace {

constexpr const char* kTmpInfix = ".tmp.";

std::string errnoText(int err) { return std::strerror(err); }

// A bare name such as prefs.txt has no parent path, and an empty path cannot be opened or
// examined.
fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

// Flushes a folder to the disk, so a rename in it survives a power failure. Not available
// everywhere; without it only the latest write may be lost.
void syncDirectory([[maybe_unused]] const fs::path& dir) {
#ifdef NUMBERS_FILES_POSIX
    const int fd = ::open(dir.c_str(), O_RDONLY | O_CLOEXEC);
    // The rename has already happened by now, so a folder that cannot be opened is not an error.
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse to sync a folder
    ::close(fd);
#endif
}

}  // namespace

bool plantedLink([[maybe_unused]] const fs::path& link) {
#ifdef NUMBERS_FILES_POSIX
    struct stat ls {}, ds {};
    if (::lstat(link.c_str(), &ls) != 0 || !S_ISLNK(ls.st_mode)) return false;
    if (::stat(folderOf(link).c_str(), &ds) != 0) return true;  // cannot tell: not followed
    // Mode 1777, usual for /tmp, has both bits; a folder with 0755 has neither, and links in it
    // are followed.
    const bool shared = (ds.st_mode & S_ISVTX) && (ds.st_mode & S_IWOTH);
    // With user 1000 running and /tmp owned by 0, a link of user 1001 is refused, one of 1000 or 0
    // is not.
    return shared && ls.st_uid != ::geteuid() && ls.st_uid != ds.st_uid;
#else
    return false;
#endif
}

std::optional<fs::path> writeTarget(const std::string& path, std::string& why, bool* planted) {
    fs::path p(path);
    // The folders on the way are held to the same rule: /tmp/theirs/prefs.txt, with
    // /tmp/theirs a link of another user's, leads wherever they like.
    fs::path prefix;
    // For /tmp/a/prefs.txt this checks /, /tmp and /tmp/a in turn; the last name is left to the
    // loop below.
    for (const fs::path& part : p.parent_path()) {
        prefix /= part;
        if (plantedLink(prefix)) {
            if (planted) *planted = true;
            why = prefix.string() + " is a link owned by another user in a shared folder; not followed";
            return std::nullopt;
        }
    }
    // Each turn follows one link, and the limit ends a loop such as a to b to a.
    for (int hop = 0; hop < 16; ++hop) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(p, ec);
        // A missing file is a valid target, also at the end of a link. It is tested before ec,
        // which may be set for it too.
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
        if (plantedLink(p)) {
            if (planted) *planted = true;
            why = p.string() + " is a link owned by another user in a shared folder; not followed";
            return std::nullopt;
        }
        fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        // A relative link counts from its own folder: /a/link holding ../b/f becomes /a/../b/f.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    why = "too many levels of symbolic links";
    return std::nullopt;
}

std::string temporaryFor(const fs::path& target) {
#ifdef NUMBERS_FILES_POSIX
    // In the target's own folder, because a rename cannot cross file systems.
    return target.string() + kTmpInfix + std::to_string(::getpid());
#else
    return target.string() + kTmpInfix + "0";
#endif
}

bool writeNewFile(const std::string& tmp, const std::string& bytes, [[maybe_unused]] std::optional<fs::perms> mode,
                  std::string& why) {
#ifdef NUMBERS_FILES_POSIX
    // O_EXCL makes open fail if the name exists at all, even as a dangling link, so a file opened
    // here is a new one.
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
    // The mode given to open is cut by the umask; fchmod is not, so the permissions come out
    // exact.
    if (mode && ::fchmod(fd, static_cast<mode_t>(*mode & fs::perms::mask)) != 0) {
        why = errnoText(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        // A write may take only part: if 4096 of 10000 bytes went out, the next one starts at
        // 4096.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        else if (n == 0) {
            ok = false;
            // A write that returns 0 sets no errno, so one is set for the message below.
            errno = ENOSPC;
        } else done += static_cast<size_t>(n);
    }
    // The bytes must be on the disk before the rename, or a power failure could leave the new name
    // on an empty file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Read before close, which may change errno.
    if (!ok) why = errnoText(errno);
    // Some file systems report a failed write only at close; an earlier reason is kept.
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
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    // fclose stands first in the test so that the file is closed even when writing failed.
    if (std::fclose(f) != 0 || !ok) {
        why = errnoText(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
#endif
}

void sweepStaleTemporaries([[maybe_unused]] const fs::path& target) {
#ifdef NUMBERS_FILES_POSIX
    // For prefs.txt the prefix is "prefs.txt.tmp.", and prefs.txt.tmp.4321 leaves the digits 4321.
    const std::string prefix = target.filename().string() + kTmpInfix;
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most, so the number fits stol and a 32-bit pid.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(digits);
        // Zero would make kill address the whole process group, and this process's own temporary
        // may still be in use.
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 is not delivered, it only tests for the process. Only ESRCH proves it gone;
        // EPERM means it runs under another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code st;
        const fs::file_type type = it->symlink_status(st).type();
        // The type is that of the entry itself, and remove takes a link, not what it points at. A
        // folder of that name stays.
        if (!st && (type == fs::file_type::regular || type == fs::file_type::symlink)) fs::remove(it->path(), st);
    }
#endif
}

std::string commitTemporary(const std::string& tmp, const fs::path& target) {
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return ec.message();
    }
    syncDirectory(folderOf(target));
    return "";
}

}  // namespace detail

std::string replaceFile(const std::string& path, const std::string& bytes) {
    std::string why;
    const std::optional<fs::path> target = detail::writeTarget(path, why);
    if (!target) return why;
    detail::sweepStaleTemporaries(*target);
    const std::string tmp = detail::temporaryFor(*target);
    if (!detail::writeNewFile(tmp, bytes, std::nullopt, why)) return why;
    // Checked again just before the rename: a link or folder put there meanwhile stays.
    const std::optional<fs::path> now = detail::writeTarget(path, why);
    // Either the path is now refused, with why saying so, or its links lead to another file than
    // the one the temporary was made for.
    if (!now || *now != *target) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return now ? "the file changed while it was written" : why;
    }
    return detail::commitTemporary(tmp, *target);
}

PendingFile::PendingFile(const std::string& path) {
    const std::optional<fs::path> target = detail::writeTarget(path, error_);
    if (!target) return;
    target_ = *target;
    detail::sweepStaleTemporaries(target_);
    const std::string tmp = detail::temporaryFor(target_);
    // tmp_ is set only once the temporary exists; otherwise it stays empty and error_ keeps the
    // reason for commit.
    if (detail::writeNewFile(tmp, "", std::nullopt, error_)) tmp_ = tmp;
}

PendingFile::~PendingFile() {
    std::error_code ec;
    // Without a commit the temporary goes and the target keeps its old content.
    if (!tmp_.empty()) fs::remove(tmp_, ec);
}

std::string PendingFile::commit() {
    if (tmp_.empty()) return error_.empty() ? "already in place" : error_;
    std::string why = detail::commitTemporary(tmp_, target_);
    // Cleared on failure too: commitTemporary has renamed or tried to remove the file, so the
    // destructor has nothing left to do.
    tmp_.clear();
    return why;
}

}  // namespace engine
