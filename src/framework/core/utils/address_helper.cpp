#include "framework/core/utils/address_helper.h"

#include <map>
#include <mutex>

#include "base/ref.h"

namespace karvex::utils {

namespace {

std::mutex mutualObject;

/// The last object that an address was turned back into.
Ref<Tracked> reinterpreter;

// An integer is never taken on trust as a pointer: it leads to an object only through the addresses given out, each
// held weakly, so that a stale or made-up number cannot reach freed or foreign memory.
std::map<std::uintptr_t, Ref<Tracked>>& GivenOut() {
    static std::map<std::uintptr_t, Ref<Tracked>> addresses;
    return addresses;
}

}  // namespace

std::uintptr_t AddressHelper::GetAddress(Tracked* object) {
    const std::lock_guard lock(mutualObject);
    if (!object) return 0;
    std::erase_if(GivenOut(), [](const auto& entry) { return !entry.second; });
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    GivenOut()[address] = Ref<Tracked>(object);
    return address;
}

Tracked* AddressHelper::ObjectAt(std::uintptr_t address) {
    const std::lock_guard lock(mutualObject);
    const auto found = GivenOut().find(address);
    reinterpreter = found == GivenOut().end() ? Ref<Tracked>() : found->second;
    return reinterpreter.Get();
}

}  // namespace karvex::utils
