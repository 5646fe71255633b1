#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::storage {

// The platform's key-value store of strings and 32-bit integers. A value stored as one type
// does not read as the other: it reads as absent (the default), while HasKey is true whatever
// the type. A set replaces the old value whatever its type.
class IStoredSettings {
public:
    virtual ~IStoredSettings() = default;

    virtual bool HasKey(std::string_view key) = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace platform::storage
