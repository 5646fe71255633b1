#pragma once

#include <cerrno>
#include <string>

#include "platform/storage/file_operation.h"

namespace platform::storage {

// One injected failure: calls of `operation` on a path containing `pathFragment` fail with
// `errorNumber`, after `skipCount` matching calls have passed, `failCount` times (-1: always).
struct FaultRule {
    FileOperation operation = FileOperation::Any;
    std::string pathFragment;
    int errorNumber = EIO;
    int skipCount = 0;
    int failCount = -1;

    static FaultRule StorageFull(FileOperation operation, std::string pathFragment = {}) {
        return {operation, std::move(pathFragment), ENOSPC};
    }
    static FaultRule AccessDenied(FileOperation operation, std::string pathFragment = {}) {
        return {operation, std::move(pathFragment), EACCES};
    }
    static FaultRule IOPending(FileOperation operation, std::string pathFragment = {}) {
        return {operation, std::move(pathFragment), EINPROGRESS};
    }
};

}  // namespace platform::storage
