#pragma once

#include "base/enum.h"
#include "engine/scene/component.h"

namespace karvex::shooting {

/// The player's held breath.
// TODO(shooting): slowing time, and running out of breath.
class CharacterFocus : public Component {
public:
    void FocusStart();
    void FocusEnd();
    /// In `Prefocus` or `Focus`.
    bool IsHoldingBreath() const;
};

}  // namespace karvex::shooting
