#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/task_completion_source.h"
#include "loaders/i_file_loader.h"

namespace loaders::test {

// A file loader whose attempts end as the test says: each Load() takes the next scripted
// status and finishes with it at once, or, for a held attempt, when the test calls Finish (or
// Cancel). It records the engine time of every attempt. It raises no events of its own.
class ScriptedFileLoader : public IFileLoader {
public:
    static constexpr std::optional<LoadStatus> Held = std::nullopt;

    void Script(std::vector<std::optional<LoadStatus>> outcomes) {
        _outcomes.assign(outcomes.begin(), outcomes.end());
    }

    bool IsLoading() const override { return _running.has_value(); }
    bool IsLoaded() const override { return _isLoaded; }
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override { return _path; }

    engine::core::Task<LoadStatus> Load() override {
        _attemptTimes.push_back(engine::core::Clock::Instance().UnscaledTime());
        std::optional<LoadStatus> outcome =
            _outcomes.empty() ? std::optional(LoadStatus::ConnectionError) : _outcomes.front();
        if (!_outcomes.empty()) {
            _outcomes.pop_front();
        }
        if (!outcome) {
            _running.emplace();
            return _running->Task();
        }
        Apply(*outcome);
        return engine::core::Task<LoadStatus>::FromResult(*outcome);
    }

    void Cancel() override {
        ++_cancelCount;
        Finish(LoadStatus::Cancel);
    }

    // Ends a held attempt.
    void Finish(LoadStatus status) {
        if (!_running) {
            return;
        }
        auto running = std::move(*_running);
        _running.reset();
        Apply(status);
        running.SetResult(status);
    }

    void RaiseProgress(int32_t percent) { OnProgressUpdate.Raise(percent); }

    const std::vector<double>& AttemptTimes() const { return _attemptTimes; }
    int CancelCount() const { return _cancelCount; }

private:
    void Apply(LoadStatus status) {
        if (status == LoadStatus::Success) {
            _isLoaded = true;
            _path = "/scripted/file";
        }
    }

    std::deque<std::optional<LoadStatus>> _outcomes;
    std::optional<engine::core::TaskCompletionSource<LoadStatus>> _running;
    std::vector<double> _attemptTimes;
    std::optional<std::filesystem::path> _path;
    bool _isLoaded = false;
    int _cancelCount = 0;
};

}  // namespace loaders::test
