#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "loaders/i_loader.h"
#include "loaders/load_status.h"

namespace loaders {

// A loader whose result is one local file.
class IFileLoader : public ILoader {
public:
    // The absolute local path of the loaded file; none until a load has succeeded.
    virtual const std::optional<std::filesystem::path>& PathToLoadedFile() const = 0;
    // False when asking again cannot help (a file the server keeps answering 404 for): the
    // restart loaders then end the load with its failure instead of pausing and asking again.
    virtual bool IsWorthRetrying() const { return true; }
    // The bytes of the loaded file when this loader has just put a small one in place; null
    // otherwise (read the file). A reader saves a trip to a worker with it.
    virtual std::shared_ptr<const std::string> LoadedBody() const { return nullptr; }

    // Raised by a loader that asks again by itself (FileLoaderRestartOnError) when an attempt
    // failed and it now pauses before the next one: the load goes on, but a view can say that
    // this try did not work.
    engine::core::Event<LoadStatus> OnAttemptFailed;
    // Ends such a pause at once, so the next attempt starts now (a tap on "retry"); does
    // nothing when no pause runs.
    virtual void RetryNow() {}
};

}  // namespace loaders
