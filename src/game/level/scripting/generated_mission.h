#pragma once

#include <memory>

#include "base/ref.h"

namespace karvex::core {
class IRandom;
}

namespace karvex::level {

class VIP;

/// What the controller of a generated mission has chosen, for the scene's components to follow. It stands here, not on
/// that controller, which lives with the campaign above the level's components and so cannot be named by them.
struct GeneratedMission {
    /// The mission's seeded source, else the engine's.
    static core::IRandom& Random();
    /// Null goes back to the engine's.
    static void SetRandom(std::shared_ptr<core::IRandom> random);

    /// Empty when nobody is to be guarded.
    static Ref<VIP> Vip();
    static void SetVip(const Ref<VIP>& vip);
};

}  // namespace karvex::level
