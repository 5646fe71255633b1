// An item's description file is outside input: any bytes must give a description or a
// ContentFileParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/content_file_parse_error.h"
#include "catalogue/content_file_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view json(reinterpret_cast<const char*>(data), size);
    try {
        catalogue::AddonTextFill fill = catalogue::ContentFileParser::ParseAddonTextFill(json);
        volatile size_t total = fill.IsVersionsExist() ? fill.Versions->size() : 0;
        for (const auto& entry : fill.Description) {
            total = total + entry.Item.size() + static_cast<size_t>(entry.Language);
        }
        (void)total;
    } catch (const catalogue::ContentFileParseError&) {
    }
    return 0;
}
