#pragma once

#include <chrono>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform::shell {

// The desktop's stand-in for the Android message box class "com.plovermark.tessel.MessageBox":
// made with the app's current activity (here: the app window, or none), Show(text) puts the
// text in a system dialog. SDL's dialog blocks its thread until dismissed, so dialogs run one
// after another on a thread of their own and Show returns at once: the frame loop never
// freezes. In recording mode (headless) the text is only recorded; it is recorded in every
// mode, so tests and automation can see what was shown.
class SystemMessageBox {
public:
    explicit SystemMessageBox(SDL_Window* activity);

    void Show(const std::string& text);

    static std::vector<std::string> ShownTexts();
    static void ClearShownTexts();
    // Blocks until every dialog handed over so far has been dismissed (or failed).
    static bool WaitUntilClosed(std::chrono::milliseconds timeout);

private:
    SDL_Window* _activity;
};

}  // namespace platform::shell
