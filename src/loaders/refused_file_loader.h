#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "loaders/i_file_loader.h"

namespace loaders {

// The loader of a key that must never be fetched (an item file of a kind the app does not
// offer). Every Load() raises OnLoadingStart, writes one exception entry with the reason and
// makes one unhandled-exception report of it, and ends with UnknownError, all inside the call
// and before any file call or request. It is never loading and never loaded.
class RefusedFileLoader : public IFileLoader {
public:
    explicit RefusedFileLoader(std::string reason) : _reason(std::move(reason)) {}

    bool IsLoading() const override { return false; }
    bool IsLoaded() const override { return false; }
    engine::core::Task<LoadStatus> Load() override;
    void Cancel() override {}
    const std::optional<std::filesystem::path>& PathToLoadedFile() const override {
        return _pathToLoadedFile;
    }

    const std::string& Reason() const { return _reason; }

private:
    std::string _reason;
    std::optional<std::filesystem::path> _pathToLoadedFile;
};

}  // namespace loaders
