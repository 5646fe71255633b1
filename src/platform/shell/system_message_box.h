#pragma once

#include <chrono>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform::shell {

// The desktop's stand-in for the Android message box class "com.plovermark.tessel.MessageBox":
// made with the app's current activity (here: the app window, or none), Show(text) puts the
// text in a system dialog. Show may be called from any thread and returns at once.
//
// Once the app's frame loop runs (SetIsDrawnInApp), the dialog is drawn inside the app, above
// every canvas, as a phone's system dialog looks (InAppDialog); it is the app's own pixels, so
// also in a headless run. Without it (no window and no frame loop: tools, early failures) SDL's
// dialog is the fallback: it blocks its thread until dismissed, so those dialogs run one after
// another on a thread of their own. In recording mode that fallback only records. The text is
// recorded in every mode, so tests and automation can see what was shown.
class SystemMessageBox {
public:
    explicit SystemMessageBox(SDL_Window* activity);

    void Show(const std::string& text);

    // Set by the app once its frame loop draws; off by default (tests of the pages keep to
    // recording).
    static void SetIsDrawnInApp(bool isDrawnInApp);
    static bool IsDrawnInApp();

    static std::vector<std::string> ShownTexts();
    static void ClearShownTexts();
    // Blocks until every SDL dialog handed over so far has been dismissed (or failed); the
    // in-app ones close on the frame thread (InAppDialog::Count).
    static bool WaitUntilClosed(std::chrono::milliseconds timeout);

private:
    SDL_Window* _activity;
};

}  // namespace platform::shell
