#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/cancellation_source.h"
#include "engine/core/object_ref.h"
#include "loaders/i_file_loader.h"

namespace loaders {

// Repeats a failed load of the wrapped loader after a pause (1 s, doubled after every completed
// pause up to the maximum, on the engine clock) until it succeeds or is cancelled. Subscribers
// see one start and one end per load, never the failed attempts; the wrapped loader's progress
// is passed on, so each attempt shows its own percents from its first value. The pause length
// lives as long as the wrapper: a success does not set it back, a cancelled pause does not
// double it.
class FileLoaderRestartOnError : public IFileLoader {
public:
    explicit FileLoaderRestartOnError(std::unique_ptr<IFileLoader> fileLoader,
                                      int32_t maxCooldown = 32);
    FileLoaderRestartOnError(const FileLoaderRestartOnError&) = delete;
    FileLoaderRestartOnError& operator=(const FileLoaderRestartOnError&) = delete;

    // Busy from the start event of a load to its end event.
    bool IsLoading() const override;
    bool IsLoaded() const override { return _fileLoader->IsLoaded(); }
    bool IsWorthRetrying() const override { return _fileLoader->IsWorthRetrying(); }
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override {
        return _fileLoader->PathToLoadedFile();
    }
    std::shared_ptr<const std::string> LoadedBody() const override {
        return _fileLoader->LoadedBody();
    }
    // Ends with Success or Cancel, or at once with InProgress when busy; or with the failure
    // of an attempt after which the wrapped loader says asking again cannot help.
    engine::core::Task<LoadStatus> Load() override;
    // Cancels the wrapped loader, then a running pause (which ends the load at once).
    void Cancel() override;
    // Ends a running pause early without ending the load: the next attempt starts at once, and
    // the pause after it is as long as the skipped one would have made it.
    void RetryNow() override;

    // The length of the next pause, in seconds.
    int32_t CooldownBeforeNextRequest() const { return _cooldownBeforeNextRequest; }
    IFileLoader& Wrapped() { return *_fileLoader; }

private:
    engine::core::Task<LoadStatus> LoadWhileSuccessOrCancelled();
    engine::core::Task<> WaitCoolDown();
    void UpCooldown();

    std::unique_ptr<IFileLoader> _fileLoader;
    int32_t _maxCooldown;
    std::optional<engine::core::CancellationSource> _cooldownToken;
    // A load runs from its start event to its end event. Between a failed attempt and its pause
    // neither the wrapped loader nor a pause is running, so these two keep Load() answering
    // InProgress and keep a Cancel() that lands there from being lost.
    bool _isLoadRunning = false;
    bool _isCancelRequested = false;
    bool _isRetryNowRequested = false;
    int32_t _cooldownBeforeNextRequest = 1;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace loaders
