#pragma once

#include <memory>
#include <string>

namespace platform::shell {
class SystemMessageBox;
}

namespace pages::open_mod {

// The app's side of the system's message box: the platform's box is made once, on first use,
// with the app's window as its activity; every message is also written to the log.
class NativeMessageBoxWrapper {
public:
    static void Show(const std::string& message);

private:
    static platform::shell::SystemMessageBox& AndroidMessageBoxObject();

    static std::unique_ptr<platform::shell::SystemMessageBox> _androidMessageBoxObject;
};

}  // namespace pages::open_mod
