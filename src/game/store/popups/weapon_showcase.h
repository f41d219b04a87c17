#pragma once

#include <memory>
#include <optional>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
}

namespace karvex::graphics {
class GlowComposite;
}

namespace karvex::graphics::WorldToTextureFramework {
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

    /// A halo around the whole model, fading in to its colour.
    struct Glow {
        Color color;
        /// The share of the remaining way that the fade goes in a second.
        float lerpFactor = 10;
    };

    void Describe(Fields& fields) override;

    /// As soon as the weapon's content is ready, and until this is hidden. It must be active.
    void Show(weapons::WeaponData& weapon, std::optional<Glow> glow = {});

private:
    void OnDisable() override { Clear(); }

    Routine Present(Ref<weapons::WeaponData> weapon);
    Ref<Transform> BuildTurntable(weapons::WeaponData& weapon);
    void StartFilming(Transform& turntable);
    /// A second camera on the first one's pose draws the model's glow colours, over which the first adds the halo.
    void StartGlowing();
    void Clear();

    Ref<Image> _picture;
    Ref<SceneObject> _lightTemplate;
    float _animationSpeed = 1;

    std::optional<Glow> _glow;
    RoutineHandle _presentation;
    std::unique_ptr<graphics::WorldToTextureFramework::WorldToTextureHandler> _filming;
    Ref<SceneObject> _glowCamera;
    Ref<graphics::GlowComposite> _glowComposite;
    Subscription _glowDrawing = Subscription::None;
};

}  // namespace karvex::store
