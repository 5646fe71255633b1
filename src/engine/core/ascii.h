#pragma once

#include <string>
#include <string_view>

namespace engine::core {

// Letter case of ASCII only, whatever the locale: JSON member names and keys compare the same on
// every device (a Turkish locale must not turn "I" into a dotless i).
char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine::core
