#pragma once

#include "engine/scene/component.h"

namespace karvex::shooting {

/// While it is enabled the player's choice of the vertical aim direction is open; when it is disabled during a
/// mission, the player's camera movement closes that choice.
class UnlockAndLockYAxisSetting : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace karvex::shooting
