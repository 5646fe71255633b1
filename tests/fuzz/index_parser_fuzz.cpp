// The catalogue index is outside input: any bytes must give entries or an IndexParseError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/index_parse_error.h"
#include "catalogue/index_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string json(reinterpret_cast<const char*>(data), size);
    try {
        auto entries = catalogue::IndexParser::Parse(json);
        for (const auto& entry : entries) {
            // Touch what was built, so a dangling view would be caught by the sanitizer.
            volatile size_t total = entry.ImageKeys.size();
            std::unordered_set<std::string_view> seen;
            for (const auto& key : entry.ImageKeys) {
                total = total + key.size();
                if (!seen.insert(key).second) {
                    __builtin_trap();  // a screenshot key twice in one entry
                }
            }
            (void)total;
        }
    } catch (const catalogue::IndexParseError&) {
    }
    return 0;
}
