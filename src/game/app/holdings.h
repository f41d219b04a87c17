#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "engine/scene/global.h"

namespace karvex::app {

/// The one object of each type that the application hands out. They are withdrawn, and those that it owns are
/// destroyed, in the reverse order of their arrival.
class Holdings {
public:
    Holdings() = default;
    Holdings(const Holdings&) = delete;
    ~Holdings() { Clear(); }

    template <class T, class... Args>
    T& Make(Args&&... args) {
        return Own(std::make_shared<T>(std::forward<Args>(args)...));
    }

    template <class T>
    T& Own(std::shared_ptr<T> object) {
        T& held = *object;
        _releases.push_back([object = std::move(object)]() mutable { object.reset(); });
        return Publish<T>(held);
    }

    /// For an object that is owned elsewhere, or for an interface of one.
    template <class T>
    T& Publish(T& object) {
        Slot<T>& slot = *_slot<T>;
        slot = {&object, {}};
        if constexpr (std::is_polymorphic_v<T>) {
            if (const auto* tracked = dynamic_cast<const Tracked*>(&object)) slot.life = Ref(tracked);
        }
        _releases.push_back([] { *_slot<T> = {}; });
        return object;
    }

    void Clear();

    /// Null when there is none.
    template <class T>
    static T* Find() {
        const Slot<T>& slot = *_slot<T>;
        return slot.life.GetLifeline().HasExpired() ? nullptr : slot.object;
    }

    /// Creates the application if that has not been tried yet. Throws InvalidOperationError when there is none.
    template <class T>
    static T& Get() {
        if (T* object = Find<T>()) return *object;
        EnsureApp();
        T* object = Find<T>();
        if (!object) ThrowMissing(typeid(T*));
        return *object;
    }

private:
    template <class T>
    struct Slot {
        T* object = nullptr;
        Ref<const Tracked> life;
    };

    static void EnsureApp();
    [[noreturn]] static void ThrowMissing(const std::type_info& type);

    template <class T>
    static constinit inline Global<Slot<T>> _slot;

    std::vector<std::function<void()>> _releases;
};

/// `return Held();` answers the held object of the function's result type.
struct Held {
    template <class T>
    operator T&() const {
        return Holdings::Get<T>();
    }
};

}  // namespace karvex::app
