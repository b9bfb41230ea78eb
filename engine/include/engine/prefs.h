// SPDX-License-Identifier: MIT
#pragma once
// Persistent string preferences in the user's configuration folder. Every set rewrites the
// file through a temporary file, a flush and a rename, so a crash leaves the old or the new
// value and never a broken file. An unreadable or corrupt file gives the defaults and one
// log line.
#include <string>

namespace engine::prefs {

std::string getString(const std::string& key, const std::string& fallback = "");
void setString(const std::string& key, const std::string& value);
bool hasKey(const std::string& key);

}  // namespace engine::prefs
