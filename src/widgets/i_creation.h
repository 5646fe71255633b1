#pragma once

namespace widgets {

template <class T>
class IPool;

// Makes new scene holders of one kind for a pool; each new one is told the pool it goes back to.
template <class T>
class ICreation {
public:
    virtual ~ICreation() = default;

    // The pool the created holders return to; implementations may look it up on first use.
    virtual IPool<T>* Pool() = 0;
    virtual void SetPool(IPool<T>* pool) = 0;
    virtual T& Create() = 0;
};

}  // namespace widgets
