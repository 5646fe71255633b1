/*
 * Builds the JSON text by hand in one growing string and leaves saving it to the caller. Write
 * lays out the document and passes names, accents and texts through Quoted, directly or by way of
 * TextsObject, so escaping happens in one place.
 */
#include "creatives_json_writer.h"

#include <cstdio>

namespace make_ad_creatives {

std::string CreativesJsonWriter::Quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes of 0x80 and above, as in the Russian texts, are not
    // negative; they would otherwise pass the control character test below instead of being copied
    // unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The map iterates in key order, so languages come out as en, es, pt, ru whatever their order in
// the table. An empty map gives {}.
std::string CreativesJsonWriter::TextsObject(const CreativeTexts::Texts& texts) {
    std::string out = "{";
    bool isFirst = true;
    for (const auto& [language, text] : texts) {
        out += isFirst ? "" : ", ";
        out += Quoted(language) + ": " + Quoted(text);
        isFirst = false;
    }
    return out + "}";
}

std::string CreativesJsonWriter::Write(const std::vector<CreativeTexts>& creatives) {
    std::string out =
        "{\n  \"adChoicesLogo\": \"ad_choices.png\",\n  \"closeIcon\": \"close.png\",\n";
    out += "  \"creatives\": [\n";
    for (size_t i = 0; i < creatives.size(); ++i) {
        const CreativeTexts& creative = creatives[i];
        out += "    {\n";
        out += "      \"name\": " + Quoted(creative.name) + ",\n";
        out += "      \"accent\": " + Quoted(creative.accentHex) + ",\n";
        out += "      \"icon\": " + Quoted(creative.name + "_icon.png") + ",\n";
        out += "      \"image\": " + Quoted(creative.name + "_image.png") + ",\n";
        out += "      \"banner\": " + Quoted(creative.name + "_banner.png") + ",\n";
        out += "      \"headline\": " + TextsObject(creative.headline) + ",\n";
        out += "      \"body\": " + TextsObject(creative.body) + ",\n";
        out += "      \"advertiser\": " + TextsObject(creative.advertiser) + ",\n";
        out += "      \"callToAction\": " + TextsObject(creative.callToAction) + "\n";
        // JSON allows no comma after the last element.
        out += i + 1 < creatives.size() ? "    },\n" : "    }\n";
    }
    return out + "  ]\n}\n";
}

}  // namespace make_ad_creatives
