#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform::ads_sdk {

// One ad request of the first network: targeting extras as key/value texts ("npa" = "1" asks
// for non-personalised ads).
class AdmobAdRequest {
public:
    AdmobAdRequest& AddExtra(std::string key, std::string value);
    // The value of an extra, or empty when the request has none.
    std::string Extra(std::string_view key) const;
    bool HasExtra(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& Extras() const { return _extras; }
    // What the network reads from the extras.
    bool IsNonPersonalized() const { return Extra("npa") == "1"; }

private:
    std::map<std::string, std::string, std::less<>> _extras;
};

}  // namespace platform::ads_sdk
