// SPDX-License-Identifier: MIT
#include "engine/testing/prefs_file.h"

#include "prefs_store.h"

namespace engine::testing {

// Wraps the engine's preferences store so that tests can open one on a path and logger of their
// own, forwarding each call to it.
const size_t PrefsFile::kMaxFileBytes = detail::PrefsStore::kMaxFileBytes;

PrefsFile::PrefsFile(std::string path, std::function<void(const std::string&)> log)
    : store_(std::make_unique<detail::PrefsStore>(std::move(path), std::move(log))) {}
// Defaulted here because destroying the unique_ptr needs the complete PrefsStore type.
PrefsFile::~PrefsFile() = default;

std::string PrefsFile::get(const std::string& key, const std::string& fallback) const { return store_->get(key, fallback); }
bool PrefsFile::has(const std::string& key) const { return store_->has(key); }
bool PrefsFile::set(const std::string& key, const std::string& value) { return store_->set(key, value); }
const std::map<std::string, std::string>& PrefsFile::values() const { return store_->values(); }

}  // namespace engine::testing
