// SPDX-License-Identifier: MIT
#pragma once
// The app store's addresses opened by the menu: the developer's page and the app's own
// page. The three settings live here and nowhere else.
#include <string>
#include <string_view>

namespace game {

struct StoreLinkSettings {
    std::string host;         // a plain host name, e.g. "play.google.com"
    std::string developerId;  // the developer's store id
    std::string packageId;    // the app's package id
};

// The settings of this build (placeholders until the store accounts exist).
const StoreLinkSettings& storeLinkSettings();

// https://<host>/store/apps/dev?id=<developerId>
std::string developerPageUrl(const StoreLinkSettings& settings);
// https://<host>/store/apps/details?id=<packageId>
std::string appPageUrl(const StoreLinkSettings& settings);

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~),
// so a value cannot end the query or reach the path or the host.
std::string percentEncode(std::string_view value);

}  // namespace game
