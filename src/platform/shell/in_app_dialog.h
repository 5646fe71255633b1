#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::shell {

// The desktop's system dialog, drawn by the app itself as a phone's system draws its own: a
// dimmed backdrop over everything (ads included), a panel as tall as its text with a title, the
// message and an OK button, which is also the cancel button, so the back key closes it. The
// pages below get no taps and no back key while it is up. Dialogs come one after another.
//
// Post may be called from any thread; the dialog appears on the frame thread. The rest belongs
// to the frame thread.
class InAppDialog {
public:
    static constexpr int SortingOrder = 32000;
    static constexpr std::string_view RootName = "System Dialog";
    static constexpr std::string_view PanelName = "SystemDialogPanel";
    static constexpr std::string_view TitleName = "SystemDialogTitle";
    static constexpr std::string_view MessageName = "SystemDialogMessage";
    static constexpr std::string_view ButtonName = "SystemDialogButton";
    static constexpr std::string_view ButtonCaption = "OK";
    // In the 360-point-wide space of a phone's dialogs.
    static constexpr float ReferenceWidth = 360;
    static constexpr float ReferenceHeight = 640;
    static constexpr float PanelWidth = 312;
    // Taller messages scroll inside the panel.
    static constexpr float MaxMessageHeight = 360;

    static void Post(std::string title, std::string text);
    // The dialog on screen plus those waiting for it.
    static size_t Count();
    // Closes the one on screen (the next one follows); false when none is up.
    static bool CloseShown();
    // Closes every dialog, waiting ones included.
    static void CloseAll();
};

}  // namespace platform::shell
