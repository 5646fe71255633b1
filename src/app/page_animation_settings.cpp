/*
 * Turns the animation settings text into two maps of named parameter sets, one for position moves
 * and one for opacity fades. Parse walks the members of the root object, and each one's kind
 * decides which reader method builds it and which map receives it. SetReader carries the file name
 * and the path of the set, so a wrong value stops the load with an error naming its exact place.
 * Packaged loads the app's own file once and shares the result; the two lookups throw for an
 * unknown name.
 */
#include "app/page_animation_settings.h"

#include <simdjson.h>

#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "loaders/settings_asset.h"
#include "platform/storage/app_folders.h"

namespace app {

namespace {

using engine::math::Vector2;
using engine::tween::AnimationCurve;
using engine::tween::Keyframe;
using simdjson::dom::element;
using simdjson::dom::object;

// Reads one set's members and says which member of which file is wrong.
class SetReader {
public:
    // The source is held by reference, so the string passed in must outlive the reader; Parse
    // passes the settings' own copy.
    SetReader(const std::string& source, std::string path)
        : _source(source), _path(std::move(path)) {}

    [[noreturn]] void Fail(const std::string& member, const std::string& why) const {
        // For path "Popup.show" and member ".start" in a.json the text reads "a.json:
        // Popup.show.start: missing".
        throw std::runtime_error(_source + ": " + _path + member + ": " + why);
    }

    element Member(object parent, const std::string& name) const {
        element value;
        if (parent[name].get(value) != simdjson::SUCCESS) {
            Fail("." + name, "missing");
        }
        return value;
    }

    object Object(object parent, const std::string& name) const {
        object value;
        if (Member(parent, name).get(value) != simdjson::SUCCESS) {
            Fail("." + name, "not an object");
        }
        return value;
    }

    float Number(element value, const std::string& member) const {
        double number = 0;
        // Whole numbers are accepted as well, so a file may write 1 instead of 1.0.
        if (value.get(number) != simdjson::SUCCESS) {
            Fail(member, "not a number");
        }
        return static_cast<float>(number);
    }

    float Number(object parent, const std::string& name) const {
        return Number(Member(parent, name), "." + name);
    }

    float Duration(object part, const std::string& partName) const {
        float duration = Number(part, "duration");
        // Tested after narrowing to float, so a positive number too small for a float, which
        // becomes 0, is refused too.
        if (!(duration > 0)) {
            Fail(partName + ".duration", "must be above 0");
        }
        return duration;
    }

    Vector2 Vector(object parent, const std::string& name) const {
        simdjson::dom::array items;
        if (Member(parent, name).get(items) != simdjson::SUCCESS || items.size() != 2) {
            Fail("." + name, "not a list of two numbers");
        }
        return {Number(items.at(0).value(), "." + name), Number(items.at(1).value(), "." + name)};
    }

    AnimationCurve Curve(object parent, const std::string& name) const {
        element value = Member(parent, name);
        std::string_view preset;
        // Text is tried first, and an unknown preset name fails here instead of being reported as
        // a bad list.
        if (value.get(preset) == simdjson::SUCCESS) {
            if (preset == "Linear") {
                return AnimationCurve::Linear(0, 0, 1, 1);
            }
            if (preset == "EaseInOut") {
                return AnimationCurve::EaseInOut(0, 0, 1, 1);
            }
            Fail("." + name, "unknown curve \"" + std::string(preset) + "\"");
        }
        simdjson::dom::array keys;
        if (value.get(keys) != simdjson::SUCCESS || keys.size() < 2) {
            Fail("." + name, "not \"Linear\", \"EaseInOut\" or a list of at least two keys");
        }
        std::vector<Keyframe> frames;
        for (element key : keys) {
            simdjson::dom::array numbers;
            if (key.get(numbers) != simdjson::SUCCESS || numbers.size() != 4) {
                Fail("." + name, "a key is not [time, value, inTangent, outTangent]");
            }
            frames.push_back({Number(numbers.at(0).value(), "." + name),
                              Number(numbers.at(1).value(), "." + name),
                              Number(numbers.at(2).value(), "." + name),
                              Number(numbers.at(3).value(), "." + name)});
        }
        AnimationCurve curve(std::move(frames));
        // Only the end of the curve is checked: its last key must lie after time 0, so that the
        // curve covers some stretch of time.
        if (!(curve.LastKeyTime() > 0)) {
            Fail("." + name, "the last key's time must be above 0");
        }
        return curve;
    }

    PositionAnimationParameters Position(object set, const std::string& partName) const {
        object part = Object(set, partName);
        // The longer path makes errors inside the part name it, while checks on the part as a
        // whole go through the outer reader.
        SetReader inner(_source, _path + "." + partName);
        Vector2 start = inner.Vector(part, "start");
        Vector2 end = inner.Vector(part, "end");
        if (Vector2::Distance(start, end) <= 0) {
            Fail("." + partName, "start and end must differ");
        }
        // The part name is empty because the inner path already ends with it; passing it again
        // would print it twice.
        return {start, inner.Duration(part, ""), inner.Curve(part, "xCurve"),
                inner.Curve(part, "yCurve"), end};
    }

    AlphaAnimationParameters Alpha(object set, const std::string& partName) const {
        object part = Object(set, partName);
        SetReader inner(_source, _path + "." + partName);
        float start = inner.Number(part, "start");
        float end = inner.Number(part, "end");
        // Both ends are allowed, so a fade may run from exactly 0 to exactly 1.
        if (start < 0 || start > 1 || end < 0 || end > 1) {
            Fail("." + partName, "opacities must lie within 0 … 1");
        }
        if (start == end) {
            Fail("." + partName, "start and end must differ");
        }
        return {start, inner.Duration(part, ""), inner.Curve(part, "curve"), end};
    }

private:
    const std::string& _source;
    std::string _path;
};

}  // namespace

PageAnimationSettings PageAnimationSettings::Load(const std::filesystem::path& file) {
    return Parse(loaders::SettingsAsset::ReadText(file), file.string());
}

PageAnimationSettings PageAnimationSettings::Parse(std::string_view json,
                                                   const std::string& sourceName) {
    PageAnimationSettings settings;
    settings._sourceName = sourceName;
    // The parser owns the parsed document, so it must live until the loop ends; names are copied
    // into strings because the settings outlive it.
    simdjson::dom::parser parser;
    object root = loaders::SettingsAsset::ParseObject(parser, json, sourceName);
    for (auto [key, value] : root) {
        std::string name(key);
        // Needs _sourceName to be set already, since the reader keeps a reference to it.
        SetReader reader(settings._sourceName, name);
        object set;
        if (value.get(set) != simdjson::SUCCESS) {
            reader.Fail("", "not an object");
        }
        std::string_view kind;
        if (reader.Member(set, "kind").get(kind) != simdjson::SUCCESS) {
            reader.Fail(".kind", "not a text");
        }
        if (kind == "AnchoredPosition") {
            // When a name appears twice with the same kind, the later set replaces the earlier
            // one.
            settings._anchoredPositions[name] = {reader.Position(set, "show"),
                                                 reader.Position(set, "hide")};
        } else if (kind == "CanvasGroup") {
            settings._canvasGroups[name] = {reader.Alpha(set, "show"), reader.Alpha(set, "hide")};
        } else {
            // An unknown kind fails the whole load, so a misspelt one shows up at once rather than
            // later as a missing set.
            reader.Fail(".kind", "\"AnchoredPosition\" or \"CanvasGroup\" expected");
        }
    }
    return settings;
}

const PageAnimationSettings& PageAnimationSettings::Packaged() {
    static std::once_flag once;
    static PageAnimationSettings packaged;
    // Concurrent first callers wait for one load. If Load throws, the error reaches the caller,
    // the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        std::filesystem::path file = platform::storage::AppFolders::Instance().AssetsFolder() /
                                     "settings" / "animations.json";
        packaged = Load(file);
    });
    return packaged;
}

const AnchoredPositionAnimationParameters& PageAnimationSettings::AnchoredPosition(
    std::string_view name) const {
    // The kinds have separate maps, so a CanvasGroup set of the same name is not found here. The
    // reference returned stays valid only as long as these settings do.
    auto found = _anchoredPositions.find(name);
    if (found == _anchoredPositions.end()) {
        throw std::out_of_range(_sourceName + ": no AnchoredPosition set named \"" +
                                std::string(name) + "\"");
    }
    return found->second;
}

const CanvasGroupAnimationParametes& PageAnimationSettings::CanvasGroup(
    std::string_view name) const {
    auto found = _canvasGroups.find(name);
    if (found == _canvasGroups.end()) {
        throw std::out_of_range(_sourceName + ": no CanvasGroup set named \"" + std::string(name) +
                                "\"");
    }
    return found->second;
}

}  // namespace app
