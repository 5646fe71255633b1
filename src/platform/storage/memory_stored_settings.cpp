/*
 * Keeps settings in a map from key to a variant of integer or string. Each method holds the one
 * mutex for its whole body, so calls from several threads run one after another.
 */
#include "platform/storage/memory_stored_settings.h"

namespace platform::storage {

bool MemoryStoredSettings::HasKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    return _values.find(key) != _values.end();
}

int32_t MemoryStoredSettings::GetInt(std::string_view key, int32_t defaultValue) {
    std::lock_guard lock(_mutex);
    auto found = _values.find(key);
    // A value of the other type counts as absent, so std::get below cannot throw.
    if (found == _values.end() || !std::holds_alternative<int32_t>(found->second)) {
        return defaultValue;
    }
    return std::get<int32_t>(found->second);
}

std::string MemoryStoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(_mutex);
    auto found = _values.find(key);
    if (found == _values.end() || !std::holds_alternative<std::string>(found->second)) {
        return std::string(defaultValue);
    }
    // Returns a copy made under the lock, so a later set cannot change it.
    return std::get<std::string>(found->second);
}

void MemoryStoredSettings::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(_mutex);
    // Assigning the whole variant also switches the type when the key held a string.
    _values.insert_or_assign(std::string(key), value);
}

void MemoryStoredSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    _values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryStoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    // A missing key is left as it is, without an error.
    if (auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
    }
}

}  // namespace platform::storage
