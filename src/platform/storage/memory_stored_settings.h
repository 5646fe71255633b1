#pragma once

#include <map>
#include <mutex>
#include <variant>

#include "platform/storage/i_stored_settings.h"

namespace platform::storage {

// Stored settings that live only as long as the object: for tests, and the fall-back when the
// data folder cannot hold a database at all.
class MemoryStoredSettings : public IStoredSettings {
public:
    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetInt(std::string_view key, int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

private:
    std::mutex _mutex;
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> _values;
};

}  // namespace platform::storage
