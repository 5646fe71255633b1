#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform::ads_sdk {

// A metadata object of the second network: a category ("gdpr", "privacy") and key/value texts.
class TesselMetaData {
public:
    explicit TesselMetaData(std::string category) : _category(std::move(category)) {}

    void Set(std::string key, std::string value) { _values[std::move(key)] = std::move(value); }
    // Empty when the key is not set.
    std::string Get(std::string_view key) const {
        auto found = _values.find(key);
        return found == _values.end() ? std::string() : found->second;
    }
    const std::string& Category() const { return _category; }
    const std::map<std::string, std::string, std::less<>>& Values() const { return _values; }

private:
    std::string _category;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace platform::ads_sdk
