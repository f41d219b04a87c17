#pragma once

#include "base/enum.h"

namespace karvex::core {

/// The bridge to the device's vibration motor.
class HapticPlugin {
public:
    KARVEX_ENUM(HapticFeedbackKind, Long, Regular, Short);

    /// A pulse of that kind; nothing on Android, whose bridge has no motor to drive.
    static void TriggerFeedback(HapticFeedbackKind kind);
};

}  // namespace karvex::core
