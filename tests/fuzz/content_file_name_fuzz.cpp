// An item's name file is outside input: any bytes must give a name or a ContentFileParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        catalogue::AddonName name = catalogue::ContentFileParser::ParseAddonName(json);
        // Touch what was built, so a dangling view would be caught by the sanitizer.
        volatile size_t total = 0;
        for (const auto& entry : name.Name) {
            total = total + entry.Item.size() + static_cast<size_t>(entry.Language);
        }
        (void)total;
    } catch (const catalogue::ContentFileParseError&) {
    }
    return 0;
}
