#pragma once

#include <memory>

namespace loaders {

// Lets a member coroutine find out, after an await, whether its object still lives: it keeps
// Watch() in a local before awaiting and tests it afterwards. The owner declares the guard as
// its last member, so it reports the object gone before any other member is destroyed.
class LifetimeGuard {
public:
    LifetimeGuard() : _isAlive(std::make_shared<bool>(true)) {}
    ~LifetimeGuard() { *_isAlive = false; }
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    std::shared_ptr<const bool> Watch() const { return _isAlive; }

private:
    std::shared_ptr<bool> _isAlive;
};

}  // namespace loaders
