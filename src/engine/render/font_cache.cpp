/*
 * Shares opened fonts through one process-wide map. A miss opens the bold file if one is wanted
 * and exists, otherwise the regular file, and turns to the default face when that fails. The
 * outcome, even null, is stored under the requested key, so a failure is not retried before Clear.
 */
#include "engine/render/font_cache.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/log.h"

namespace engine::render {

namespace {

struct Key {
    std::string path;
    int pixelSize;
    bool isBold;

    auto operator<=>(const Key&) const = default;
};

std::map<Key, std::shared_ptr<Font>>& Fonts() {
    static std::map<Key, std::shared_ptr<Font>> fonts;
    return fonts;
}

constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace

std::string FontCache::DefaultFontPath() {
    const char* fromEnvironment = std::getenv("ADDON_FONT");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return kDebianFont;
}

std::string FontCache::BoldPathFor(const std::string& path) {
    std::filesystem::path regular(path);
    std::filesystem::path bold =
        regular.parent_path() / (regular.stem().string() + "-Bold" + regular.extension().string());
    std::error_code code;
    return std::filesystem::exists(bold, code) ? bold.string() : std::string();
}

std::shared_ptr<Font> FontCache::Get(const std::string& path, int pixelSize, bool isBold) {
    // The empty path is resolved before the key is built, so it shares an entry with the default
    // path written out.
    const std::string regular = path.empty() ? DefaultFontPath() : path;
    Key key{regular, pixelSize, isBold};
    auto& fonts = Fonts();
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    // A real bold face looks better than FreeType's emboldening of the regular one.
    const std::string boldFile = isBold ? BoldPathFor(regular) : std::string();
    std::string error;
    // A real bold file is opened with isBold false, or SDL2_ttf would embolden it a second time.
    std::unique_ptr<Font> font = boldFile.empty() ? Font::Open(regular, pixelSize, isBold, &error)
                                                  : Font::Open(boldFile, pixelSize, false, &error);
    if (font == nullptr) {
        const std::string fallback = DefaultFontPath();
        if (regular == fallback) {
            // Remembered as missing, so a label asking every frame logs it once.
            core::Log::Error(error);
            fonts.emplace(std::move(key), nullptr);
            return nullptr;
        }
        core::Log::Error(error + "; using " + fallback);
        // The nested call asks for the default face itself, so it ends in the branch above if that
        // fails too; the recursion goes one level deep.
        auto replacement = Get(fallback, pixelSize, isBold);
        fonts.emplace(std::move(key), replacement);
        return replacement;
    }
    // Restores the requested flag, which is false after opening a real bold file.
    font->_isBold = isBold;
    std::shared_ptr<Font> shared(std::move(font));
    fonts.emplace(std::move(key), shared);
    return shared;
}

void FontCache::Clear() {
    // Only the cache's shares are dropped; a font still held elsewhere closes with its last owner.
    Fonts().clear();
}

size_t FontCache::Count() {
    // Counts keys, not faces: a fallback appears under both paths, and a remembered failure counts
    // too.
    return Fonts().size();
}

}  // namespace engine::render
