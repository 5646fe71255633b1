#pragma once

#include <string>
#include <string_view>

namespace engine::core {

// The JSON string literal of a text, quotes included, appended to `out`. Quote and backslash are
// escaped, line feed, carriage return and tab get their short forms, every other control
// character (and DEL) becomes \u00XX; valid UTF-8 passes through unchanged, and each byte that
// does not start a valid sequence (a stray continuation, a cut or overlong sequence, a
// surrogate) becomes \ufffd, so the result is always valid JSON whatever the input.
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);

}  // namespace engine::core
