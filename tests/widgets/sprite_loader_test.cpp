/*
 * Checks loading a picture file into a sprite: what a good file gives, how cancelling and failing
 * end the task, and how a declared size is read and limited before decoding. Header builders make
 * files that declare huge sizes without holding pixels, and WriteBytes puts them in the fixture's
 * own temporary folder. Decoding happens on worker threads while the task moves on with the
 * harness's frames, so tests run frames until it is done and then look at the outcome. BusyWorkers
 * holds the workers where a test must act before decoding.
 */
#include "widgets/sprite_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <random>
#include <string>

#include "engine/core/cancellation_source.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/worker_pool.h"
#include "engine/render/decoded_image.h"
#include "engine/render/picture_header.h"
#include "layout_helpers_test.h"
#include "support/picture_files.h"

namespace widgets::testing {
namespace {

namespace fs = std::filesystem;
using engine::core::CancellationSource;
using engine::render::PictureHeader;

// Most significant byte first, as PNG stores its numbers; each char() keeps the low eight bits. 13
// gives 00 00 00 0D.
std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Le16(uint32_t v) {
    return {char(v), char(v >> 8)};
}

// Only the part of each format that declares the size: a picture "bomb" needs nothing else.
std::string PngHeader(uint32_t width, uint32_t height) {
    // 13 is the size of the IHDR data: two four-byte sides and five more bytes. Those five include
    // zeros, so the literal's length is passed explicitly. The last four bytes take the checksum's
    // place.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}

// SOI, an APP1 block of 40000 bytes (as a camera's EXIF data), then the frame header.
std::string JpegHeader(uint32_t width, uint32_t height) {
    // The block's length field counts its own two bytes, so 40000 bytes of data are declared as
    // 40002 (0x9C42). A reader must jump over the block to reach the size.
    std::string app1 =
        "\xFF\xE1" + std::string{char(40002 >> 8), char(40002 & 0xFF)} + std::string(40000, 'e');
    // A frame header stores height before width, high byte first: 1920 × 1080 becomes 04 38 07 80.
    std::string frame = std::string("\xFF\xC2\x00\x11\x08", 5) + char(height >> 8) + char(height) +
                        char(width >> 8) + char(width) + std::string(12, '\x01');
    return std::string("\xFF\xD8", 2) + app1 + frame;
}

// VP8X stores each side less one in three bytes, low byte first: 16384 is written as 16383, FF 3F
// 00. A side must be at least 1.
std::string WebpExtendedHeader(uint32_t width, uint32_t height) {
    auto le24 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16)}; };
    return std::string("RIFF\x20\x00\x00\x00WEBPVP8X\x0A\x00\x00\x00", 20) + std::string(4, '\0') +
           le24(width - 1) + le24(height - 1);
}

std::string GifHeader(uint32_t width, uint32_t height) {
    return "GIF89a" + Le16(width) + Le16(height) + std::string(8, '\0');
}

class SpriteLoaderTest : public LayoutHelpersTest {
protected:
    SpriteLoaderTest() {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("sprite-loader-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    ~SpriteLoaderTest() override {
        // The error_code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path WriteBytes(const std::string& name, const std::string& bytes) {
        fs::path path = folder / name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    template <class T>
    bool RunUntilDone(const engine::core::Task<T>& task) {
        return harness.RunUntil([&] { return task.IsDone(); });
    }

    fs::path folder;
};

// Keeps every worker of the pool busy until it goes, so a picture request stays undecoded
// however fast the machine is or however long the frame thread is descheduled.
class BusyWorkers {
public:
    // Queues one job per worker thread. A job blocks its thread until the release, so no thread
    // can take two, and the latch opens only when each worker is held.
    BusyWorkers() {
        engine::core::WorkerPool& pool = engine::core::WorkerPool::Instance();
        // Shared with the jobs, because a worker may still be inside count_down() when wait()
        // returns and this constructor's locals go.
        auto started =
            std::make_shared<std::latch>(static_cast<std::ptrdiff_t>(pool.ThreadCount()));
        std::shared_future<void> release = _release.get_future().share();
        for (size_t i = 0; i < pool.ThreadCount(); ++i) {
            pool.Enqueue([started, release] {
                started->count_down();
                release.wait();
            });
        }
        started->wait();
    }
    ~BusyWorkers() {
        // Frees the held jobs, then waits for work queued behind them, so a leftover decode ends
        // before the fixture deletes its folder.
        _release.set_value();
        engine::core::WorkerPool::Instance().WaitIdle();
    }
    BusyWorkers(const BusyWorkers&) = delete;
    BusyWorkers& operator=(const BusyWorkers&) = delete;

private:
    std::promise<void> _release;
};

TEST_F(SpriteLoaderTest, ADecodedFileGivesTheWholePictureCentredAt100PixelsPerUnit) {
    fs::path path = folder / "preview with space.png";
    testing_support::PictureFiles::WritePng(path, 160, 90);
    // No check that it is still running here: a small file may be decoded on a worker before
    // the first poll, and then the load ends inside the call.
    auto load = SpriteLoader::LoadSpriteFromFile(path, {});
    ASSERT_TRUE(RunUntilDone(load));
    engine::render::SpritePtr sprite = load.Result();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Region(), engine::math::Rect(0, 0, 160, 90));
    EXPECT_EQ(sprite->Pivot(), engine::math::Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
}

TEST_F(SpriteLoaderTest, CancellingWhileTheRequestRunsEndsTheTaskAtTheNextFrame) {
    fs::path path = folder / "held.png";
    testing_support::PictureFiles::WritePng(path, 64, 64);
    // Declared before the source and the load, so it is destroyed after them: the load is dropped
    // while the workers are still held.
    BusyWorkers busy;  // the decoding cannot start while the load is cancelled
    CancellationSource source;
    auto load = SpriteLoader::LoadSpriteFromFile(path, source.Token());
    source.Cancel();
    EXPECT_FALSE(load.IsDone());  // seen only between frames
    harness.RunFrame();
    EXPECT_TRUE(load.IsCanceled());
    EXPECT_THROW(load.Result(), engine::core::OperationCanceledError);
}

TEST_F(SpriteLoaderTest, OnceTheRequestIsDoneThePictureIsDeliveredWhateverTheToken) {
    fs::path path = folder / "small.png";
    testing_support::PictureFiles::WritePng(path, 8, 8);
    CancellationSource source;
    auto load = SpriteLoader::LoadSpriteFromFile(path, source.Token());
    ASSERT_TRUE(RunUntilDone(load));
    source.Cancel();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(load.Result()->Width(), 8);
}

TEST_F(SpriteLoaderTest, AFileThatCannotBeDecodedFailsTheTaskNamingTheFile) {
    fs::path garbage = folder / "garbage.png";
    std::ofstream(garbage) << "this is not a picture";
    const fs::path cases[] = {garbage, folder / "missing.png", folder / "empty.png"};
    // Opening the stream is enough to create an empty file. missing.png is never written.
    std::ofstream(folder / "empty.png").flush();
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.filename().string());
        auto load = SpriteLoader::LoadSpriteFromFile(path, {});
        ASSERT_TRUE(RunUntilDone(load));
        ASSERT_TRUE(load.IsFaulted());
        try {
            load.Result();
        } catch (const engine::render::ImageDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(SpriteLoaderTest, PictureHeadersGiveTheDeclaredSizeOfEachFormatAndNothingOfOthers) {
    testing_support::PictureFiles::WritePng(folder / "real.png", 8, 5);
    struct Case {
        const char* name;
        std::string bytes;
        int64_t width;
        int64_t height;
    };
    const Case known[] = {
        {"bomb.png", PngHeader(60000, 60000), 60000, 60000},
        {"photo.jpg", JpegHeader(1920, 1080), 1920, 1080},
        {"wide.webp", WebpExtendedHeader(16384, 3), 16384, 3},
        {"anim.gif", GifHeader(320, 200), 320, 200},
    };
    for (const Case& c : known) {
        SCOPED_TRACE(c.name);
        auto size = PictureHeader::ReadSize(WriteBytes(c.name, c.bytes));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    auto real = PictureHeader::ReadSize(folder / "real.png");
    ASSERT_TRUE(real.has_value());
    EXPECT_EQ(real->width, 8);
    EXPECT_EQ(real->height, 5);

    // Unknown formats, cut headers and missing files are left to the decoder.
    const std::string unknown[] = {"", "text, not a picture", PngHeader(9, 9).substr(0, 20),
                                   JpegHeader(9, 9).substr(0, 30000)};
    // The PNG cut at 20 bytes still has its width (8 signature, 4 length, 4 type, 4 width) but no
    // height. The JPEG cut at 30000 ends inside its APP1 block, before the frame header.
    for (size_t i = 0; i < std::size(unknown); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(
            PictureHeader::ReadSize(WriteBytes("unknown" + std::to_string(i), unknown[i])));
    }
    EXPECT_FALSE(PictureHeader::ReadSize(folder / "missing.png"));
}

TEST_F(SpriteLoaderTest, APictureDeclaringTooManyPixelsFailsItsLoadBeforeDecoding) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* size;
    };
    // 60000 × 60000 is 3.6 billion pixels, more than a signed 32-bit count holds. 16384 × 3 is
    // only 49152, so its long side has to be what fails it. The JPEG under a .png name shows that
    // the bytes decide the format, not the extension.
    const Case cases[] = {
        {"bomb.png", PngHeader(60000, 60000), "60000x60000"},
        {"jpeg-named.png", JpegHeader(20000, 20000), "20000x20000"},
        {"too-wide.webp", WebpExtendedHeader(16384, 3), "16384x3"},
        {"square.gif", GifHeader(4097, 4097), "4097x4097"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = WriteBytes(c.name, c.bytes);
        auto load = SpriteLoader::LoadSpriteFromFile(path, {});
        ASSERT_TRUE(RunUntilDone(load));
        ASSERT_TRUE(load.IsFaulted());
        try {
            load.Result();
            FAIL() << "no error";
        } catch (const engine::render::ImageDecodeError& error) {
            // These files hold no pixels, so decoding them would fail as well. The declared size
            // in the message shows that the size was the reason.
            const std::string message = error.what();
            EXPECT_NE(message.find(path.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.size), std::string::npos) << message;
        }
    }
    // The largest picture allowed still loads.
    testing_support::PictureFiles::WritePng(folder / "edge.png", 4096, 1);
    auto edge = SpriteLoader::LoadSpriteFromFile(folder / "edge.png", {});
    ASSERT_TRUE(RunUntilDone(edge));
    ASSERT_TRUE(edge.IsCompletedSuccessfully());
    EXPECT_EQ(edge.Result()->Texture()->Width(), 4096);
}

}  // namespace
}  // namespace widgets::testing
