// Pool<T>: a stack of released items handed out again before new ones are made, with optional
// callbacks on every hand-out and give-back. The pool owns every item it made, for the whole run:
// Get gives a pointer that stays valid. Giving back the item that was given back last fails with
// "Internal error. Trying to destroy object that is already released to pool."; other double
// releases are not detected. Clear forgets the released items and resets the count (items still out
// stay valid). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

template <class T>
class Pool {
public:
    using Action = std::function<void(T&)>;

    Pool(Action actionOnGet = nullptr, Action actionOnRecycle = nullptr)
        : _actionOnGet(std::move(actionOnGet)), _actionOnRecycle(std::move(actionOnRecycle)) {}

    T* Get() {
        T* item;
        if (_stack.empty()) {
            owned_.push_back(std::make_unique<T>());
            item = owned_.back().get();
            ++count;
        } else {
            item = _stack.back();
            _stack.pop_back();
        }
        if (_actionOnGet) _actionOnGet(*item);
        return item;
    }

    void Recycle(T* item) {
        if (!_stack.empty() && _stack.back() == item)
            throw std::logic_error(
                "Internal error. Trying to destroy object that is already released to pool.");
        if (_actionOnRecycle) _actionOnRecycle(*item);
        _stack.push_back(item);
    }

    void Clear() {
        _stack.clear();
        count = 0;
    }

    int activeCount() const { return count - inactiveCount(); }
    int inactiveCount() const { return static_cast<int>(_stack.size()); }

    int count = 0;

private:
    std::vector<T*> _stack;
    Action _actionOnGet;
    Action _actionOnRecycle;
    std::vector<std::unique_ptr<T>> owned_;
};

// ListPool<T>: the process-wide pool of lists of T; a list given back is emptied (its capacity
// kept, so a steady user allocates nothing).
template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return pool().Get(); }
    static void Recycle(std::vector<T>* list) { pool().Recycle(list); }
    static Pool<std::vector<T>>& pool() {
        static auto* p = new Pool<std::vector<T>>(nullptr, [](std::vector<T>& l) { l.clear(); });
        return *p;
    }
};
