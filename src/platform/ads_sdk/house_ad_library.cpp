#include "platform/ads_sdk/house_ad_library.h"

#include <simdjson.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/ascii.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"

namespace platform::ads_sdk {

namespace {

struct LibraryState {
    std::unique_ptr<HouseAdLibrary> library;
    std::filesystem::path folder;
};

LibraryState& State() {
    return engine::core::ServiceSlots::App().Get<LibraryState>();
}

// Reads one creatives file; every fault names the file.
class CreativesReader {
public:
    explicit CreativesReader(std::filesystem::path folder)
        : _folder(std::move(folder)), _file(_folder / HouseAdLibrary::FileName) {}

    std::unique_ptr<HouseAdLibrary> Read() {
        std::string bytes = ReadFile();
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (auto error = parser.parse(bytes).get(root)) {
            Fail(std::string("not valid JSON: ") + simdjson::error_message(error));
        }
        auto library = std::make_unique<HouseAdLibrary>();
        for (auto field : Object(root, "the document")) {
            if (engine::core::EqualsIgnoreCase(field.key, "adChoicesLogo")) {
                library->SetAdChoicesLogo(Picture(field.value, "adChoicesLogo"));
            } else if (engine::core::EqualsIgnoreCase(field.key, "closeIcon")) {
                library->SetCloseIcon(Picture(field.value, "closeIcon"));
            } else if (engine::core::EqualsIgnoreCase(field.key, "creatives")) {
                ReadCreatives(field.value, *library);
            }
        }
        return library;
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error("house ads " + _file.string() + ": " + reason);
    }

    std::string ReadFile() const {
        std::ifstream in(_file, std::ios::binary);
        if (!in) {
            Fail("cannot be read");
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    simdjson::dom::object Object(simdjson::dom::element element, std::string_view what) const {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS) {
            Fail(std::string(what) + " must be an object");
        }
        return object;
    }

    std::string String(simdjson::dom::element element, std::string_view what) const {
        std::string_view text;
        if (element.get_string().get(text) != simdjson::SUCCESS) {
            Fail(std::string(what) + " must be a string");
        }
        return std::string(text);
    }

    engine::render::TexturePtr Picture(simdjson::dom::element element,
                                       std::string_view what) const {
        std::string name = String(element, what);
        if (name.empty() || std::filesystem::path(name).is_absolute() ||
            name.find("..") != std::string::npos) {
            Fail(std::string(what) + " must name a picture inside the folder");
        }
        std::string error;
        engine::render::TexturePtr texture =
            engine::render::Texture::LoadFromFile(_folder / name, &error);
        if (!texture) {
            Fail(std::string(what) + " \"" + name + "\": " + error);
        }
        return texture;
    }

    HouseAdCreative::Texts Texts(simdjson::dom::element element, std::string_view what) const {
        HouseAdCreative::Texts texts;
        for (auto field : Object(element, what)) {
            texts[engine::core::ToLowerAscii(field.key)] =
                String(field.value, std::string(what) + "." + std::string(field.key));
        }
        return texts;
    }

    void ReadCreatives(simdjson::dom::element element, HouseAdLibrary& library) const {
        simdjson::dom::array array;
        if (element.get_array().get(array) != simdjson::SUCCESS) {
            Fail("creatives must be an array");
        }
        for (simdjson::dom::element entry : array) {
            library.Add(ReadCreative(entry));
        }
    }

    HouseAdCreative ReadCreative(simdjson::dom::element element) const {
        HouseAdCreative creative;
        for (auto field : Object(element, "a creative")) {
            std::string_view key = field.key;
            using engine::core::EqualsIgnoreCase;
            if (EqualsIgnoreCase(key, "name")) {
                creative.name = String(field.value, "name");
            } else if (EqualsIgnoreCase(key, "accent")) {
                std::string hex = String(field.value, "accent");
                auto color = engine::math::Color::TryFromHex(hex);
                if (!color) {
                    Fail("accent \"" + hex + "\" is not a colour");
                }
                creative.accent = *color;
            } else if (EqualsIgnoreCase(key, "icon")) {
                creative.icon = Picture(field.value, "icon");
            } else if (EqualsIgnoreCase(key, "image")) {
                creative.image = Picture(field.value, "image");
            } else if (EqualsIgnoreCase(key, "banner")) {
                creative.banner = Picture(field.value, "banner");
            } else if (EqualsIgnoreCase(key, "headline")) {
                creative.headline = Texts(field.value, "headline");
            } else if (EqualsIgnoreCase(key, "body")) {
                creative.body = Texts(field.value, "body");
            } else if (EqualsIgnoreCase(key, "advertiser")) {
                creative.advertiser = Texts(field.value, "advertiser");
            } else if (EqualsIgnoreCase(key, "callToAction")) {
                creative.callToAction = Texts(field.value, "callToAction");
            }
        }
        if (creative.headline.empty()) {
            Fail("creative \"" + creative.name + "\" has no headline");
        }
        return creative;
    }

    std::filesystem::path _folder;
    std::filesystem::path _file;
};

}  // namespace

HouseAdLibrary& HouseAdLibrary::Instance() {
    auto& state = State();
    if (!state.library) {
        try {
            state.library = LoadFromFolder(Folder());
        } catch (const std::exception& error) {
            engine::core::Log::Error(error.what());
            state.library = std::make_unique<HouseAdLibrary>();
        }
    }
    return *state.library;
}

void HouseAdLibrary::SetInstance(std::unique_ptr<HouseAdLibrary> library) {
    State().library = std::move(library);
}

std::filesystem::path HouseAdLibrary::Folder() {
    auto& state = State();
    if (!state.folder.empty()) {
        return state.folder;
    }
    if (const char* assets = std::getenv("ADDON_ASSETS_DIR"); assets != nullptr && *assets) {
        return std::filesystem::path(assets) / "ads";
    }
    return std::filesystem::path("assets") / "ads";
}

void HouseAdLibrary::SetFolder(std::filesystem::path folder) {
    State().folder = std::move(folder);
}

std::unique_ptr<HouseAdLibrary> HouseAdLibrary::LoadFromFolder(
    const std::filesystem::path& folder) {
    return CreativesReader(folder).Read();
}

void HouseAdLibrary::Add(HouseAdCreative creative) {
    _creatives.push_back(std::move(creative));
}

}  // namespace platform::ads_sdk
