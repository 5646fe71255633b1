/*
 * Builds JSON text by appending to one string as the calls arrive. Keys and values pass through
 * BeforeValue, which places the commas with the help of _hasValue, a stack with one flag per open
 * container. Begin and End calls must pair up, since each End pops that stack.
 */
#include "engine/automation/json_writer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/json_escape.h"

namespace engine::automation {

void JsonWriter::BeforeValue() {
    // The key has already placed the comma: two members come out as "x":1,"y":2.
    if (_isAfterKey) {
        _isAfterKey = false;
        return;
    }
    if (!_hasValue.empty()) {
        if (_hasValue.back()) {
            _text += ',';
        }
        _hasValue.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    _text += '{';
    _hasValue.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    _text += '}';
    // The parent's flag was set when this object began, so its next member gets a comma.
    _hasValue.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    _text += '[';
    _hasValue.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    _text += ']';
    _hasValue.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    core::AppendJsonString(_text, key);
    _text += ':';
    _isAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    core::AppendJsonString(_text, value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        // Returns before BeforeValue because Null calls it too; a second call would add a stray
        // comma.
        return Null();
    }
    BeforeValue();
    char buffer[32];
    // Six significant digits: 1234.5678 becomes 1234.57 and 1234567 becomes 1.23457e+06, so exact
    // counts belong in Integer.
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    _text += buffer;
    return *this;
}

JsonWriter& JsonWriter::Integer(long long value) {
    BeforeValue();
    _text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    _text += "null";
    return *this;
}

}  // namespace engine::automation
