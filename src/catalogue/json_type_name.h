#pragma once

#include <simdjson.h>

namespace catalogue {

// How a parser's error message names the kind of JSON value it found ("an array", "a whole
// number", "null" …).
const char* JsonTypeName(simdjson::dom::element_type type);

}  // namespace catalogue
