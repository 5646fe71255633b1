/*
 * Adds a result to the polled operation; success follows from whether review information was
 * given, so the two cannot disagree.
 */
#include "platform/review/review_request_operation.h"

namespace platform::review {

ReviewRequestOperation::ReviewRequestOperation(int64_t dueFrame, std::optional<ReviewInfo> info,
                                               ReviewErrorCode error)
    : ReviewOperation(dueFrame, info.has_value(), error), _info(info) {}

std::optional<ReviewInfo> ReviewRequestOperation::Result() const {
    return IsSuccessful() ? _info : std::nullopt;
}

}  // namespace platform::review
