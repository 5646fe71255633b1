#pragma once

namespace engine::ui {

// Something open that the back key closes before the back key means anything else (an
// expanded dropdown's list). Registered with EventSystem::AddBackKeyHandler while open.
class IBackKeyHandler {
public:
    virtual ~IBackKeyHandler() = default;
    virtual void OnBackKey() = 0;
};

}  // namespace engine::ui
