// Reuse of scratch objects: ObjectPool hands out idle elements (or makes new ones) and takes them
// back, with optional callbacks on get and release; ListPool is the shared pool of lists, emptied
// when released. The pool owns every element it made; handed-out elements stay valid until the pool
// goes.
#pragma once
#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "engine/core/Log.h"

namespace Tandrel::UI::Widgets {

template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    int countAll() const { return static_cast<int>(made_.size()); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll() - countInactive(); }

    T* Get() {
        T* element;
        if (m_Stack.empty()) {
            made_.push_back(std::make_unique<T>());
            element = made_.back().get();
        } else {
            element = m_Stack.top();
            m_Stack.pop();
        }
        if (m_ActionOnGet) m_ActionOnGet(*element);
        return element;
    }

    // Releasing the element that was released last logs an error; it is stored again all the same.
    void Release(T* element) {
        if (!m_Stack.empty() && m_Stack.top() == element)
            pw::engine::core::Log::Error(
                "Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(*element);
        m_Stack.push(element);
    }

private:
    std::stack<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    std::vector<std::unique_ptr<T>> made_;
};

template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return Pool().Get(); }
    static void Release(std::vector<T>* toRelease) { Pool().Release(toRelease); }
    static ObjectPool<std::vector<T>>& Pool() {
        static ObjectPool<std::vector<T>> s_ListPool(nullptr, [](std::vector<T>& l) { l.clear(); });
        return s_ListPool;
    }
};

}  // namespace Tandrel::UI::Widgets
