/*
 * Turns the ad settings JSON into a GeneralAdSettings value. ReadFromFile loads the text and hands
 * it to Parse, which runs an AdSettingsReader over the document and its nested objects. Reading is
 * strict: an unknown member, a wrong type or a cool-down out of range throws a runtime_error that
 * names the origin, so no partly read settings are returned. Members left out keep the defaults of
 * their structs.
 */
#include "ads/general_ad_settings.h"

#include <simdjson.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/ascii.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"

namespace ads {

namespace {

using engine::core::EqualsIgnoreCase;

// Reads the members of one settings text; every fault names the origin and the member.
class AdSettingsReader {
public:
    explicit AdSettingsReader(std::string origin) : _origin(std::move(origin)) {}

    GeneralAdSettings Read(std::string_view json) {
        // The parser owns the parsed document, so the elements and string views used below are
        // valid only while it lives, that is, until Read returns.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        // simdjson reads a little past the end of its input, so the text is copied into a buffer
        // with the padding it needs.
        simdjson::padded_string padded(json);
        // The error covers both the parse and the fetch of the root; empty text fails here too.
        if (auto error = parser.parse(padded).get(root)) {
            Fail(std::string("not valid JSON: ") + simdjson::error_message(error));
        }
        GeneralAdSettings settings;
        // Names match without regard to ASCII case, and a repeated member overwrites the earlier
        // one: interAdCoolDown 10 followed by INTERADCOOLDOWN 20 gives 20.
        for (auto field : Object(root, "the document")) {
            std::string_view key = field.key;
            if (EqualsIgnoreCase(key, "isTestAds")) {
                settings.isTestAds = Bool(field.value, key);
            } else if (EqualsIgnoreCase(key, "interAdCoolDown")) {
                settings.interAdCoolDown = CoolDown(field.value, key);
            } else if (EqualsIgnoreCase(key, "videoAdCoolDown")) {
                settings.videoAdCoolDown = CoolDown(field.value, key);
            } else if (EqualsIgnoreCase(key, "admobSettingParameters")) {
                settings.admobSettingParameters = Admob(field.value);
            } else if (EqualsIgnoreCase(key, "tesselAdsSettingParameters")) {
                settings.tesselAdsSettingParameters = Tessel(field.value);
            } else {
                // Rejecting unknown names makes a misspelt setting fail loudly instead of silently
                // leaving its default in force.
                Unknown(key);
            }
        }
        return settings;
    }

private:
    // Being noreturn, it lets the readers below fall through to their return only with a value
    // that was read successfully.
    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error("ad settings " + _origin + ": " + reason);
    }
    [[noreturn]] void Unknown(std::string_view key) const {
        Fail("unknown member \"" + std::string(key) + "\"");
    }

    // The what argument only names the offending part in the message, such as "admobKeys must be
    // an object".
    simdjson::dom::object Object(simdjson::dom::element element, std::string_view what) const {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS) {
            Fail(std::string(what) + " must be an object");
        }
        return object;
    }

    // Only JSON true and false are accepted; 0, 1 or "true" in quotes fail.
    bool Bool(simdjson::dom::element element, std::string_view key) const {
        bool value = false;
        if (element.get_bool().get(value) != simdjson::SUCCESS) {
            Fail("member " + std::string(key) + " must be true or false");
        }
        return value;
    }

    std::string String(simdjson::dom::element element, std::string_view key) const {
        std::string_view text;
        if (element.get_string().get(text) != simdjson::SUCCESS) {
            Fail("member " + std::string(key) + " must be a string");
        }
        // Copied, because the view points into the parser's memory and the settings outlive it.
        return std::string(text);
    }

    float CoolDown(simdjson::dom::element element, std::string_view key) const {
        double seconds = 0;
        // simdjson also converts whole numbers here, so 30 and 30.0 both read as 30 seconds; "30"
        // in quotes fails.
        if (element.get_double().get(seconds) != simdjson::SUCCESS) {
            Fail("member " + std::string(key) + " must be a number of seconds");
        }
        // Both ends are allowed: 0 means no cool-down time and 86400 is one day. The upper limit
        // also keeps the later conversion to milliseconds in range, as 86400 × 1000 = 86,400,000
        // fits an int32_t.
        if (!std::isfinite(seconds) || seconds < 0 || seconds > 86400) {
            Fail("member " + std::string(key) + " must be between 0 and 86400 seconds");
        }
        return static_cast<float>(seconds);
    }

    // Starts from a fresh record, so a repeated admobSettingParameters object replaces the earlier
    // one whole instead of merging with it.
    admob::AdmobSettingsParameters Admob(simdjson::dom::element element) const {
        admob::AdmobSettingsParameters parameters;
        for (auto field : Object(element, "admobSettingParameters")) {
            std::string_view key = field.key;
            if (EqualsIgnoreCase(key, "isEnabled")) {
                parameters.isEnabled = Bool(field.value, key);
            } else if (EqualsIgnoreCase(key, "admobKeys")) {
                parameters.admobKeys = Keys(field.value);
            } else {
                Unknown(key);
            }
        }
        return parameters;
    }

    // No identifier is required: one that is left out stays an empty string, and no format check
    // is made.
    admob::AdmobKeys Keys(simdjson::dom::element element) const {
        admob::AdmobKeys keys;
        for (auto field : Object(element, "admobKeys")) {
            std::string_view key = field.key;
            if (EqualsIgnoreCase(key, "AppId")) {
                keys.AppId = String(field.value, key);
            } else if (EqualsIgnoreCase(key, "BannerId")) {
                keys.BannerId = String(field.value, key);
            } else if (EqualsIgnoreCase(key, "InterstitialAdId")) {
                keys.InterstitialAdId = String(field.value, key);
            } else if (EqualsIgnoreCase(key, "RewardedAdId")) {
                keys.RewardedAdId = String(field.value, key);
            } else if (EqualsIgnoreCase(key, "NativeAdId")) {
                keys.NativeAdId = String(field.value, key);
            } else {
                Unknown(key);
            }
        }
        return keys;
    }

    // The second network has a single gameId where the first has a set of keys; the same strict
    // rules apply.
    tessel::TesselAdsSettingParameters Tessel(simdjson::dom::element element) const {
        tessel::TesselAdsSettingParameters parameters;
        for (auto field : Object(element, "tesselAdsSettingParameters")) {
            std::string_view key = field.key;
            if (EqualsIgnoreCase(key, "isEnabled")) {
                parameters.isEnabled = Bool(field.value, key);
            } else if (EqualsIgnoreCase(key, "gameId")) {
                parameters.gameId = String(field.value, key);
            } else {
                Unknown(key);
            }
        }
        return parameters;
    }

    std::string _origin;
};

}  // namespace

std::filesystem::path GeneralAdSettings::PackagedFile() {
    return platform::storage::AppFolders::Instance().AssetsFolder() / "settings" / "ads.json";
}

// Throws when the file cannot be read as well as when its content is wrong; it never falls back to
// default settings.
GeneralAdSettings GeneralAdSettings::ReadFromFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = platform::storage::FileSystem::Instance().ReadAllText(file);
    } catch (const std::exception& error) {
        // Uses the same prefix as the reader's own faults, so read and parse errors look alike in
        // a log.
        throw std::runtime_error("ad settings " + file.string() + ": " + error.what());
    }
    // Kept outside the try block, because Parse already puts the origin in its messages and would
    // otherwise have it added twice.
    return Parse(text, file.string());
}

// The origin appears only in error messages and is never opened, so text from any source can be
// parsed.
GeneralAdSettings GeneralAdSettings::Parse(std::string_view json, const std::string& origin) {
    return AdSettingsReader(origin).Read(json);
}

}  // namespace ads
