#pragma once

#include <stdexcept>

namespace engine::core {

// The error of a cancelled operation: a cancelled wait, a cancelled task,
// ThrowIfCancellationRequested. A task that fails with it counts as cancelled (Task::IsCanceled).
class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::core
