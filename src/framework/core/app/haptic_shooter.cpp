#include "framework/core/app/haptic_shooter.h"

#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::core {

KARVEX_COMPONENT(HapticShooter);

bool HapticShooter::IsAvailable() {
    return RuntimeInfo::IsIos() && sdk::Get<sdk::Haptics>().IsAvailable();
}

// This build's local device has no motor, so only the saved switch has an effect. Where a motor exists, the player's
// switch is honoured too.
void HapticShooter::Shoot(HapticPlugin::HapticFeedbackKind kind) const {
    if (_isEnabled && IsAvailable()) HapticPlugin::TriggerFeedback(kind);
}

SaveValue HapticShooter::Save(const SaveDocument&) {
    return SaveObject().Set(SaveTag::IsEnabled, _isEnabled);
}

void HapticShooter::Load(const SaveValue& value, const SaveDocument&) {
    _isEnabled = value.AsObject().Get(SaveTag::IsEnabled, true).AsBool();
}

}  // namespace karvex::core
