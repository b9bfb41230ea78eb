// SPDX-License-Identifier: MIT
// The preferences games read and write, over the run's store; every write that lands in the
// file reaches the record (one that fails has logged its error instead).
#include "engine/prefs.h"

#include "observers.h"
#include "prefs_store.h"

namespace engine::prefs {

std::string getString(const std::string& key, const std::string& fallback) {
    return detail::prefsStore().get(key, fallback);
}
bool hasKey(const std::string& key) { return detail::prefsStore().has(key); }
void setString(const std::string& key, const std::string& value) {
    if (detail::prefsStore().set(key, value)) detail::notify([&](Observer& o) { o.onPref(key, value); });
}

}  // namespace engine::prefs
