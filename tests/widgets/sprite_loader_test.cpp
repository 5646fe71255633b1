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
#include "layout_helpers_test.h"
#include "support/picture_files.h"

namespace widgets::testing {
namespace {

namespace fs = std::filesystem;
using engine::core::CancellationSource;

class SpriteLoaderTest : public LayoutHelpersTest {
protected:
    SpriteLoaderTest() {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("sprite-loader-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    ~SpriteLoaderTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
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
    BusyWorkers() {
        engine::core::WorkerPool& pool = engine::core::WorkerPool::Instance();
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

}  // namespace
}  // namespace widgets::testing
