/*
 * Runs a wrapped loader again and again, with growing pauses, behind a single pair of start and
 * end events. Load() guards against a second run and raises the events,
 * LoadWhileSuccessOrCancelled() loops over the attempts, and WaitCoolDown() sleeps between them.
 * Cancel() and RetryNow() both end a pause by cancelling the same source, and the flags tell the
 * loop which of the two it was. After an await, a weak handle is tested before members are used.
 */
#include "loaders/file_loader_restart_on_error.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/delay.h"
#include "engine/core/operation_canceled_error.h"

namespace loaders {

using engine::core::Task;

FileLoaderRestartOnError::FileLoaderRestartOnError(std::unique_ptr<IFileLoader> fileLoader,
                                                   int32_t maxCooldown)
    : _fileLoader(std::move(fileLoader)), _maxCooldown(maxCooldown) {
    // The other methods dereference the wrapped loader without a test, so null is refused here.
    if (!_fileLoader) {
        throw std::invalid_argument("FileLoaderRestartOnError needs a loader to wrap");
    }
    _fileLoader->OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
}

bool FileLoaderRestartOnError::IsLoading() const {
    // The wrapped loader is asked too because Wrapped() lets a caller start it directly; Load()
    // then answers InProgress.
    return _isLoadRunning || _fileLoader->IsLoading() || _cooldownToken.has_value();
}

Task<LoadStatus> FileLoaderRestartOnError::Load() {
    if (IsLoading()) {
        co_return LoadStatus::InProgress;
    }
    OnLoadingStart.Raise();
    auto self = _lifetime.Weak(this);
    LoadStatus outcome = LoadStatus::Success;
    // A file already in place skips the attempts but still gets the start, success and end events.
    if (!IsLoaded()) {
        _isLoadRunning = true;
        // Clears a request left over from an earlier cancelled load, which would otherwise end
        // this one after its first failed attempt.
        _isCancelRequested = false;
        auto attempts = LoadWhileSuccessOrCancelled();
        LoadStatus attempted = LoadStatus::UnknownError;
        std::exception_ptr failure;
        try {
            attempted = co_await attempts;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return LoadStatus::Cancel;
        }
        // Cleared before the rethrow as well: left set, it would make every later Load() answer
        // InProgress.
        _isLoadRunning = false;
        if (failure) {
            std::rethrow_exception(failure);
        }
        outcome = attempted;
    }
    if (outcome == LoadStatus::Success) {
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(outcome);
    co_return outcome;
}

Task<LoadStatus> FileLoaderRestartOnError::LoadWhileSuccessOrCancelled() {
    auto self = _lifetime.Weak(this);
    while (true) {
        auto attempt = _fileLoader->Load();
        LoadStatus status = co_await attempt;
        if (!self) {
            co_return LoadStatus::Cancel;
        }
        if (status == LoadStatus::Success || status == LoadStatus::Cancel) {
            co_return status;
        }
        // The wrapped loader may end a cancelled attempt with some other failure. The request
        // still wins over that status, though not over a Success, which has already returned
        // above.
        if (_isCancelRequested) {
            co_return LoadStatus::Cancel;
        }
        if (!_fileLoader->IsWorthRetrying()) {
            co_return status;
        }
        OnAttemptFailed.Raise(status);
        // A handler of OnAttemptFailed may have destroyed or cancelled this loader, so both are
        // tested again before the pause.
        if (!self) {
            co_return LoadStatus::Cancel;
        }
        if (_isCancelRequested) {
            co_return LoadStatus::Cancel;
        }
        bool isCancelled = false;
        _isRetryNowRequested = false;
        try {
            auto pause = WaitCoolDown();
            co_await pause;
        } catch (const engine::core::OperationCanceledError&) {
            isCancelled = true;
        }
        if (!self) {
            co_return LoadStatus::Cancel;
        }
        // Cancel() wins when both were called during the same pause. Only a pause ended by
        // RetryNow() alone leads straight to the next attempt.
        if (isCancelled && _isRetryNowRequested && !_isCancelRequested) {
            _isRetryNowRequested = false;
            continue;
        }
        if (isCancelled) {
            co_return LoadStatus::Cancel;
        }
    }
}

Task<> FileLoaderRestartOnError::WaitCoolDown() {
    auto self = _lifetime.Weak(this);
    engine::core::CancellationSource source;
    // The field lets Cancel() and RetryNow() reach the pause, while the local copy can still be
    // disposed of after this object is gone.
    _cooldownToken = source;
    auto token = source.Token();
    std::exception_ptr failure;
    try {
        auto wait = engine::core::Delay(std::chrono::seconds(_cooldownBeforeNextRequest), token);
        co_await wait;
    } catch (...) {
        failure = std::current_exception();
    }
    source.Dispose();
    if (!self) {
        throw engine::core::OperationCanceledError();
    }
    // Emptied before any rethrow, or IsLoading() would go on reporting a pause that is over.
    _cooldownToken.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Covers a wait that returned normally although a cancel was requested, so the caller sees one
    // kind of ending.
    if (token.IsCancellationRequested()) {
        throw engine::core::OperationCanceledError();
    }
    UpCooldown();
}

void FileLoaderRestartOnError::UpCooldown() {
    // Doubled in 64 bits, so the product cannot overflow before it is capped. With the default
    // maximum of 32 the pauses run 1, 2, 4, 8, 16, 32, 32.
    const int64_t doubled = static_cast<int64_t>(_cooldownBeforeNextRequest) * 2;
    _cooldownBeforeNextRequest = static_cast<int32_t>(std::min<int64_t>(doubled, _maxCooldown));
}

void FileLoaderRestartOnError::RetryNow() {
    if (!_cooldownToken) {
        return;
    }
    // Set before cancelling, because the pause resumes inside Cancel() and the loop reads the flag
    // there. The source is copied for the same reason as in Cancel() below.
    _isRetryNowRequested = true;
    engine::core::CancellationSource source = *_cooldownToken;
    source.Cancel();
}

void FileLoaderRestartOnError::Cancel() {
    // Noted before the wrapped loader is cancelled, since the loop may resume inside that call. An
    // idle loader keeps no request.
    if (_isLoadRunning) {
        _isCancelRequested = true;
    }
    _fileLoader->Cancel();
    if (_cooldownToken) {
        // A copy: cancelling resumes the pause inside this call, and the pause clears the field.
        engine::core::CancellationSource source = *_cooldownToken;
        source.Cancel();
    }
}

}  // namespace loaders
