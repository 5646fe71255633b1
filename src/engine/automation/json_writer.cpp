#include "engine/automation/json_writer.h"

#include <cmath>
#include <cstdio>

namespace engine::automation {

void JsonWriter::BeforeValue() {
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
    _text += '"';
    _text += Escape(key);
    _text += "\":";
    _isAfterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    _text += '"';
    _text += Escape(value);
    _text += '"';
    return *this;
}

JsonWriter& JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        return Null();
    }
    BeforeValue();
    char buffer[32];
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

std::string JsonWriter::Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace engine::automation
