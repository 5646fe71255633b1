/*
 * Checks the file helpers of the loaders and the watcher for tasks nobody awaits. Files are
 * written under the fixture's root folder, an asynchronous call is started, and RunUntilDone
 * drives it to its end before its state or result is read. Failures are expected to stay in the
 * task: a cancelled token gives a cancelled task, while a missing file, undecodable bytes or a
 * refused deletion give a faulted one. The last test follows such failures into the fixture's log
 * and reports.
 */
#include "loaders/file_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/cancellation_source.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/task_completion_source.h"
#include "engine/core/task_extensions.h"
#include "loaders/loader_test_fixture.h"
#include "platform/storage/io_error.h"
#include "platform/storage/scoped_file_fault.h"

namespace loaders {
namespace {

using engine::core::CancellationSource;
using engine::core::LogLevel;
using engine::core::Task;
using platform::storage::TextEncoding;
namespace fs = std::filesystem;

class FileExtensionsTest : public test::LoaderTest {};

TEST_F(FileExtensionsTest, ReadAllTextEndsEveryLineWithOneLineFeed) {
    struct Case {
        const char* name;
        // Held as std::string because the UTF-16 rows contain zero bytes. Those rows pass their
        // length, 10 and 6 bytes, since a plain literal would be cut at the first zero.
        std::string bytes;
        std::string expected;
    };
    // The rule behind the rows is that CRLF, CR and LF each end one line, and every line is
    // written back with one LF. So "one" gains a break, while an empty file has no line and stays
    // empty. In "a\n\rb" the LF and the CR each end a line, which leaves an empty line between the
    // letters.
    const std::vector<Case> cases = {
        {"empty file", "", ""},
        {"one line without a break", "one", "one\n"},
        {"one line with a break", "one\n", "one\n"},
        {"CRLF, lone CR and LF", "a\r\nb\rc\nd", "a\nb\nc\nd\n"},
        {"empty lines stay", "a\n\n\nb\r\n\r\n", "a\n\n\nb\n\n"},
        {"LF then CR is two breaks", "a\n\rb", "a\n\nb\n"},
        {"only a break", "\r\n", "\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFhi\r\n", "hi\n"},
        {"UTF-16 LE byte-order mark", std::string("\xFF\xFEh\0i\0\r\0\n\0", 10), "hi\n"},
        {"UTF-16 BE byte-order mark", std::string("\xFE\xFF\0h\0i", 6), "hi\n"},
        {"text outside ASCII", "Привет\rмир", "Привет\nмир\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = Root() / "text.txt";
        Write(path, c.bytes);
        // No encoding is passed, so in the UTF-16 rows the byte-order mark has to select the
        // decoding. The mark itself must not appear in the result.
        auto read = FileExtensions::ReadAllTextAsync(path);
        ASSERT_TRUE(RunUntilDone(read));
        EXPECT_EQ(read.Result(), c.expected);
    }
}

TEST_F(FileExtensionsTest, ReadAllTextFailsOnACancelledTokenAMissingFileAndBadBytes) {
    auto path = Root() / "text.txt";
    Write(path, "a\nb\n");
    CancellationSource source;
    // Cancelled before the call, and the file exists, so the token is the only reason for the read
    // to stop.
    source.Cancel();
    auto cancelled = FileExtensions::ReadAllTextAsync(path, TextEncoding::Utf8, source.Token());
    ASSERT_TRUE(RunUntilDone(cancelled));
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_THROW(cancelled.Result(), engine::core::OperationCanceledError);

    auto missing = FileExtensions::ReadAllTextAsync(Root() / "missing.txt");
    ASSERT_TRUE(RunUntilDone(missing));
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_THROW(missing.Result(), platform::storage::IOError);

    // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it. The read must fail instead
    // of returning text with a replacement character.
    Write(path, "ok\n\xC3\x28\n");
    auto undecodable = FileExtensions::ReadAllTextAsync(path);
    ASSERT_TRUE(RunUntilDone(undecodable));
    EXPECT_TRUE(undecodable.IsFaulted());
}

TEST_F(FileExtensionsTest, TheLineRuleTestsTheTokenAfterEachLine) {
    CancellationSource source;
    source.Cancel();
    // No line, no test: an empty text is no reason to fail.
    EXPECT_EQ(FileExtensions::NormalizeLines("", source.Token()), "");
    // A single line is enough for the token to be tested, even when no break ends it.
    EXPECT_THROW(FileExtensions::NormalizeLines("x", source.Token()),
                 engine::core::OperationCanceledError);
}

TEST_F(FileExtensionsTest, DeleteRemovesAFileAndAcceptsAMissingOne) {
    auto path = Root() / "gone.bin";
    Write(path, "x");
    auto deletion = FileExtensions::DeleteAsync(path);
    ASSERT_TRUE(RunUntilDone(deletion));
    EXPECT_TRUE(deletion.IsCompletedSuccessfully());
    EXPECT_FALSE(fs::exists(path));

    // The file is already gone, and both the asynchronous and the direct form must treat that as
    // success.
    auto again = FileExtensions::DeleteAsync(path);
    ASSERT_TRUE(RunUntilDone(again));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_NO_THROW(FileExtensions::Delete(path));
}

TEST_F(FileExtensionsTest, DeleteAsyncFailsWhenTheFileCannotBeDeleted) {
    auto path = Root() / "kept.bin";
    Write(path, "x");
    // The fault lasts as long as this object and applies to deletions matching the name. A refused
    // deletion must reach the caller, unlike a missing file.
    platform::storage::ScopedFileFault fault(platform::storage::FaultRule::AccessDenied(
        platform::storage::FileOperation::Delete, "kept.bin"));
    auto deletion = FileExtensions::DeleteAsync(path);
    ASSERT_TRUE(RunUntilDone(deletion));
    EXPECT_TRUE(deletion.IsFaulted());
    EXPECT_TRUE(fs::exists(path));
}

// The watcher of fire-and-forget tasks, held against the loader contract's rules.
TEST_F(FileExtensionsTest, DontIgnoreExceptionLogsAndReportsEachFailureOnce) {
    using engine::core::TaskExtensions;
    // A task that succeeded leaves no trace in the log or the reports.
    TaskExtensions::DontIgnoreException(Task<int>::FromResult(1));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(reports.Count(), 0u);

    TaskExtensions::DontIgnoreException(
        Task<int>::FromException(std::make_exception_ptr(std::runtime_error("broken index"))));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "broken index"), 1u);
    ASSERT_EQ(reports.Count("unhandled_exception"), 1u);
    EXPECT_EQ(reports.Reports()[0].message, "broken index");

    // Cancellation counts as a failure here: it is logged and reported just like an exception.
    TaskExtensions::DontIgnoreException(Task<>::FromCanceled());
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
    ASSERT_EQ(reports.Count("unhandled_exception"), 2u);
    EXPECT_NE(reports.Reports()[1].type.find("OperationCanceledError"), std::string::npos);

    // A task still pending when it is handed over must be watched until it ends. Nothing may be
    // added while it waits, so the count stays at 2.
    engine::core::TaskCompletionSource<> later;
    TaskExtensions::DontIgnoreException(later.Task());
    harness.RunFrames(2);
    EXPECT_EQ(reports.Count(), 2u);
    later.SetException(std::make_exception_ptr(std::runtime_error("late")));
    // Frames are run so that the watcher can notice the failure; it then adds exactly one entry to
    // the log and a third report.
    harness.RunFrames(2);
    EXPECT_EQ(log.CountContaining(LogLevel::Exception, "late"), 1u);
    EXPECT_EQ(reports.Count(), 3u);
}

}  // namespace
}  // namespace loaders
