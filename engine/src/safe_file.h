// SPDX-License-Identifier: MIT
#pragma once
// Files the engine and the game write (preferences, screenshots, traces), written as git and
// SQLite write theirs: into a temporary file made afresh in the file's own folder, flushed,
// then renamed over the file, so a crash or a kill never leaves half a file under its name;
// and never through a link that another user could have planted.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/files.h"

namespace engine::detail {

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept whether the
// kernel has it on or not: a link in a sticky, world-writable folder (/tmp) is followed only
// when the user running owns it, or the folder's owner does.
bool plantedLink(const std::filesystem::path& link);

// The regular file a write to path replaces: the path itself, or the file its links lead to.
// nullopt (with why) for a planted link, a loop, or something that is not a regular file
// (a device node, a folder, a socket is never replaced); planted, when given, tells the first.
std::optional<std::filesystem::path> writeTarget(const std::string& path, std::string& why, bool* planted = nullptr);

// "<target>.tmp.<pid>": the pid tells a live writer's file from a leftover.
std::string temporaryFor(const std::filesystem::path& target);

// Creates tmp exclusively, never through a link, and writes bytes to it, flushed to the disk.
// With a mode, the file gets exactly those permissions; without, 0644 less the umask. On
// failure nothing is left at tmp.
bool writeNewFile(const std::string& tmp, const std::string& bytes, std::optional<std::filesystem::perms> mode,
                  std::string& why);

// Removes the temporaries that writers killed mid-write left beside target: those whose pid
// names no running process.
void sweepStaleTemporaries(const std::filesystem::path& target);

// Renames tmp over target and flushes the folder; on failure tmp is removed. "" or why.
std::string commitTemporary(const std::string& tmp, const std::filesystem::path& target);

}  // namespace engine::detail
