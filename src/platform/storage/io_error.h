#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform::storage {

// What the app must tell apart among I/O failures: a full storage device and an operation that
// is still pending need their own handling; every other error number is just an I/O failure.
enum class IOCondition { None, StorageFull, IOPending };

// A failed file call (or a failed write of stored settings), with the OS error number.
class IOError : public std::runtime_error {
public:
    IOError(const std::string& message, int errorNumber, std::filesystem::path path);

    int ErrorNumber() const { return _errorNumber; }
    IOCondition Condition() const { return ConditionOf(_errorNumber); }
    const std::filesystem::path& Path() const { return _path; }

    // ENOSPC and EDQUOT fill the device; EINPROGRESS and EAGAIN leave an operation pending.
    static IOCondition ConditionOf(int errorNumber);

private:
    int _errorNumber;
    std::filesystem::path _path;
};

}  // namespace platform::storage
