#pragma once

#include "engine/scene/component.h"
#include "framework/core/app/haptic_plugin.h"
#include "framework/core/save/saveable.h"

namespace karvex::core {

/// Gives shots a pulse on devices that can, and keeps the player's switch for it in the save.
class HapticShooter : public Component, public ISaveable {
public:
    /// The keys of the section.
    KARVEX_ENUM(SaveTag, IsEnabled);

    static bool IsAvailable();

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    void Shoot(HapticPlugin::HapticFeedbackKind kind) const;

    SaveValue Save(const SaveDocument& document) override;
    void Load(const SaveValue& value, const SaveDocument& document) override;

private:
    bool _isEnabled = true;
};

}  // namespace karvex::core
