/*
 * Runs the shared FileSystem object against real files in a temporary folder and checks both the
 * outcome and the kind of error. Setup and most checks go through the test folder helper or the
 * standard library, so that the code under test does not vouch for itself. Errors that are hard to
 * provoke come from a process-wide fault injector, whose rules live as long as their scoped
 * objects. Error numbers end up as an access-denied error or as an I/O error with a condition, and
 * the last test checks that mapping directly. Moves between file systems need a second one and are
 * skipped without it.
 */
#include "platform/storage/file_system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include "platform/platform_test_folder.h"
#include "platform/storage/access_denied_error.h"
#include "platform/storage/file_error.h"
#include "platform/storage/io_error.h"
#include "platform/storage/scoped_file_fault.h"
#include "platform/storage/text_decode_error.h"

namespace platform::storage {
namespace {

using platform_testing::PlatformTestFolder;

class FileSystemTest : public ::testing::Test {
protected:
    // The injector is shared by the whole process, so a rule left behind would make later tests
    // fail.
    void TearDown() override { FaultInjector::Instance().Clear(); }

    FileSystem& _files = FileSystem::Instance();
    PlatformTestFolder _folder;
};

TEST_F(FileSystemTest, ExistsIsTrueOnlyForAFile) {
    PlatformTestFolder::Write(_folder / "file", "x");
    std::filesystem::create_directories(_folder / "folder");
    EXPECT_TRUE(_files.Exists(_folder / "file"));
    EXPECT_FALSE(_files.Exists(_folder / "missing"));
    // An empty path is simply not a file; it must not raise an error.
    EXPECT_FALSE(_files.Exists(""));
    EXPECT_FALSE(_files.Exists(_folder / "folder"));
    EXPECT_TRUE(_files.DirectoryExists(_folder / "folder"));
    EXPECT_FALSE(_files.DirectoryExists(_folder / "file"));
}

TEST_F(FileSystemTest, MoveRefusesAnOccupiedTargetAndLeavesBothFiles) {
    PlatformTestFolder::Write(_folder / "a.temp", "new");
    PlatformTestFolder::Write(_folder / "a", "old");
    try {
        // A plain rename would silently replace the target, so Move has to refuse an occupied name
        // itself.
        _files.Move(_folder / "a.temp", _folder / "a");
        FAIL() << "the move replaced a file";
    } catch (const IOError& error) {
        EXPECT_EQ(error.ErrorNumber(), EEXIST);
        // The error names the target, which is the path in the way, and not the source.
        EXPECT_EQ(error.Path(), _folder / "a");
    }
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "a"), "old");
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "a.temp"), "new");

    // The same source moves to a free name, which shows that the refusal left it usable.
    _files.Move(_folder / "a.temp", _folder / "b");
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "b"), "new");
    EXPECT_FALSE(_files.Exists(_folder / "a.temp"));
    EXPECT_THROW(_files.Move(_folder / "gone", _folder / "c"), IOError);
}

// A folder on another file system than `here`, where a move has to copy; none when there is
// no such folder on this machine.
std::optional<std::filesystem::path> OtherFileSystemFolder(const std::filesystem::path& here) {
    const std::filesystem::path memoryFolder = "/dev/shm";
    struct stat hereInfo, thereInfo;
    // Equal device numbers mean one file system, where a rename is enough and the copying would go
    // untested.
    if (::stat(here.c_str(), &hereInfo) != 0 || ::stat(memoryFolder.c_str(), &thereInfo) != 0 ||
        !S_ISDIR(thereInfo.st_mode) || hereInfo.st_dev == thereInfo.st_dev) {
        return std::nullopt;
    }
    return memoryFolder;
}

TEST_F(FileSystemTest, MoveAcrossFileSystemsCopiesAndRemovesTheSource) {
    const auto memoryFolder = OtherFileSystemFolder(_folder.Path());
    if (!memoryFolder) {
        GTEST_SKIP() << "no /dev/shm on another file system here";
    }
    // /dev/shm is shared by all processes, so the process id keeps parallel runs apart.
    const auto source = *memoryFolder / ("file-system-test-" + std::to_string(::getpid()));
    PlatformTestFolder::Write(source, std::string(300000, 'q'));
    _files.Move(source, _folder / "moved");
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(PlatformTestFolder::Read(_folder / "moved"), std::string(300000, 'q'));
}

// A process that dies in the middle of such a copy (here its file size limit kills it) must
// not leave a partial file where the whole one is expected: the next run would take it as whole.
TEST_F(FileSystemTest, MoveAcrossFileSystemsCutShortLeavesNoPartialTarget) {
    const auto memoryFolder = OtherFileSystemFolder(_folder.Path());
    if (!memoryFolder) {
        GTEST_SKIP() << "no /dev/shm on another file system here";
    }
    const auto source = *memoryFolder / ("file-system-test-cut-" + std::to_string(::getpid()));
    // One MiB, four times the limit set in the child below, so the copy is certain to be cut off
    // partway.
    PlatformTestFolder::Write(source, std::string(1 << 20, 'q'));
    const auto target = _folder / "moved";
    // The limit and the deadly signal must hit a separate process, or they would end the test
    // program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);  // whatever the runner set: the limit must kill
        // The default action of SIGXFSZ also dumps core, which a zero limit prevents.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // 256 << 10 is 262144 bytes; a write that would go past this size raises SIGXFSZ.
        const rlimit small{256 << 10, 256 << 10};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Nothing may escape into the test framework's code in the child. The _exit that follows
        // skips destructors and exit handlers copied from the parent, and its status 1 tells the
        // parent that the limit did not kill the child.
        try {
            FileSystem::Instance().Move(source, target);
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by this signal proves that the copy had begun; a Move that failed early would also
    // leave no target.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_FALSE(std::filesystem::exists(target));
    // Until the move is complete, the source is the only whole copy.
    EXPECT_TRUE(std::filesystem::exists(source));
    // It lies outside the test's own folder, so it has to be removed here.
    std::filesystem::remove(source);
}

TEST_F(FileSystemTest, DeleteIgnoresAMissingFileButNotAFolder) {
    PlatformTestFolder::Write(_folder / "file", "x");
    _files.Delete(_folder / "file");
    EXPECT_FALSE(std::filesystem::exists(_folder / "file"));
    EXPECT_NO_THROW(_files.Delete(_folder / "file"));
    EXPECT_NO_THROW(_files.Delete(""));
    std::filesystem::create_directories(_folder / "folder");
    // The folder is empty, and std::filesystem::remove would delete it, so Delete needs to tell
    // folders from files.
    EXPECT_THROW(_files.Delete(_folder / "folder"), IOError);
}

TEST_F(FileSystemTest, CreateDirectoryMakesParentsAndAcceptsAnExistingFolder) {
    const auto deep = _folder / "v12" / "items" / "a b";
    _files.CreateDirectory(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_NO_THROW(_files.CreateDirectory(deep));

    PlatformTestFolder::Write(_folder / "plain", "x");
    EXPECT_THROW(_files.CreateDirectory(_folder / "plain"), IOError);
    // Here a plain file stands where a parent folder is needed, while the line above has it at the
    // final path.
    EXPECT_THROW(_files.CreateDirectory(_folder / "plain" / "below"), IOError);
}

TEST_F(FileSystemTest, WrittenFileReadsBackWhole) {
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // As 7 is odd, the pattern goes through all 256 byte values before it repeats, so NUL
        // bytes and line ends are covered too. At i = 37, for example, 259 wraps to 3.
        bytes[i] = static_cast<char>(i * 7);
    }
    auto file = _files.OpenForWrite(_folder / "out");
    file->Write(bytes.data(), bytes.size() / 2);
    // The second write has to continue where the first ended, at byte 524288.
    file->Write(bytes.data() + bytes.size() / 2, bytes.size() - bytes.size() / 2);
    // Closed before reading back, so that nothing is still held by the writer.
    file->Close();
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(_files.ReadAllBytes(_folder / "out"), bytes);
    try {
        _files.ReadAllBytes(_folder / "missing");
        FAIL() << "a missing file was read";
    } catch (const IOError& error) {
        EXPECT_EQ(error.ErrorNumber(), ENOENT);
        EXPECT_EQ(error.Condition(), IOCondition::None);
    }
}

TEST_F(FileSystemTest, ReadAllTextLeavesOutTheByteOrderMark) {
    using namespace std::string_literals;
    // Every entry holds the same text in another encoding, and its CR LF must survive. The UTF-32
    // LE mark begins with the two bytes of the UTF-16 LE mark, so the longer one has to be tried
    // first. The s suffix keeps the NUL bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no mark", "a\r\nб\n"s},
        {"UTF-8",
         "\xEF\xBB\xBF"
         "a\r\nб\n"s},
        {"UTF-16 LE",
         "\xFF\xFE"
         "a\0\r\0\n\0\x31\x04\n\0"s},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0a\0\r\0\n\x04\x31\0\n"s},
        {"UTF-32 LE",
         "\xFF\xFE\0\0"
         "a\0\0\0\r\0\0\0\n\0\0\0\x31\x04\0\0\n\0\0\0"s},
        {"UTF-32 BE",
         "\0\0\xFE\xFF"
         "\0\0\0a\0\0\0\r\0\0\0\n\0\0\x04\x31\0\0\0\n"s},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.name);
        PlatformTestFolder::Write(_folder / "text", text.bytes);
        EXPECT_EQ(_files.ReadAllText(_folder / "text"), "a\r\nб\n");
    }
    // The units D83D and DE00 form one character: 0x10000 + (0x3D << 10) + 0x200 is U+1F600, four
    // bytes in UTF-8.
    PlatformTestFolder::Write(_folder / "pair", "\xFF\xFE\x3D\xD8\x00\xDE"s);
    EXPECT_EQ(_files.ReadAllText(_folder / "pair"), "\xF0\x9F\x98\x80");
    PlatformTestFolder::Write(_folder / "empty", "");
    EXPECT_EQ(_files.ReadAllText(_folder / "empty"), "");
    PlatformTestFolder::Write(_folder / "bare", "\x00h\x00i"s);
    // Without a mark the bytes do not tell their encoding, so the caller's argument decides.
    EXPECT_EQ(_files.ReadAllText(_folder / "bare", TextEncoding::Utf16BigEndian), "hi");
}

TEST_F(FileSystemTest, UndecodableTextIsAnError) {
    using namespace std::string_literals;
    // Lenient decoders accept some of these: C0 AF would give a slash, which fits in one byte, and
    // ED A0 80 would give the surrogate U+D800. The last value is 0x110000, one past the highest
    // code point.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"stray continuation byte", "ab\x80"s},
        {"truncated sequence", "ab\xD0"s},
        {"overlong slash", "\xC0\xAF"s},
        {"encoded surrogate", "\xED\xA0\x80"s},
        {"lone UTF-16 high surrogate", "\xFF\xFE\x3D\xD8"s},
        {"odd UTF-16 length", "\xFE\xFF\0a\0"s},
        {"UTF-32 beyond U+10FFFF", "\0\0\xFE\xFF\0\x11\0\0"s},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.name);
        PlatformTestFolder::Write(_folder / "bad", text.bytes);
        EXPECT_THROW(_files.ReadAllText(_folder / "bad"), TextDecodeError);
    }
}

// Each file call, made to fail by the injector, must surface as the kind the loaders rank.
TEST_F(FileSystemTest, InjectedFaultsSurfaceAsTheirErrorKinds) {
    PlatformTestFolder::Write(_folder / "present", "x");
    std::unique_ptr<WritableFile> open;
    const struct {
        FileOperation operation;
        const char* name;
        // Each call runs five times, once for each error number and once for the refusal. Those
        // for write and close open a file first, which succeeds because the rule names only their
        // own operation.
        std::function<void()> call;
    } calls[] = {
        {FileOperation::Move, "move", [&] { _files.Move(_folder / "present", _folder / "t"); }},
        {FileOperation::Delete, "delete", [&] { _files.Delete(_folder / "present"); }},
        {FileOperation::Read, "read", [&] { _files.ReadAllText(_folder / "present"); }},
        {FileOperation::CreateDirectory, "create", [&] { _files.CreateDirectory(_folder / "d"); }},
        {FileOperation::OpenForWrite, "open", [&] { _files.OpenForWrite(_folder / "w"); }},
        {FileOperation::Write, "write",
         [&] { _files.OpenForWrite(_folder / "w")->Write("ab", 2); }},
        {FileOperation::Close, "close", [&] { _files.OpenForWrite(_folder / "w")->Close(); }},
    };
    const struct {
        int errorNumber;
        IOCondition condition;
    } ioFaults[] = {
        {ENOSPC, IOCondition::StorageFull},
        {EDQUOT, IOCondition::StorageFull},
        {EINPROGRESS, IOCondition::IOPending},
        {EIO, IOCondition::None},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        for (const auto& fault : ioFaults) {
            SCOPED_TRACE(fault.errorNumber);
            // The folder's path limits the rule to this test's files, and the rule ends with each
            // round, before the next one is added.
            ScopedFileFault injected({call.operation, _folder.Path().string(), fault.errorNumber});
            try {
                call.call();
                ADD_FAILURE() << "the call did not fail";
            } catch (const IOError& error) {
                EXPECT_EQ(error.ErrorNumber(), fault.errorNumber);
                EXPECT_EQ(error.Condition(), fault.condition);
                // The message must mention a full disk exactly when the condition says so, and not
                // for the other errors.
                EXPECT_EQ(std::string(error.what()).find("Disk full") != std::string::npos,
                          fault.condition == IOCondition::StorageFull);
            }
        }
        ScopedFileFault refused(FaultRule::AccessDenied(call.operation));
        EXPECT_THROW(call.call(), AccessDeniedError);
    }
    // The file is still there after all the failed moves and deletes, so a fault takes effect
    // before the real call.
    EXPECT_TRUE(std::filesystem::exists(_folder / "present")) << "a failed call still acted";

    ScopedFileFault hidden(FaultRule::AccessDenied(FileOperation::Exists));
    // A refused check answers false instead of throwing.
    EXPECT_FALSE(_files.Exists(_folder / "present"));
}

TEST_F(FileSystemTest, FaultRulesMatchByPathAndCount) {
    // Any lets folder creation and opening share one count. Of the four calls that match the path,
    // the first is skipped, the next two fail and the fourth goes through; the folder named
    // elsewhere does not count.
    FaultRule rule = FaultRule::StorageFull(FileOperation::Any, "cache");
    rule.skipCount = 1;
    rule.failCount = 2;
    ScopedFileFault fault(rule);
    const auto inCache = _folder / "cache";
    EXPECT_NO_THROW(_files.CreateDirectory(_folder / "elsewhere"));
    // This call really makes the folder, which the last opening below needs.
    EXPECT_NO_THROW(_files.CreateDirectory(inCache));  // the skipped one
    EXPECT_THROW(_files.CreateDirectory(inCache), IOError);
    EXPECT_THROW(_files.OpenForWrite(inCache / "f"), IOError);
    EXPECT_NO_THROW(_files.OpenForWrite(inCache / "f"));  // failCount used up
    // Only the failures are counted, not the skipped call or the later one that passed.
    EXPECT_EQ(fault.HitCount(), 2);
}

TEST(FileErrorTest, ErrorNumbersMapToKindsAndConditions) {
    const struct {
        int errorNumber;
        bool isAccessDenied;
        IOCondition condition;
    } cases[] = {
        {EACCES, true, IOCondition::None},
        {EPERM, true, IOCondition::None},
        {ENOSPC, false, IOCondition::StorageFull},
        {EDQUOT, false, IOCondition::StorageFull},
        {EINPROGRESS, false, IOCondition::IOPending},
        {EAGAIN, false, IOCondition::IOPending},
        {ENOENT, false, IOCondition::None},
        {EROFS, true, IOCondition::None},  // a read-only device refuses like a read-only file
    };
    // The handler that catches the error shows its kind, so each handler checks the expected flag.
    // The condition is compared only for plain I/O errors.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.errorNumber);
        try {
            FileError::Throw(expected.errorNumber, "/data/file");
        } catch (const AccessDeniedError& error) {
            EXPECT_TRUE(expected.isAccessDenied);
            EXPECT_EQ(error.ErrorNumber(), expected.errorNumber);
        } catch (const IOError& error) {
            EXPECT_FALSE(expected.isAccessDenied);
            EXPECT_EQ(error.Condition(), expected.condition);
            EXPECT_NE(std::string(error.what()).find("/data/file"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace platform::storage
