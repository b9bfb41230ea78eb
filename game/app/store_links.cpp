// SPDX-License-Identifier: MIT
#include "game/app/store_links.h"

#include "engine/error.h"

namespace game {

namespace {

// Builds the store page addresses: each page function hands its fixed path and one id from the
// settings to a common builder, which throws on a malformed host before it joins host, path and
// encoded id. The host check and the encoder share one ASCII letter-and-digit test, which does not
// depend on the locale.
bool isAlnum(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); }

// Dot-separated labels of letters, digits and inner hyphens: nothing that could carry a
// user name, a port, a path or a query.
void checkHost(const std::string& host) {
    bool ok = !host.empty() && host.size() <= 253;
    size_t start = 0;
    while (ok) {
        size_t dot = host.find('.', start);
        // Without a further dot the label runs to the end. A trailing dot, as in "a.b.", leaves
        // start at 4, the host's size, so the last label is empty and the host is refused.
        std::string_view label(host.data() + start, (dot == std::string::npos ? host.size() : dot) - start);
        // The empty test has to come first: front() and back() are undefined on an empty view.
        ok = !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-';
        for (char ch : label) ok = ok && (isAlnum(ch) || ch == '-');
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (!ok) throw engine::EngineError("store link host \"" + host + "\" is not a plain host name");
}

std::string storeUrl(const std::string& host, const char* path, const std::string& id) {
    checkHost(host);
    return "https://" + host + path + "?id=" + percentEncode(id);
}

}  // namespace

const StoreLinkSettings& storeLinkSettings() {
    static const StoreLinkSettings settings{"play.google.com", "8000000000000000000", "org.example.numbers"};
    return settings;
}

std::string developerPageUrl(const StoreLinkSettings& settings) {
    return storeUrl(settings.host, "/store/apps/dev", settings.developerId);
}

std::string appPageUrl(const StoreLinkSettings& settings) {
    return storeUrl(settings.host, "/store/apps/details", settings.packageId);
}

std::string percentEncode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        if (isAlnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            // char may be signed; as an unsigned byte both halves index hex from 0 to 15. A space
            // (0x20) becomes %20.
            auto byte = static_cast<unsigned char>(ch);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace game
