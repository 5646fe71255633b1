#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/web/web_client_settings.h"

namespace platform::web {

class WebTransfer;

// The engine's network thread: one libcurl multi handle, driven by curl_multi_poll and woken
// by curl_multi_wakeup when the frame thread starts or aborts a transfer. No thread per
// request, and the frame thread never calls into curl. Started on first use, stopped (every
// running transfer aborted) by Shutdown or when the program ends. Once stopped it stays
// stopped: a transfer started then ends aborted at once, an abort does nothing.
class WebClient {
public:
    static WebClient& Instance();

    void Configure(WebClientSettings settings);
    WebClientSettings Settings() const;

    void Start(std::shared_ptr<WebTransfer> transfer);
    void Abort(std::shared_ptr<WebTransfer> transfer);

    // Transfers handed over and not yet finished.
    size_t ActiveCount() const { return _activeCount.load(); }
    // Blocks until no transfer is active (tools, tests, shutdown); false on time-out.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);

    // Stops the network thread after ending every queued and running transfer as aborted;
    // returns once that is done. The destructor calls it; calling it again does nothing.
    void Shutdown();
    // True once Shutdown of the current app context's client has finished, also after the
    // client itself was destroyed: code that runs during static destruction asks this before it
    // touches Instance().
    static bool IsShutDown();

    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

private:
    enum class CommandKind { Start, Abort };
    struct Command {
        CommandKind kind;
        std::shared_ptr<WebTransfer> transfer;
    };

    WebClient();
    // False, and nothing queued, once the client is stopping.
    bool Post(Command command);
    void Run();
    void RunCommands();
    // Ends the transfers curl reports finished; true when there was one.
    bool CollectFinished();
    void AbortEverything();
    // Takes a transfer out of the multi handle and ends it as aborted.
    void EndRunningAsAborted(WebTransfer& transfer);
    // Counts a transfer as no longer active.
    void Retire();

    mutable std::mutex _settingsMutex;
    WebClientSettings _settings;
    std::atomic<bool> _isSettingsChanged{false};

    CURLM* _multi = nullptr;
    std::mutex _queueMutex;
    std::vector<Command> _queue;
    bool _isStopping = false;
    std::once_flag _shutdownOnce;

    // Network thread only: the transfers inside the multi handle.
    std::unordered_map<WebTransfer*, std::shared_ptr<WebTransfer>> _running;

    std::atomic<size_t> _activeCount{0};
    std::mutex _idleMutex;
    std::condition_variable _idleSignal;
    std::thread _thread;
};

}  // namespace platform::web
