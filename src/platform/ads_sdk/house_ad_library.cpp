/*
 * Loads the house ads and their pictures from a JSON file in the ads folder and keeps them as one
 * shared library. Instance reads the file on first use through CreativesReader, which throws on a
 * fault; Instance logs it and goes on with an empty library. DecodePicturesAhead may run earlier
 * to decode the pictures on a worker, and the reader then takes them from DecodedPictures instead
 * of the disk. The library, the folder and those pictures share one LibraryState, which has no
 * lock; only the picture map is guarded, because the worker fills it.
 */
#include "platform/ads_sdk/house_ad_library.h"

#include <simdjson.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/ascii.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "engine/core/worker_pool.h"
#include "engine/render/decoded_image.h"

namespace platform::ads_sdk {

namespace {

// Pictures decoded on a worker, by path, until the library takes them.
struct DecodedPictures {
    std::mutex mutex;
    std::map<std::filesystem::path, engine::render::DecodedImage> images;

    // Hands the picture over and drops it from the map, so each decoded image serves one request.
    // If two creatives name the same icon, the first takes the decoded copy and the second gets
    // nothing here and loads the file.
    std::optional<engine::render::DecodedImage> Take(const std::filesystem::path& path) {
        std::lock_guard lock(mutex);
        auto found = images.find(path);
        if (found == images.end()) {
            return std::nullopt;
        }
        engine::render::DecodedImage image = std::move(found->second);
        images.erase(found);
        return image;
    }
};

struct LibraryState {
    std::unique_ptr<HouseAdLibrary> library;
    std::filesystem::path folder;
    std::shared_ptr<DecodedPictures> decoded;
};

LibraryState& State() {
    return engine::core::ServiceSlots::App().Get<LibraryState>();
}

// Reads one creatives file; every fault names the file.
class CreativesReader {
public:
    explicit CreativesReader(std::filesystem::path folder, DecodedPictures* decoded = nullptr)
        : _folder(std::move(folder)),
          _file(_folder / HouseAdLibrary::FileName),
          _decoded(decoded) {}

    std::unique_ptr<HouseAdLibrary> Read() {
        std::string bytes = ReadFile();
        // The parsed elements and their strings point into the parser, so it has to outlive the
        // whole walk below. What goes into the library is copied out by String.
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (auto error = parser.parse(bytes).get(root)) {
            Fail(std::string("not valid JSON: ") + simdjson::error_message(error));
        }
        auto library = std::make_unique<HouseAdLibrary>();
        // Keys match in any letter case, and unknown ones are skipped without an error. None of
        // the three is required: a document of {} gives an empty library.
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
        // The name is joined to the folder, so an absolute path or one with ".." could lead out of
        // it. The test is on the text: "a..b.png" is refused too, while "icons/a.png" passes.
        if (name.empty() || std::filesystem::path(name).is_absolute() ||
            name.find("..") != std::string::npos) {
            Fail(std::string(what) + " must name a picture inside the folder");
        }
        std::string error;
        engine::render::TexturePtr texture;
        std::optional<engine::render::DecodedImage> decoded;
        if (_decoded != nullptr) {
            // The path must be built just as the directory walk in DecodePicturesAhead yields it,
            // folder / file name, or the lookup finds nothing. A miss is no error: the picture is
            // then loaded from its file.
            decoded = _decoded->Take(_folder / name);
        }
        if (decoded) {
            texture = engine::render::Texture::FromDecoded(*decoded);
            if (!texture) {
                error = "cannot be made into a texture";
            }
        } else {
            texture = engine::render::Texture::LoadFromFile(_folder / name, &error);
        }
        if (!texture) {
            Fail(std::string(what) + " \"" + name + "\": " + error);
        }
        return texture;
    }

    HouseAdCreative::Texts Texts(simdjson::dom::element element, std::string_view what) const {
        HouseAdCreative::Texts texts;
        for (auto field : Object(element, what)) {
            // Language codes are stored in lower case, so "EN" and "en" are one entry and the
            // later text replaces the earlier.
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
        // Checked after the loop because the fields may come in any order. The headline is the one
        // required part; an empty object for it fails as well.
        if (creative.headline.empty()) {
            Fail("creative \"" + creative.name + "\" has no headline");
        }
        return creative;
    }

    std::filesystem::path _folder;
    std::filesystem::path _file;
    // May be null, which means every picture is loaded from its file. Not owned: it must outlive
    // the reader.
    DecodedPictures* _decoded;
};

}  // namespace

HouseAdLibrary& HouseAdLibrary::Instance() {
    auto& state = State();
    if (!state.library) {
        try {
            state.library = CreativesReader(Folder(), state.decoded.get()).Read();
            state.decoded.reset();
        } catch (const std::exception& error) {
            state.decoded.reset();
            engine::core::Log::Error(error.what());
            // The empty library is kept, so a broken file is logged once and not read again on
            // every call. One bad creative costs all of them, as Read throws before it returns
            // anything.
            state.library = std::make_unique<HouseAdLibrary>();
        }
    }
    return *state.library;
}

void HouseAdLibrary::SetInstance(std::unique_ptr<HouseAdLibrary> library) {
    // Passing null makes the next Instance call read the folder again, without pictures decoded
    // earlier.
    State().library = std::move(library);
    State().decoded.reset();
}

std::filesystem::path HouseAdLibrary::Folder() {
    // A folder set by SetFolder is used as it stands. Otherwise "ads" is appended to
    // ADDON_ASSETS_DIR, so /data gives /data/ads; when the variable is unset or empty, the path is
    // assets/ads, relative to the working directory.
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
    // A library already read stays in use; the new folder counts from the next read. The decoded
    // pictures go because their paths belong to the old one.
    State().folder = std::move(folder);
    State().decoded.reset();
}

engine::core::Task<> HouseAdLibrary::DecodePicturesAhead() {
    auto decoded = std::make_shared<DecodedPictures>();
    // Published before the work is done, so Instance may read the library meanwhile: it takes what
    // is ready and loads the rest itself. The job holds its own reference, so dropping this one
    // does not pull the map from under the worker.
    State().decoded = decoded;
    // Every picture file of the folder: the creatives file names only pictures beside it.
    auto job = [decoded, folder = Folder()] {
        // With an error code, a folder that cannot be opened gives an empty walk instead of an
        // exception.
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            const std::string extension =
                engine::core::ToLowerAscii(item.path().extension().string());
            if (extension != ".png" && extension != ".jpg" && extension != ".jpeg" &&
                extension != ".webp") {
                continue;
            }
            try {
                // Decoded before the lock is taken, so a Take on another thread waits only for the
                // insertion and not for a whole picture.
                engine::render::DecodedImage image = engine::render::DecodeImageFile(item.path());
                std::lock_guard lock(decoded->mutex);
                decoded->images.emplace(item.path(), std::move(image));
            } catch (const engine::render::ImageDecodeError&) {
                // Decoded again, and refused with its reason, when the library is read.
            }
        }
    };
    auto work = engine::core::RunOnWorker(std::move(job));
    co_await work;
}

std::unique_ptr<HouseAdLibrary> HouseAdLibrary::LoadFromFolder(
    const std::filesystem::path& folder) {
    // Leaves the shared library alone and uses no pictures decoded ahead. Unlike Instance, it lets
    // the reader's exception reach the caller.
    return CreativesReader(folder).Read();
}

void HouseAdLibrary::Add(HouseAdCreative creative) {
    _creatives.push_back(std::move(creative));
}

}  // namespace platform::ads_sdk
