#pragma once

#include <filesystem>
#include <optional>

#include "loaders/i_loader.h"

namespace loaders {

// A loader whose result is one local file.
class IFileLoader : public ILoader {
public:
    // The absolute local path of the loaded file; none until a load has succeeded.
    virtual const std::optional<std::filesystem::path>& PathToLoadedFile() const = 0;
};

}  // namespace loaders
