#pragma once

#include "framework/core/app/runtime_info.h"

namespace karvex::platform {

/// Picks one of three values by the platform the game runs on. No setting of ours differs by platform yet, so nothing
/// in the game calls it; it is kept for the first one that does.
struct PlatformSelectorUtil {
    /// The value of this platform, or `defaultValue` when that one is left at its type's default. The game ships on
    /// Android; elsewhere the system's own value is taken the same way, so a desktop run picks `standalone`.
    template <class T>
    static T GetValue(T defaultValue, T ios, T android, T standalone) {
        const T& chosen = core::RuntimeInfo::IsAndroid() ? android : core::RuntimeInfo::IsIos() ? ios : standalone;
        return chosen == T{} ? defaultValue : chosen;
    }
};

}  // namespace karvex::platform
