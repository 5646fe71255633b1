#pragma once

namespace platform::review {

// Why a review operation did not succeed, after the store's own codes.
enum class ReviewErrorCode {
    NoError,
    // No store app on this device (the desktop).
    PlayStoreNotFound,
    // The launch was given review information that no successful request produced.
    InvalidRequest,
};

}  // namespace platform::review
