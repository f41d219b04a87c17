/*
 * Maps the game's pulse kinds to the SDK's lengths and passes them to its haptics service, except
 * on Android.
 */
#include "framework/core/app/haptic_plugin.h"

#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::core {

namespace {

sdk::HapticLength LengthOf(HapticPlugin::HapticFeedbackKind kind) {
    switch (kind) {
        case HapticPlugin::HapticFeedbackKind::Long: return sdk::HapticLength::Long;
        case HapticPlugin::HapticFeedbackKind::Short: return sdk::HapticLength::Short;
        default: return sdk::HapticLength::Regular;
    }
}

}  // namespace

void HapticPlugin::TriggerFeedback(HapticFeedbackKind kind) {
    // The platform is tested first, so on Android the service is not even looked up.
    if (!RuntimeInfo::IsAndroid()) sdk::Get<sdk::Haptics>().TriggerFeedback(LengthOf(kind));
}

}  // namespace karvex::core
