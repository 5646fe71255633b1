#pragma once

#include <cstdint>

#include "platform/review/review_error_code.h"

namespace platform::review {

// A store operation polled once per frame. It is done once the engine's frame count reaches
// its due frame; its outcome is fixed when it is created.
class ReviewOperation {
public:
    ReviewOperation(int64_t dueFrame, bool isSuccessful, ReviewErrorCode error);
    virtual ~ReviewOperation() = default;

    bool IsDone() const;
    // False until done.
    bool IsSuccessful() const;
    ReviewErrorCode Error() const;

private:
    int64_t _dueFrame;
    bool _isSuccessful;
    ReviewErrorCode _error;
};

}  // namespace platform::review
