#pragma once

namespace platform::storage {

// The file calls a fault can be injected into.
enum class FileOperation {
    Any,
    Exists,
    Move,
    Delete,
    Read,
    CreateDirectory,
    OpenForWrite,
    Write,
    Close,
    Sync,
    FreeSpace,
};

}  // namespace platform::storage
