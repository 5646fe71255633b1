#include "loaders/temporary_file_sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "loaders/loader_test_fixture.h"
#include "platform/storage/file_lock.h"

namespace loaders {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process that does what a transfer does to its temporary file (create it, lock it,
// write into it), tells the parent through a pipe, and then waits to be killed. Only system
// calls after the fork: the test process has threads.
class TransferChild {
public:
    explicit TransferChild(const fs::path& temporary) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        const std::string path = temporary.string();
        _pid = ::fork();
        if (_pid == 0) {
            ::close(ready[0]);
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || ::flock(file, LOCK_EX | LOCK_NB) != 0 ||
                ::write(file, "partial body", 12) != 12 || ::write(ready[1], "!", 1) != 1) {
                ::_exit(1);
            }
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char signal = 0;
        _isReady = _pid > 0 && ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
    }
    ~TransferChild() { Kill(); }
    TransferChild(const TransferChild&) = delete;
    TransferChild& operator=(const TransferChild&) = delete;

    bool IsReady() const { return _isReady; }
    void Kill() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
    bool _isReady = false;
};

class TemporaryFileSweepTest : public test::LoaderTest {};

// Killed mid-download, a run leaves its temporary file; the next run's sweep takes it, but not
// what a live transfer (another instance's) holds, a resumable part, a fresh file or any other.
TEST_F(TemporaryFileSweepTest, DeletesTheFilesOfKilledTransfersAndNothingThatIsStillOwned) {
    const fs::path cache = Root() / "cache";
    const fs::path killed1 = cache / "v12" / "addons" / "abcdefgh.ijk.temp";
    const fs::path killed2 = cache / "v12" / "qrstuvwx.yz0.temp";
    const fs::path live = cache / "v12" / "livelive.123.temp";
    const fs::path part = cache / "v12" / "addons" / "resumed.addonpack.part";
    const fs::path target = cache / "v12" / "addons" / "done.addonpack";
    fs::create_directories(killed1.parent_path());
    Write(part, "resumable");
    Write(target, "complete");
    {
        TransferChild first(killed1);
        TransferChild second(killed2);
        ASSERT_TRUE(first.IsReady());
        ASSERT_TRUE(second.IsReady());
    }  // killed
    TransferChild other(live);
    ASSERT_TRUE(other.IsReady());

    // Every file is older than the cut-off: only the lock and the name decide.
    const auto cutOff = fs::file_time_type::clock::now() + 1s;
    EXPECT_EQ(TemporaryFileSweep::Run(cache, cutOff), 2u);
    EXPECT_FALSE(fs::exists(killed1));
    EXPECT_FALSE(fs::exists(killed2));
    EXPECT_TRUE(fs::exists(live)) << "another instance's transfer is still running";
    EXPECT_TRUE(fs::exists(part));
    EXPECT_TRUE(fs::exists(target));

    // Once that instance is killed too, its file is a leftover like the others.
    other.Kill();
    EXPECT_EQ(TemporaryFileSweep::Run(cache, cutOff), 1u);
    EXPECT_FALSE(fs::exists(live));
    EXPECT_TRUE(fs::exists(part));
}

TEST_F(TemporaryFileSweepTest, AFileWrittenSinceTheCutOffOrLockedInThisProcessIsKept) {
    const fs::path cache = Root() / "cache";
    const fs::path fresh = cache / "freshfre.sh0.temp";
    const fs::path held = cache / "heldheld.000.temp";
    Write(fresh, "just created");
    auto lock = platform::storage::FileLock::Create(held);
    EXPECT_EQ(TemporaryFileSweep::Run(cache, fs::file_time_type::clock::now() - 1min), 0u);
    EXPECT_EQ(TemporaryFileSweep::Run(cache, fs::file_time_type::clock::now() + 1s), 1u);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(held)) << "locked by a transfer of this run";
    EXPECT_EQ(TemporaryFileSweep::Run(Root() / "missing", fs::file_time_type::clock::now()), 0u);
}

}  // namespace
}  // namespace loaders
