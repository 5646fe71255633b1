// Draws the house ads that the stand-in ad networks serve:
//   make-ad-creatives --out ASSETS_ADS_DIR
//   → <name>_icon.png (128 × 128), <name>_image.png (640 × 360), <name>_banner.png (640 × 100),
//     ad_choices.png and close.png (64 × 64), creatives.json (texts in en, ru, pt, es)
// Everything is drawn from shapes in code, so the output is reproducible and ours.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "creative_painter.h"
#include "creative_texts.h"
#include "creatives_json_writer.h"
#include "picture_canvas.h"

namespace {

using make_ad_creatives::CreativePainter;
using make_ad_creatives::CreativeTexts;
using make_assets::Paint;
using make_assets::PictureCanvas;

// Skips the leading '#', then takes one byte per channel: "#f28c38" gives 242, 140 and 56, so
// about 0.95, 0.55 and 0.22, with full opacity. Text without hex digits after the first character
// makes stoul throw.
Paint FromHex(const std::string& hex) {
    unsigned long rgb = std::stoul(hex.substr(1), nullptr, 16);
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1};
}

// Reports a failure itself, with the path, so callers only need to pass the result on.
bool Save(const PictureCanvas& canvas, const std::filesystem::path& path) {
    std::string error;
    if (!canvas.SavePng(path.string(), &error)) {
        std::cerr << "make-ad-creatives: " << path.string() << ": " << error << "\n";
        return false;
    }
    return true;
}

// The canvas sizes are part of the output format. All three pictures are drawn before the first is
// saved, and the saves stop at the first failure, so files saved before it stay on disk.
bool DrawCreative(const CreativeTexts& creative, const std::filesystem::path& out) {
    CreativePainter painter(creative.name, FromHex(creative.accentHex));
    PictureCanvas icon(128, 128);
    painter.DrawIcon(icon);
    PictureCanvas image(640, 360);
    painter.DrawImage(image);
    PictureCanvas banner(640, 100);
    painter.DrawBanner(banner);
    return Save(icon, out / (creative.name + "_icon.png")) &&
           Save(image, out / (creative.name + "_image.png")) &&
           Save(banner, out / (creative.name + "_banner.png"));
}

}  // namespace

// Exit codes: 2 for a wrong command line, 1 for a failed write, 0 when everything was written.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 2 || args[0] != "--out") {
        std::cerr << "usage: make-ad-creatives --out ASSETS_ADS_DIR\n";
        return 2;
    }
    std::filesystem::path out = args[1];
    std::error_code error;
    // The error_code overload reports failure without throwing, and a directory that already
    // exists is not an error.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::cerr << "make-ad-creatives: cannot create " << out.string() << ": " << error.message()
                  << "\n";
        return 1;
    }
    std::vector<CreativeTexts> creatives = CreativeTexts::All();
    for (const CreativeTexts& creative : creatives) {
        if (!DrawCreative(creative, out)) {
            return 1;
        }
    }
    PictureCanvas adChoices(64, 64);
    CreativePainter::DrawAdChoices(adChoices);
    PictureCanvas close(64, 64);
    CreativePainter::DrawClose(close);
    if (!Save(adChoices, out / "ad_choices.png") || !Save(close, out / "close.png")) {
        return 1;
    }
    // Written after the pictures, so if one of them fails, an earlier creatives.json is left as it
    // was. Binary mode keeps the line ends as plain \n on Windows too, which keeps the bytes the
    // same across platforms.
    std::ofstream json(out / "creatives.json", std::ios::binary);
    json << make_ad_creatives::CreativesJsonWriter::Write(creatives);
    if (!json) {
        std::cerr << "make-ad-creatives: cannot write creatives.json\n";
        return 1;
    }
    std::cout << "make-ad-creatives: wrote " << creatives.size() << " house ads to " << out.string()
              << "\n";
    return 0;
}
