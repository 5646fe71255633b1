#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/shell/content_opener_settings.h"
#include "platform/shell/i_content_opener.h"

namespace platform::shell {

// The desktop's content opener, standing in for the Android plug-in:
//   1. the path must be absolute and name an existing file;
//   2. its MIME type and that type's default application come from the desktop's databases,
//      read in process (MimeTypeResolver, DefaultApplicationFinder);
//   3. a file the system would run (its type or its first bytes: ExecutableContent) is refused
//      with a ContentOpenerError of its own; no application: ContentOpenerError with
//      "ActivityNotFoundException" in its message;
//   4. otherwise the opener program starts with the path as its single argument, through
//      posix_spawn: no shell, so no quoting can go wrong. Open does not wait for it; a thread
//      reaps the child (no zombie) and logs an opener that reports a failure.
// In the shell's recording mode step 4 only records the path.
class ContentOpener : public IContentOpener {
public:
    // The opener the app uses; SetInstance replaces it (null: back to the real one).
    static IContentOpener& Instance();
    static void SetInstance(std::shared_ptr<IContentOpener> opener);
    // The real one, for its settings.
    static ContentOpener& Desktop();

    void Configure(ContentOpenerSettings settings);
    void Open(const std::filesystem::path& absolutePath) override;

    // Paths handed over (started or recorded), in order.
    std::vector<std::string> OpenedPaths() const;
    void ClearOpenedPaths();
    // Blocks until every started opener has exited (tests, tools).
    bool WaitForOpeners(std::chrono::milliseconds timeout);

private:
    struct Children {
        std::mutex mutex;
        std::condition_variable exited;
        int running = 0;
    };

    void Start(const std::string& program, const std::string& path);

    mutable std::mutex _mutex;
    ContentOpenerSettings _settings;
    std::vector<std::string> _openedPaths;
    std::shared_ptr<Children> _children = std::make_shared<Children>();
};

}  // namespace platform::shell
