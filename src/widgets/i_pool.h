#pragma once

namespace widgets {

template <class T>
class ICreation;

// A source of reusable scene holders of one kind: GetFree hands one out (a free one, or a new one
// from the creator), SetFree takes it back. Pools never run out: they grow through the creator.
template <class T>
class IPool {
public:
    virtual ~IPool() = default;

    // The factory the pool grows with; implementations may look it up on first use, so this
    // can be null only when none was found.
    virtual ICreation<T>* Creator() = 0;
    virtual void SetCreator(ICreation<T>* creator) = 0;
    virtual T& GetFree() = 0;
    virtual void SetFree(T& item) = 0;
};

}  // namespace widgets
