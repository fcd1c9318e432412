#pragma once

#include <functional>
#include <utility>

// A component that is made when first used. It reads and converts like the
// pointer it stands for; the first use runs the maker, which hands the made
// component back through Set.
template <class T> class FirstUse {
public:
    FirstUse() = default;
    FirstUse(const FirstUse&) = delete;
    FirstUse& operator=(const FirstUse&) = delete;

    void SetMaker(std::function<void()> make) { m_make = std::move(make); }
    void Set(T* component) { m_component = component; }
    bool Made() const { return m_component != nullptr; }

    T* get() const {
        if (m_component == nullptr && m_make)
            m_make();
        return m_component;
    }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    std::function<void()> m_make;
    T* m_component = nullptr;
};
