/*
 * Puts simdjson's element types into words that fit after "found" in the parsers' error messages.
 */
#include "catalogue/json_type_name.h"

namespace catalogue {

const char* JsonTypeName(simdjson::dom::element_type type) {
    using simdjson::dom::element_type;
    switch (type) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        // simdjson tells the two apart only by range, so one text serves both.
        case element_type::INT64:
        case element_type::UINT64:
            return "a whole number";
        case element_type::DOUBLE:
            return "a number with a fraction or exponent";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "a boolean";
        case element_type::NULL_VALUE:
            return "null";
    }
    // Reached only by a value that none of the cases names.
    return "an unknown value";
}

}  // namespace catalogue
