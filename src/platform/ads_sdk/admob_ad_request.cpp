/*
 * Stores and looks up extras by key; the map's transparent comparator accepts a string_view
 * without building a string.
 */
#include "platform/ads_sdk/admob_ad_request.h"

#include <utility>

namespace platform::ads_sdk {

AdmobAdRequest& AdmobAdRequest::AddExtra(std::string key, std::string value) {
    // Adding a key again overwrites its earlier value.
    _extras[std::move(key)] = std::move(value);
    return *this;
}

std::string AdmobAdRequest::Extra(std::string_view key) const {
    auto found = _extras.find(key);
    // An extra stored as empty text gives the same result as an absent one; HasExtra tells them
    // apart.
    return found == _extras.end() ? std::string() : found->second;
}

bool AdmobAdRequest::HasExtra(std::string_view key) const {
    return _extras.find(key) != _extras.end();
}

}  // namespace platform::ads_sdk
