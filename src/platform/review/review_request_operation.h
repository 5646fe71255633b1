#pragma once

#include <optional>

#include "platform/review/review_info.h"
#include "platform/review/review_operation.h"

namespace platform::review {

// The request of a review flow; its result is the information the launch needs.
class ReviewRequestOperation : public ReviewOperation {
public:
    ReviewRequestOperation(int64_t dueFrame, std::optional<ReviewInfo> info, ReviewErrorCode error);

    // Empty until done, and when the request failed.
    std::optional<ReviewInfo> Result() const;

private:
    std::optional<ReviewInfo> _info;
};

}  // namespace platform::review
