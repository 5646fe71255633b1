#include "platform/web/web_client.h"

#include <csignal>

#include "engine/core/frame_signal.h"
#include "engine/core/service_slots.h"
#include "platform/storage/fault_injector.h"
#include "platform/storage/file_system.h"
#include "platform/web/web_transfer.h"

namespace platform::web {

namespace {

// Outside the client, made before it and kept at exit, so it can still be read after the
// client was destroyed (at the program's end, or with its app context).
struct ShutDownFlag {
    std::atomic<bool> isShutDown{false};
};

std::atomic<bool>& IsShutDownFlag() {
    return engine::core::ServiceSlots::App()
        .Get<ShutDownFlag>(engine::core::ServiceSlots::AtExit::Keep)
        .isShutDown;
}

}  // namespace

WebClient& WebClient::Instance() {
    return engine::core::ServiceSlots::App().Get<WebClient>(
        [] { return std::unique_ptr<WebClient>(new WebClient()); });
}

WebClient::WebClient() {
    // The network thread uses these while it runs: construct them first so that they are
    // destroyed after this client has stopped it.
    storage::FileSystem::Instance();
    storage::FaultInjector::Instance();
    IsShutDownFlag();
    // A peer that closes its socket must fail a write, not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
    curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS, _settings.maxConnectionsPerHost);
    _thread = std::thread([this, slots = &engine::core::ServiceSlots::App()] {
        engine::core::ServiceSlots::BindThread(engine::core::ServiceSlots::Layer::App, slots);
        Run();
    });
}

WebClient::~WebClient() {
    Shutdown();
    curl_multi_cleanup(_multi);
}

void WebClient::Shutdown() {
    std::call_once(_shutdownOnce, [this] {
        {
            std::lock_guard lock(_queueMutex);
            _isStopping = true;
            curl_multi_wakeup(_multi);
        }
        _thread.join();  // the thread aborts what is left on its way out
        IsShutDownFlag() = true;
    });
}

bool WebClient::IsShutDown() {
    return IsShutDownFlag();
}

void WebClient::Configure(WebClientSettings settings) {
    {
        std::lock_guard lock(_settingsMutex);
        _settings = std::move(settings);
    }
    _isSettingsChanged = true;
    curl_multi_wakeup(_multi);
}

WebClientSettings WebClient::Settings() const {
    std::lock_guard lock(_settingsMutex);
    return _settings;
}

void WebClient::Start(std::shared_ptr<WebTransfer> transfer) {
    if (!Post({CommandKind::Start, transfer})) {
        transfer->EndAborted();  // nothing will ever run it: end it here, so nobody waits
    }
}

// Once stopping, the network thread ends every transfer on its way out: nothing to do here.
void WebClient::Abort(std::shared_ptr<WebTransfer> transfer) {
    Post({CommandKind::Abort, std::move(transfer)});
}

bool WebClient::Post(Command command) {
    std::lock_guard lock(_queueMutex);
    if (_isStopping) {
        return false;
    }
    if (command.kind == CommandKind::Start) {
        ++_activeCount;
    }
    _queue.push_back(std::move(command));
    // Under the lock, so a stop cannot come between and the multi handle is still there.
    curl_multi_wakeup(_multi);
    return true;
}

bool WebClient::WaitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_idleMutex);
    return _idleSignal.wait_for(lock, timeout, [this] { return _activeCount.load() == 0; });
}

void WebClient::Run() {
    for (;;) {
        {
            std::lock_guard lock(_queueMutex);
            if (_isStopping) {
                break;
            }
        }
        if (_isSettingsChanged.exchange(false)) {
            curl_multi_setopt(_multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                              Settings().maxConnectionsPerHost);
        }
        RunCommands();
        int running = 0;
        curl_multi_perform(_multi, &running);
        if (CollectFinished()) {
            // A finished transfer frees its connection for a queued one, which curl starts only
            // on its next perform: curl_multi_poll would sleep through that.
            continue;
        }
        // Sleeps until a socket is ready, curl's own timer is due, or a wake-up arrives.
        curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
    AbortEverything();
}

void WebClient::RunCommands() {
    std::vector<Command> batch;
    {
        std::lock_guard lock(_queueMutex);
        batch.swap(_queue);
    }
    for (auto& command : batch) {
        WebTransfer* transfer = command.transfer.get();
        if (command.kind == CommandKind::Start) {
            if (CURL* easy = transfer->Begin()) {
                curl_multi_add_handle(_multi, easy);
                _running.emplace(transfer, std::move(command.transfer));
            } else {
                Retire();
            }
            continue;
        }
        auto found = _running.find(transfer);
        if (found == _running.end()) {
            continue;  // finished already, or its start failed
        }
        auto keep = std::move(found->second);
        _running.erase(found);
        EndRunningAsAborted(*keep);
    }
}

bool WebClient::CollectFinished() {
    bool isAnyFinished = false;
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &remaining)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        WebTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(_multi, message->easy_handle);
        auto found = _running.find(transfer);
        if (found == _running.end()) {
            continue;
        }
        auto keep = std::move(found->second);
        _running.erase(found);
        keep->Finish(result);
        Retire();
        isAnyFinished = true;
        // Whoever polls this transfer on the frame thread sees it done in the next frame, also
        // when the host had nothing else to do.
        engine::core::FrameRequest::Raise();
    }
    return isAnyFinished;
}

void WebClient::AbortEverything() {
    std::vector<Command> batch;
    {
        std::lock_guard lock(_queueMutex);
        batch.swap(_queue);
    }
    for (auto& command : batch) {
        if (command.kind == CommandKind::Start) {
            command.transfer->EndAborted();
            Retire();
        }
    }
    auto running = std::move(_running);
    for (auto& entry : running) {
        EndRunningAsAborted(*entry.second);
    }
}

void WebClient::EndRunningAsAborted(WebTransfer& transfer) {
    curl_multi_remove_handle(_multi, transfer.Handle());
    transfer.EndAborted();
    Retire();
}

void WebClient::Retire() {
    if (--_activeCount == 0) {
        std::lock_guard lock(_idleMutex);
        _idleSignal.notify_all();
    }
}

}  // namespace platform::web
