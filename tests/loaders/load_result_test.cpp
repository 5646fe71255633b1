/*
 * Checks how a finished transfer becomes a LoadStatus and which traces it leaves. ToLoadResult
 * weighs the HTTP code and the web layer's outcome, and writes an error entry and an analytics
 * report as side effects, so the tests read both captures after the call. TransferStatus::Of is
 * the stricter reading used for files: there a 200 can still be a failure. The captures must exist
 * before the conversion runs, since they are what the counts are read from.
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

using platform::web::TransferOutcome;

// One input and all its expected effects. The two counts are separate because a server fault is
// logged without being reported, while a connection error is both.
struct Row {
    int32_t code;
    std::optional<std::string> error;
    TransferOutcome outcome;
    LoadStatus expected;
    size_t errorEntries;
    size_t reports;
};

// The abort is told by the web layer's outcome, not by the error text; server faults (403, 500,
// 502) are not reported but leave their log line.
TEST(LoadResultTest, ToLoadResultMapsCodesAndOutcomesByTheFirstMatchingRule) {
    const auto Aborted = TransferOutcome::Aborted;
    const auto Cut = TransferOutcome::Cut;
    const auto Http = TransferOutcome::HttpStatus;
    // The rows pin the order of the rules. A 200 wins even over Refused, then 403, 500 and 502
    // give InternalError even with an Aborted outcome, and Aborted means Cancel only with code 0:
    // a 404 with Aborted stays a ConnectionError. Other codes, 503 among them, fall through to
    // ConnectionError.
    const std::vector<Row> rows = {
        {200, std::nullopt, TransferOutcome::Completed, LoadStatus::Success, 0, 0},
        {200, "HTTP/1.1 200 OK but something", TransferOutcome::Refused, LoadStatus::Success, 0, 0},
        {0, "Request aborted", Aborted, LoadStatus::Cancel, 0, 0},
        {0, "anything at all", Aborted, LoadStatus::Cancel, 0, 0},
        // A text that reads like an abort decides nothing.
        {0, "Request aborted", Cut, LoadStatus::ConnectionError, 1, 1},
        {0, std::nullopt, Cut, LoadStatus::ConnectionError, 1, 1},
        {0, "", TransferOutcome::Refused, LoadStatus::ConnectionError, 1, 1},
        {0, "Curl error 7: Couldn't connect to server", Cut, LoadStatus::ConnectionError, 1, 1},
        {403, "HTTP/1.1 403 Forbidden", Http, LoadStatus::InternalError, 1, 0},
        {500, std::nullopt, Http, LoadStatus::InternalError, 1, 0},
        {502, "Request aborted", Aborted, LoadStatus::InternalError, 1, 0},
        {404, "HTTP/1.1 404 Not Found", Http, LoadStatus::ConnectionError, 1, 1},
        {404, "Request aborted", Aborted, LoadStatus::ConnectionError, 1, 1},
        {301, "HTTP/1.1 301 Moved Permanently", Http, LoadStatus::ConnectionError, 1, 1},
        {503, std::nullopt, Http, LoadStatus::ConnectionError, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << " '" << row.error.value_or("<none>") << "' "
                                        << ToString(row.outcome));
        // Both captures live for one row only, so counts from an earlier row cannot leak into the
        // next.
        LogCapture log;
        AnalyticsCapture reports;
        LoadResult result{row.code, row.error, "http://127.0.0.1/v12/a.json", row.outcome};
        EXPECT_EQ(result.ToLoadResult(), row.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), row.errorEntries);
        // The total must equal the error count, which rules out entries at other levels, such as a
        // warning for a cancelled load.
        EXPECT_EQ(log.Count(), row.errorEntries);
        EXPECT_EQ(reports.Count("unhandled_exception"), row.reports);
        EXPECT_EQ(reports.Count(), row.reports);
    }
}

TEST(LoadResultTest, ServerFaultsLogTheirCodeAndAddressWithoutCredentials) {
    for (int32_t code : {403, 500, 502}) {
        SCOPED_TRACE(code);
        LogCapture log;
        AnalyticsCapture reports;
        LoadResult result{code, "HTTP/1.1 " + std::to_string(code) + " X",
                          "https://reader:s3cret@h/v12/a.json", TransferOutcome::HttpStatus};
        EXPECT_EQ(result.ToLoadResult(), LoadStatus::InternalError);
        // Fatal on purpose, because the next check indexes the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, std::to_string(code) + " HTTP/1.1 " +
                                             std::to_string(code) + " X https://***@h/v12/a.json");
        EXPECT_EQ(reports.Count(), 0u);
    }
}

// The log line ends with the address and the report message leaves it out, so reports of the same
// failure on different files share one message.
TEST(LoadResultTest, TheLogLineAndTheReportMessageHaveTheirFixedShapes) {
    struct Case {
        LoadResult result;
        std::string logText;
        std::string reportMessage;
    };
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
        // The returned status is ignored here; the call is made for its log entry and its report.
        c.result.ToLoadResult();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.logText);
        ASSERT_EQ(reports.Reports().size(), 1u);
        EXPECT_EQ(reports.Reports()[0].message, c.reportMessage);
    }
}

// A 200 with an error text means the body could not be written and nothing was moved into
// place: the file loaders count it as a failure, unlike ToLoadResult; a full disk as DiskFull.
TEST(LoadResultTest, TransferStatusCountsA200WithAnErrorTextAsAFailure) {
    LogCapture log;
    AnalyticsCapture reports;
    // ToLoadResult would call this code and outcome a Success; here the error text turns it into a
    // ConnectionError that is logged and reported like other connection failures.
    EXPECT_EQ(
        TransferStatus::Of({200, "Failed writing body", "http://h/k", TransferOutcome::Refused}),
        LoadStatus::ConnectionError);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "200 Failed writing body http://h/k"), 1u);
    EXPECT_EQ(reports.Count("unhandled_exception"), 1u);

    // A body that could not be written because the storage is full is the user's to mend; the
    // web layer says so by its outcome, whatever the text.
    log.Clear();
    reports.Clear();
    EXPECT_EQ(TransferStatus::Of({200, "Cannot write the download: Write: No space. Path /c/x",
                                  "http://h/k", TransferOutcome::DiskFull}),
              LoadStatus::DiskFull);
    // A full disk is still logged as an error with its text and address, but sends no report.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "No space. Path /c/x http://h/k"), 1u);
    EXPECT_EQ(reports.Count(), 0u);
    // The reverse case: the text speaks of a full disk but the outcome is Refused, so it stays a
    // ConnectionError.
    EXPECT_EQ(TransferStatus::Of({200, "Cannot write the download: Disk full. Path /c/x",
                                  "http://h/k", TransferOutcome::Refused}),
              LoadStatus::ConnectionError);
    // The reports were not cleared after the DiskFull call, which added none, so this one comes
    // from the Refused transfer.
    EXPECT_EQ(reports.Count(), 1u);

    // The four calls below share one set of counts, so the totals at the end also prove that the
    // two successes added nothing.
    log.Clear();
    reports.Clear();
    EXPECT_EQ(TransferStatus::Of({200, "", "http://h/k"}), LoadStatus::Success);
    EXPECT_EQ(TransferStatus::Of({200, std::nullopt, "http://h/k"}), LoadStatus::Success);
    EXPECT_EQ(TransferStatus::Of(
                  {404, "HTTP/1.1 404 Not Found", "http://h/k", TransferOutcome::HttpStatus}),
              LoadStatus::ConnectionError);
    EXPECT_EQ(TransferStatus::Of({500, "x", "http://h/k", TransferOutcome::HttpStatus}),
              LoadStatus::InternalError);
    EXPECT_EQ(log.Count(), 2u);      // the 404 and the 500
    EXPECT_EQ(reports.Count(), 1u);  // only the 404
}

}  // namespace
}  // namespace loaders
