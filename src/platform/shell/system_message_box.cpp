/*
 * Shows a text in one of two ways and records it in either case. Show posts it to the in-app
 * dialog when that is switched on, and otherwise, unless the shell only records, to a queue served
 * by a single background thread that blocks in SDL's message box for one dialog after another. A
 * count of unfinished dialogs, under the same mutex as the queue, lets WaitUntilClosed sleep until
 * it reaches zero.
 */
#include "platform/shell/system_message_box.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "engine/render/window_renderer.h"
#include "platform/shell/in_app_dialog.h"
#include "platform/shell/shell.h"
#include "platform/storage/app_folders.h"

namespace platform::shell {

namespace {

// The window's title, or the app's name without a window.
std::string TitleOf(SDL_Window* window) {
    const char* windowTitle = window != nullptr ? SDL_GetWindowTitle(window) : "";
    return windowTitle != nullptr && *windowTitle != '\0'
               ? std::string(windowTitle)
               : std::string(storage::AppFolders::AppName);
}

// The one thread that shows dialogs, started on first use.
class DialogThread {
public:
    static DialogThread& Instance() {
        static DialogThread thread;
        return thread;
    }

    ~DialogThread() {
        std::unique_lock lock(_mutex);
        _isStopping = true;
        _signal.notify_all();
        // A dialog still open at exit cannot be waited for: leave it to the ending process.
        if (_isShowing) {
            lock.unlock();
            _thread.detach();
            return;
        }
        // Released before the join, because the thread needs the mutex to wake from its wait and
        // see _isStopping.
        lock.unlock();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    void Post(SDL_Window* window, std::string text) {
        std::lock_guard lock(_mutex);
        _queue.push_back({window, std::move(text)});
        // Counts from here until the box is dismissed, so a dialog already off the queue but still
        // open keeps WaitUntilClosed waiting.
        ++_pending;
        // Checked and started under the lock, so two callers posting at once cannot start two
        // threads.
        if (!_thread.joinable()) {
            _thread = std::thread([this] { Run(); });
        }
        _signal.notify_all();
    }

    // True at once when nothing is pending; false when the timeout passes first.
    bool WaitUntilClosed(std::chrono::milliseconds timeout) {
        std::unique_lock lock(_mutex);
        return _idle.wait_for(lock, timeout, [this] { return _pending == 0; });
    }

private:
    struct Dialog {
        // Not owned. It is used on the dialog thread when this dialog's turn comes, so the window
        // has to live until then.
        SDL_Window* window;
        std::string text;
    };

    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _signal.wait(lock, [this] { return _isStopping || !_queue.empty(); });
            // Tested before the queue is looked at, so dialogs still waiting at exit are dropped.
            if (_isStopping) {
                // SDL keeps per-thread data (its error text) that only its own threads free.
                SDL_TLSCleanup();
                return;
            }
            Dialog dialog = std::move(_queue.front());
            _queue.pop_front();
            _isShowing = true;
            // Unlocked while the box is open; otherwise Post would block its caller until the user
            // dismissed it.
            lock.unlock();
            Present(dialog);
            lock.lock();
            _isShowing = false;
            // Reached also when SDL could not show the box, so a failure does not hold up
            // WaitUntilClosed.
            --_pending;
            _idle.notify_all();
        }
    }

    static void Present(const Dialog& dialog) {
        const std::string title = TitleOf(dialog.window);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), dialog.text.c_str(),
                                     dialog.window) != 0) {
            engine::core::Log::Error(std::string("Cannot show a message box: ") + SDL_GetError());
        }
    }

    std::mutex _mutex;
    std::condition_variable _signal;
    std::condition_variable _idle;
    std::deque<Dialog> _queue;
    int _pending = 0;
    bool _isShowing = false;
    bool _isStopping = false;
    std::thread _thread;
};

struct TextRecord {
    std::mutex mutex;
    std::vector<std::string> texts;
};

TextRecord& Record() {
    return engine::core::ServiceSlots::App().Get<TextRecord>();
}

// Atomic because Show may read it on one thread while the app sets it on another.
std::atomic<bool> isDrawnInApp{false};

}  // namespace

SystemMessageBox::SystemMessageBox(SDL_Window* activity) : _activity(activity) {}

void SystemMessageBox::Show(const std::string& text) {
    {
        std::lock_guard lock(Record().mutex);
        Record().texts.push_back(text);
    }
    // Comes before the recording test, so recording mode does not keep an in-app dialog from
    // appearing. Without a window the title is the one in the default window options.
    if (isDrawnInApp.load()) {
        InAppDialog::Post(
            _activity != nullptr ? TitleOf(_activity) : engine::render::WindowOptions().title,
            text);
    } else if (!Shell::IsRecordingOnly()) {
        DialogThread::Instance().Post(_activity, text);
    }
}

void SystemMessageBox::SetIsDrawnInApp(bool isDrawn) {
    isDrawnInApp.store(isDrawn);
}

bool SystemMessageBox::IsDrawnInApp() {
    return isDrawnInApp.load();
}

std::vector<std::string> SystemMessageBox::ShownTexts() {
    // Kept in the order of the calls, before it is decided how or whether the text is displayed.
    std::lock_guard lock(Record().mutex);
    return Record().texts;
}

void SystemMessageBox::ClearShownTexts() {
    std::lock_guard lock(Record().mutex);
    Record().texts.clear();
}

bool SystemMessageBox::WaitUntilClosed(std::chrono::milliseconds timeout) {
    return DialogThread::Instance().WaitUntilClosed(timeout);
}

}  // namespace platform::shell
