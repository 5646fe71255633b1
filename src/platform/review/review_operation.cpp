/*
 * Compares the engine's frame count with the due frame at each query, so an operation needs no
 * update call.
 */
#include "platform/review/review_operation.h"

#include "engine/core/clock.h"

namespace platform::review {

ReviewOperation::ReviewOperation(int64_t dueFrame, bool isSuccessful, ReviewErrorCode error)
    : _dueFrame(dueFrame), _isSuccessful(isSuccessful), _error(error) {}

bool ReviewOperation::IsDone() const {
    return engine::core::Clock::Instance().FrameCount() >= _dueFrame;
}

bool ReviewOperation::IsSuccessful() const {
    return IsDone() && _isSuccessful;
}

// NoError before the due frame means pending, not success.
ReviewErrorCode ReviewOperation::Error() const {
    return IsDone() ? _error : ReviewErrorCode::NoError;
}

}  // namespace platform::review
