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
    // False when asking again cannot help (a file the server keeps answering 404 for): the
    // restart loaders then end the load with its failure instead of pausing and asking again.
    virtual bool IsWorthRetrying() const { return true; }
};

}  // namespace loaders
