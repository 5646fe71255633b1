// Writes the hostile buckets of the item-page memory benchmark (bench/item-page.sh):
//   item_page_bench --prepare DIR
// DIR/copies: one entry that names one 1280 x 720 screenshot 200 times;
// DIR/large:  one entry with six 4096 x 4096 screenshots (the largest a picture may be).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so callers can write in any order. A failed open is caught by
// the check after the write, because inserting into an unopened stream sets its fail state.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A smooth pattern with some detail: it compresses, but the decoder still has every pixel.
void WritePng(const fs::path& path, int width, int height, uint8_t tint) {
    fs::create_directories(path.parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the surface's pitch, its bytes per row, which may be larger than
        // width * 4.
        auto* row =
            static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            // Because x stays below width, the ramp ends at 254: for width 1280 the last column
            // gives 1279 * 255 / 1280 = 254.
            row[x * 4 + 0] = static_cast<uint8_t>(x * 255 / width);
            row[x * 4 + 1] = static_cast<uint8_t>(y * 255 / height);
            // Squares of 64 pixels alternate between tint and tint + 128. The largest tint passed
            // in is 100, giving 228, so the byte does not wrap; a tint above 127 would.
            row[x * 4 + 2] = static_cast<uint8_t>(((x / 64 + y / 64) % 2) * 128 + tint);
            row[x * 4 + 3] = 255;
        }
    }
    const int saved = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is checked, so the throw below does not leak the surface.
    SDL_FreeSurface(surface);
    if (saved != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
    }
}

// The file names here must match the keys that Entry builds for the same item.
void WriteItemFiles(const fs::path& bucket, const std::string& item) {
    const fs::path folder = bucket / "v12" / item;
    WriteText(folder / "addon_name.txt",
              R"({"Name":[{"Language":10,"Item":"Hostile )" + item + R"("}]})");
    WriteText(folder / "description.txt",
              R"({"Description":[{"Language":10,"Item":"An entry that asks a lot."}],)"
              R"("Versions":"1.20"})");
    WritePng(folder / "icon.png", 256, 256, 40);
    WriteText(folder / "item.addonpack", std::string(4096, 'x'));
}

// Builds a one-entry JSON array by plain concatenation. Nothing is escaped, so item and keys must
// hold no quotes or backslashes.
std::string Entry(const std::string& item, const std::vector<std::string>& screenshots) {
    std::string keys;
    for (const std::string& key : screenshots) {
        keys += (keys.empty() ? "\"" : ",\"") + key + "\"";
    }
    const std::string folder = "v12/" + item + "/";
    return R"([{"AddonNameFileKey":")" + folder + R"(addon_name.txt","DescriptionKey":")" + folder +
           R"(description.txt","PreviewImageKey":")" + folder + R"(icon.png","ImageKeys":[)" +
           keys + R"(],"AddonKey":")" + folder + R"(item.addonpack"}])";
}

void Prepare(const fs::path& root) {
    {
        const fs::path bucket = root / "copies";
        WriteItemFiles(bucket, "copies");
        WritePng(bucket / "v12/copies/scr/0.png", 1280, 720, 0);
        // All 200 keys name the one file written above. Decoded at four bytes a pixel, a picture
        // takes 3,686,400 bytes, so 200 separate copies would take about 737 MB.
        WriteText(bucket / "v12/objectsList.json",
                  Entry("copies", std::vector<std::string>(200, "v12/copies/scr/0.png")));
    }
    {
        const fs::path bucket = root / "large";
        WriteItemFiles(bucket, "large");
        std::vector<std::string> keys;
        for (int i = 0; i < 6; ++i) {
            const std::string key = "v12/large/scr/" + std::to_string(i) + ".png";
            // The key doubles as the path below the bucket. Tints run from 0 to 100, so the six
            // pictures differ; each is 64 MiB at four bytes a pixel, 384 MiB together.
            WritePng(bucket / key, 4096, 4096, static_cast<uint8_t>(i * 20));
            keys.push_back(key);
        }
        WriteText(bucket / "v12/objectsList.json", Entry("large", keys));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--prepare") {
        std::cerr << "usage: bench_item_page --prepare DIR\n";
        return 2;
    }
    try {
        // A failure leaves whatever was already written in place.
        Prepare(argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "bench_item_page: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
