/*
 * Checks how the outcome of a transfer, made of an HTTP code, an optional error text and an
 * address, becomes a LoadStatus, and what is logged and reported on the way. ToLoadResult trusts a
 * 200 whatever the text says, while TransferStatus::Of also looks at the text and can turn the
 * same 200 into a failure. Both write to the log and to the reports, so captures have to be in
 * place before the call.
 */
#include "loaders/load_result.h"

#include <gtest/gtest.h>

#include "engine/core/analytics_capture.h"
#include "engine/core/log.h"
#include "loaders/transfer_status.h"

namespace loaders {
namespace {

using engine::core::AnalyticsCapture;
using engine::core::LogCapture;
using engine::core::LogLevel;

struct Row {
    int32_t code;
    std::optional<std::string> error;
    LoadStatus expected;
    size_t errorEntries;
    size_t reports;
};

TEST(LoadResultTest, ToLoadResultMapsCodesAndErrorTextsByTheFirstMatchingRule) {
    // The code is tested before the text. "Request aborted" means Cancel only with code 0: with
    // 502 it stays InternalError, and with 404 it stays ConnectionError.
    const std::vector<Row> rows = {
        {200, std::nullopt, LoadStatus::Success, 0, 0},
        {200, "HTTP/1.1 200 OK but something", LoadStatus::Success, 0, 0},
        {0, "Request aborted", LoadStatus::Cancel, 0, 0},
        {0, "curl: Request aborted by the user", LoadStatus::Cancel, 0, 0},
        {0, "request aborted", LoadStatus::ConnectionError, 1, 1},  // case-sensitive
        {0, std::nullopt, LoadStatus::ConnectionError, 1, 1},
        {0, "", LoadStatus::ConnectionError, 1, 1},
        {0, "Curl error 7: Couldn't connect to server", LoadStatus::ConnectionError, 1, 1},
        {403, "HTTP/1.1 403 Forbidden", LoadStatus::InternalError, 0, 0},
        {500, std::nullopt, LoadStatus::InternalError, 0, 0},
        {502, "Request aborted", LoadStatus::InternalError, 0, 0},
        {404, "HTTP/1.1 404 Not Found", LoadStatus::ConnectionError, 1, 1},
        {404, "Request aborted", LoadStatus::ConnectionError, 1, 1},
        {301, "HTTP/1.1 301 Moved Permanently", LoadStatus::ConnectionError, 1, 1},
        {503, std::nullopt, LoadStatus::ConnectionError, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " '" << row.error.value_or("<none>") << "'");
        // New captures for every row, so the counts start from zero without clearing.
        LogCapture log;
        AnalyticsCapture reports;
        LoadResult result{row.code, row.error, "http://127.0.0.1/v12/a.json"};
        EXPECT_EQ(result.ToLoadResult(), row.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), row.errorEntries);
        EXPECT_EQ(log.Count(), row.errorEntries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_EQ(reports.Count(), row.reports);
    }
}

TEST(LoadResultTest, TheLogLineAndTheReportMessageHaveTheirFixedShapes) {
    struct Case {
        LoadResult result;
        std::string logText;
        std::string reportMessage;
    };
    // The log line is the code, the text and the address joined by spaces. The report leaves out
    // the address but keeps the space after the code, so a missing text gives "0 ".
    const std::vector<Case> cases = {
        {{404, "HTTP/1.1 404 Not Found", "http://h/v12/k.png"},
         "404 HTTP/1.1 404 Not Found http://h/v12/k.png",
         "404 HTTP/1.1 404 Not Found"},
        // A missing error text adds nothing between the two spaces.
        {{0, std::nullopt, "http://h/k"}, "0  http://h/k", "0 "},
    };
    for (const auto& c : cases) {
        LogCapture log;
        AnalyticsCapture reports;
        // The returned status is dropped, since this test is about the entries the call leaves
        // behind.
        c.result.ToLoadResult();
        // Stops the test before the indexing below can read from a list without entries.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.logText);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].message, c.reportMessage);
    }
}

// A 200 with an error text means the body could not be written and nothing was moved into
// place: the file loaders count it as a failure, unlike ToLoadResult; a full disk as DiskFull.
TEST(LoadResultTest, TransferStatusCountsA200WithAnErrorTextAsAFailure) {
    // These captures last for the whole test, so they are cleared before each new group of calls.
    LogCapture log;
    AnalyticsCapture reports;
    EXPECT_EQ(TransferStatus::Of({200, "Failed writing body", "http://h/k"}),
              LoadStatus::ConnectionError);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "200 Failed writing body http://h/k"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);

    // A body that could not be written because the storage is full is the user's to mend.
    log.Clear();
    reports.Clear();
    // The words "Disk full" inside the longer text are enough to change the status. The failure is
    // still logged as an error, but no report is sent.
    EXPECT_EQ(TransferStatus::Of(
                  {200, "Cannot write the download: Write: Disk full. Path /c/x", "http://h/k"}),
              LoadStatus::DiskFull);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Disk full. Path /c/x http://h/k"), 1u);
    EXPECT_EQ(reports.Count(), 0u);

    log.Clear();
    reports.Clear();
    EXPECT_EQ(TransferStatus::Of({200, "", "http://h/k"}), LoadStatus::Success);
    EXPECT_EQ(TransferStatus::Of({200, std::nullopt, "http://h/k"}), LoadStatus::Success);
    EXPECT_EQ(TransferStatus::Of({404, "HTTP/1.1 404 Not Found", "http://h/k"}),
              LoadStatus::ConnectionError);
    EXPECT_EQ(TransferStatus::Of({500, "x", "http://h/k"}), LoadStatus::InternalError);
    // Of the four calls since the last clearing, the two successes and the 500 are silent.
    EXPECT_EQ(log.Count(), 1u);  // only the 404
    EXPECT_EQ(reports.Count(), 1u);
}

}  // namespace
}  // namespace loaders
