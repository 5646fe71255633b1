#pragma once

#include <memory>

#include "platform/review/review_info.h"
#include "platform/review/review_operation.h"
#include "platform/review/review_request_operation.h"
#include "platform/review/review_settings.h"

namespace platform::review {

// The store's in-app review service, desktop stand-in. The shape is the store's: request a
// flow, poll until done, launch it with the request's result, poll again. There is no store
// here, so by default the request fails (PlayStoreNotFound) on the next frame and the app
// falls back to its store-page link; ReviewSettings make either step succeed.
class ReviewManager {
public:
    static void Configure(ReviewSettings settings);
    static ReviewSettings Settings();

    std::shared_ptr<ReviewRequestOperation> RequestReviewFlow();
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    // How many flows were requested and how many launches were accepted, for tests and the
    // automation that checks the rate button.
    static int RequestedFlowCount();
    static int LaunchedFlowCount();
    static void ResetCounts();
};

}  // namespace platform::review
