#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

namespace karvex {

/// The untyped part of a `Global`: makes the value once, from any thread, and hands it to the engine to own.
class GlobalSlot {
public:
    GlobalSlot(const GlobalSlot&) = delete;
    GlobalSlot& operator=(const GlobalSlot&) = delete;

    /// Whether the value has been made since the engine started.
    bool Exists() const { return _value.load(std::memory_order_acquire) != nullptr; }

    /// Destroys every value, newest first. The engine calls this when it ends.
    static void ResetAll();

protected:
    using Make = void* (*)(const GlobalSlot&);
    using Free = void (*)(void*);

    constexpr GlobalSlot() = default;

    void* Value(Make make, Free free) const {
        void* value = _value.load(std::memory_order_acquire);
        return value ? value : Create(make, free);
    }

private:
    void* Create(Make make, Free free) const;

    mutable std::atomic<void*> _value = nullptr;
};

/// A mutable static that is made on first use and ends with the engine. Declare it `static` or at namespace scope:
/// `Global<Signal<>> changed;`, `Global<int> limit{8};`, `Global<Table> table{[] { return Table(3); }};`.
template <class T>
class Global : public GlobalSlot {
    struct NoInitialValue {};
    using Initial = std::conditional_t<std::is_scalar_v<T>, T, NoInitialValue>;

public:
    constexpr Global() = default;
    constexpr explicit Global(Initial initial) : _initial(initial) {}

    template <class Factory>
        requires std::is_convertible_v<Factory, T (*)()> && std::is_class_v<Factory>
    constexpr explicit Global(Factory factory) : _factory(factory) {}

    T& Get() const { return *static_cast<T*>(Value(&MakeValue, &FreeValue)); }
    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }

private:
    static void* MakeValue(const GlobalSlot& slot) {
        const auto& self = static_cast<const Global&>(slot);
        if constexpr (std::is_scalar_v<T>) {
            return new T(self._factory ? self._factory() : self._initial);
        } else if constexpr (std::is_default_constructible_v<T>) {
            return self._factory ? new T(self._factory()) : new T();
        } else {
            return new T(self._factory());
        }
    }

    static void FreeValue(void* value) { delete static_cast<T*>(value); }

    T (*_factory)() = nullptr;
    Initial _initial{};
};

}  // namespace karvex
