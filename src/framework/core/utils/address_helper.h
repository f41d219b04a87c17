#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "base/errors.h"
#include "base/tracked.h"

namespace karvex::utils {

/// Turns an object into an integer address and back, from any thread. Only an address that `GetAddress` gave out
/// for an object that still exists leads back to it; any other number, and 0, answer null. Addresses are looked up,
/// never reinterpreted as references, so a stale or made-up number cannot reach freed or foreign memory. Nothing in the
/// game asks for an object's address.
class AddressHelper {
public:
    static std::uintptr_t GetAddress(Tracked* object);

    /// Throws InvalidCastError when the object there is not a T.
    template <class T>
    static T* GetInstance(std::uintptr_t address) {
        Tracked* object = ObjectAt(address);
        if (!object) return nullptr;
        T* instance = dynamic_cast<T*>(object);
        if (!instance) throw InvalidCastError(std::string("The object is not a ") + typeid(T).name());
        return instance;
    }

private:
    static Tracked* ObjectAt(std::uintptr_t address);
};

}  // namespace karvex::utils
