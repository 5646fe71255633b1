#pragma once

namespace engine::scene {

// The alive flag shared by an object (or component) and its weak handles. Only the frame thread
// touches it, so a plain bool suffices.
class ObjectLifetime {
public:
    bool IsAlive() const { return _isAlive; }
    void End() { _isAlive = false; }

private:
    bool _isAlive = true;
};

}  // namespace engine::scene
