#pragma once

#include "engine/scene/component.h"

namespace karvex {
class ScrollView;
}

namespace karvex::profilehub {

/// Shows a coming-soon notice in place of a scroll view while the PvP arena is switched off.
class PatentsComingSoon final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<ScrollView> _scroll;
    Ref<SceneObject> _comingSoon;
};

/// Marks the weapon part of a player info template; it has no behaviour of its own.
class ProfileWeaponInfo final : public Component {};

}  // namespace karvex::profilehub
