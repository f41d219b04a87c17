#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace karvex {
class Image;
}

namespace karvex::graphics {
class WorldToTextureHandler;
}

namespace karvex::weapons {

class WeaponData;

/// Shows a weapon's turning model in a picture, once its content is there.
class WeaponShowcase : public Component {
public:
    WeaponShowcase();
    ~WeaponShowcase() override;

    void Describe(Fields& fields) override;
    void SetWeapon(const Ref<WeaponData>& weapon);

private:
    void OnEnable() override;
    void OnDisable() override { ClearStage(); }
    Routine ShowWeaponProcess();
    Routine PlayEntrance(Ref<Transform> turntable);
    Ref<Transform> BuildStage();
    void ClearStage();

    Ref<Image> _picture;
    /// The light, and the "Turntable" that the model stands on.
    Ref<SceneObject> _stageTemplate;
    float _animationSpeed = 1;

    Ref<WeaponData> _weapon;
    Ref<SceneObject> _stage;
    std::unique_ptr<graphics::WorldToTextureHandler> _filming;
};

}  // namespace karvex::weapons
