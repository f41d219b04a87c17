#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "base/ref.h"

namespace karvex::core {

/// The late services that features register and withdraw themselves, by interface. Services are Tracked objects; one
/// that is destroyed counts as withdrawn.
class ServiceLocator {
public:
    /// Its owner keeps the service. Throws when it is null, or when T is already registered. That T is an interface is
    /// known when the call is compiled, so a class type is refused there rather than at run time.
    template <class T>
    static void Register(std::type_identity_t<T>* service) {
        static_assert(std::is_abstract_v<T>, "[ServiceLocator] -> You can only register service interfaces");
        Add(typeid(T), TrackedOf(service), nullptr);
    }

    /// The registry keeps the service, until it is withdrawn.
    template <class T>
    static void Register(std::shared_ptr<std::type_identity_t<T>> service) {
        static_assert(std::is_abstract_v<T>, "[ServiceLocator] -> You can only register service interfaces");
        Add(typeid(T), TrackedOf(service.get()), service);
    }

    /// Empty, with a warning, when there is none.
    template <class T>
    static Ref<T> GetService() {
        return dynamic_cast<T*>(FindOrWarn(typeid(T)));
    }

    template <class T>
    static bool IsServiceReady() {
        return Find(typeid(T)) != nullptr;
    }

    /// Nothing when T is not registered. A service has one owner, and is disposed of by its destructor: the registry
    /// can neither dispose of one that its maker owns nor keep alive one that it owns and lets go of. So no flag says
    /// whether the service is disposed of: one that the registry keeps ends here unless another holder keeps it, and
    /// one that its owner keeps is its owner's to end, as the toaster and the application end theirs when they go.
    template <class T>
    static void UnRegister() {
        Remove(typeid(T));
    }

private:
    static void Add(const std::type_info& type, const Tracked* service, std::shared_ptr<void> ownership);
    static Tracked* Find(const std::type_info& type);
    static Tracked* FindOrWarn(const std::type_info& type);
    static void Remove(const std::type_info& type);
};

}  // namespace karvex::core
