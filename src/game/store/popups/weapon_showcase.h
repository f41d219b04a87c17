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
}

namespace karvex::store {

/// Shows a weapon's model, swinging into view, on an image. It moves in real time, since the game may be paused.
class WeaponShowcase : public Component {
public:
    WeaponShowcase();
    ~WeaponShowcase() override;

    void Describe(Fields& fields) override;

    /// As soon as the weapon's content is ready, and until this is hidden. It must be active.
    void Show(weapons::WeaponData& weapon);

private:
    void OnDisable() override { Clear(); }

    Routine Present(Ref<weapons::WeaponData> weapon);
    Ref<Transform> BuildTurntable(weapons::WeaponData& weapon);
    void StartFilming(Transform& turntable);
    void Clear();

    Ref<Image> _picture;
    Ref<SceneObject> _lightTemplate;
    float _animationSpeed = 1;

    RoutineHandle _presentation;
    std::unique_ptr<graphics::WorldToTextureHandler> _filming;
};

}  // namespace karvex::store
