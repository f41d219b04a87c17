#pragma once

#include <string_view>

#include "base/ref.h"

namespace karvex::weapons {
class WeaponStore;
}

namespace karvex::home {

/// Fades parts of a weapon's model in the menus, through the lit shader's "_Fade": per part, on that part's own
/// materials, or for every material at once.
/// The shader property's id is kept once per process by the shared lit-fade helper rather than here: setting "_Fade"
/// also switches the shader's fading keyword, and every place that fades goes through that one helper.
class RifleViewTransparency {
public:
    static constexpr float Transparent = 0.05F;
    static constexpr float Opaque = 1;

    explicit RifleViewTransparency(weapons::WeaponStore& weapon) : _weapon(&weapon) {}

    /// A part without materials changes nothing.
    void SetTransparencyForPart(std::string_view part, bool isTransparent) const;
    static void SetAllTransparent();
    static void SetAllOpaque();

private:
    Ref<weapons::WeaponStore> _weapon;
};

}  // namespace karvex::home
