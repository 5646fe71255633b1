/*
 * Builds indented JSON text piece by piece and throws logic_error when the calls would not form a
 * valid document. A stack of open containers drives it: values pass through BeforeValue, which
 * places commas and line breaks, and Close pops the level that a Begin call pushed. In an object,
 * Key and a value must alternate, tracked by a pending flag.
 */
#include "bucket_writer/json_writer.h"

#include <stdexcept>

#include "engine/core/json_escape.h"

namespace tools::bucket_writer {

JsonWriter& JsonWriter::BeginObject() {
    // This must run before the push, since the comma and the indentation belong to the enclosing
    // container.
    BeforeValue();
    _out += '{';
    _levels.push_back({true, true});
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    Close(true);
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    _out += '[';
    _levels.push_back({false, true});
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    Close(false);
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    if (_levels.empty() || !_levels.back().isObject || _isKeyPending) {
        throw std::logic_error("JSON key outside an object or after another key");
    }
    // In an object the comma goes before the key, so BeforeValue adds none for the value that
    // follows.
    if (!_levels.back().isEmpty) {
        _out += ',';
    }
    _levels.back().isEmpty = false;
    NewLine();
    engine::core::AppendJsonString(_out, name);
    _out += ": ";
    _isKeyPending = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    engine::core::AppendJsonString(_out, value);
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    _out += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
    return *this;
}

std::string JsonWriter::Finish() const {
    if (!_levels.empty() || !_isRootWritten) {
        throw std::logic_error("JSON document is not complete");
    }
    return _out + '\n';
}

// In an array, writing 1 and then 2 gives a line break and "  1", then a comma, a line break and "
// 2".
void JsonWriter::BeforeValue() {
    if (_levels.empty()) {
        if (_isRootWritten) {
            throw std::logic_error("JSON document has one root value");
        }
        _isRootWritten = true;
        return;
    }
    Level& level = _levels.back();
    if (level.isObject) {
        if (!_isKeyPending) {
            throw std::logic_error("JSON value in an object needs a key first");
        }
        _isKeyPending = false;
        return;
    }
    if (!level.isEmpty) {
        _out += ',';
    }
    level.isEmpty = false;
    NewLine();
}

void JsonWriter::Close(bool isObject) {
    if (_levels.empty() || _levels.back().isObject != isObject || _isKeyPending) {
        throw std::logic_error("JSON container closed out of order");
    }
    const bool wasEmpty = _levels.back().isEmpty;
    // Popping first puts the closing bracket at the parent's indentation; an empty container stays
    // on one line, as [] or {}.
    _levels.pop_back();
    if (!wasEmpty) {
        NewLine();
    }
    _out += isObject ? '}' : ']';
}

void JsonWriter::NewLine() {
    _out += '\n';
    _out.append(_levels.size() * 2, ' ');
}

}  // namespace tools::bucket_writer
