#include "platform/web/redacted_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::web {
namespace {

TEST(RedactedUrlTest, CredentialsOfTheAuthorityAreHiddenAndNothingElseChanges) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://user:pass@bucket.example/v12/a.json", "https://***@bucket.example/v12/a.json"},
        {"http://user@h:8080/k", "http://***@h:8080/k"},
        // A password with an unescaped "@": everything up to the last one in the authority.
        {"https://u:p@ss@h/k", "https://***@h/k"},
        // An "@" after the authority is part of the path or query, not a credential.
        {"https://h/v12/a@b.json", "https://h/v12/a@b.json"},
        {"https://h?mail=a@b", "https://h?mail=a@b"},
        {"https://h", "https://h"},
        {"file:///tmp/a@b/c", "file:///tmp/a@b/c"},
        {"not an address", "not an address"},
        {"", ""},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(RedactedUrl::Of(url), expected) << url;
    }
}

}  // namespace
}  // namespace platform::web
