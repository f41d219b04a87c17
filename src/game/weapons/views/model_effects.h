#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class AudioSource;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::weapons {

/// Chasing lights along a festive model.
class ChristmasWeaponAnimation : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    std::vector<Ref<SceneObject>> _lights;
    /// From 0 to 1, the share of the lights that is lit; above that the odd ones, and below it the even ones.
    Curve _animation;
    float _timer = 0;
    /// How many lights the bar form lights, as the curve's value times the number of lights.
    float _pct = 0;
};

/// A roar that a model gives when it appears in the arsenal: while the menu shell shows that screen and sound effects
/// are on.
class DragonRoarPlaySoundEffect : public Component {
public:
    void Describe(Fields& fields) override;
    void TryToPlaySoundEffect();

private:
    void OnStart() override;
    void OnEnable() override { TryToPlaySoundEffect(); }
    void OnDisable() override;

    // Kept under the template's keys "AudioSource" and "MenusUiControl"; a member cannot take the name of its own
    // type.
    Ref<AudioSource> _audioSource;
    /// Found in the scene at start when the template leaves it unset, as a model's template does.
    Ref<menus::MenusUiControl> _menusUiControl;
};

}  // namespace karvex::weapons
