#pragma once

#include <string>
#include <vector>

#include "creative_texts.h"

namespace make_ad_creatives {

// Writes creatives.json: the file names of the networks' marks and, per house ad, its accent,
// its pictures and its texts.
class CreativesJsonWriter {
public:
    static std::string Write(const std::vector<CreativeTexts>& creatives);

private:
    static std::string Quoted(const std::string& text);
    static std::string TextsObject(const CreativeTexts::Texts& texts);
};

}  // namespace make_ad_creatives
