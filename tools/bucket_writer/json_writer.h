#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools::bucket_writer {

// Writes one JSON document, indented by two spaces. Commas and nesting are tracked here so the
// callers only say what comes next; a misuse (a value where a key is due) throws logic_error.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Bool(bool value);

    // The finished document with a final line break; throws while a container is still open.
    std::string Finish() const;

private:
    struct Level {
        bool isObject;
        bool isEmpty;
    };

    void BeforeValue();
    void Close(bool isObject);
    void NewLine();

    std::string _out;
    std::vector<Level> _levels;
    bool _isKeyPending = false;
    bool _isRootWritten = false;
};

}  // namespace tools::bucket_writer
