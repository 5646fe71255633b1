#pragma once

#include <map>
#include <string>
#include <vector>

namespace make_ad_creatives {

// The words of one house ad in the four languages of the app ("en", "ru", "pt", "es").
struct CreativeTexts {
    using Texts = std::map<std::string, std::string>;

    std::string name;
    std::string accentHex;
    Texts headline;
    Texts body;
    Texts advertiser;
    Texts callToAction;

    // Our house ads: small games and apps of our own making.
    static std::vector<CreativeTexts> All();
};

}  // namespace make_ad_creatives
