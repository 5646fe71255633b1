#include "platform/web/redacted_url.h"

namespace platform::web {

// The authority runs from "//" after the scheme to the next "/", "?" or "#"; its user part ends
// at its last "@" (a password may hold an unescaped "@").
std::string RedactedUrl::Of(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return std::string(url);
    }
    const size_t authority = scheme + 3;
    const size_t end = url.find_first_of("/?#", authority);
    const std::string_view host = url.substr(
        authority, end == std::string_view::npos ? std::string_view::npos : end - authority);
    const size_t at = host.rfind('@');
    if (at == std::string_view::npos) {
        return std::string(url);
    }
    std::string redacted(url.substr(0, authority));
    redacted += "***";
    redacted += url.substr(authority + at);
    return redacted;
}

}  // namespace platform::web
