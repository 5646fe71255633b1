// The catalogue index is outside input: any bytes must give entries or an IndexParseError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/index_parse_error.h"
#include "catalogue/index_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string json(reinterpret_cast<const char*>(data), size);
    try {
        auto entries = catalogue::IndexParser::Parse(json);
        for (const auto& entry : entries) {
            // Touch what was built, so a dangling view would be caught by the sanitizer.
            volatile size_t total = entry.ImageKeys.size();
            for (const auto& key : entry.ImageKeys) {
                total = total + key.size();
            }
            (void)total;
        }
    } catch (const catalogue::IndexParseError&) {
    }
    return 0;
}
