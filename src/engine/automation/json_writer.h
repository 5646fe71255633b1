#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::automation {

// Writes compact JSON: objects and arrays opened and closed in order, a key before each member
// of an object. Strings are escaped by core::AppendJsonString. Non-finite numbers are written
// as null, which JSON has instead.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view value);
    JsonWriter& Number(double value);
    JsonWriter& Integer(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& Text() const { return _text; }

private:
    void BeforeValue();

    std::string _text;
    // Per open container: whether it already holds a value (a comma goes before the next).
    std::vector<bool> _hasValue;
    bool _isAfterKey = false;
};

}  // namespace engine::automation
