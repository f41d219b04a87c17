#pragma once

#include <memory>
#include <optional>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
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

    /// Where the camera looks and how wide it sees: the field of view in degrees, and an offset from the model's
    /// centre, in the units of the model brought to one size.
    struct Framing {
        float fieldOfView = 25;
        Vector2 lookOffset;
    };

    /// Raised once the model of a shown weapon stands before the camera.
    Signal<> ModelShown;

    void Describe(Fields& fields) override;

    /// As soon as the weapon's content is ready, and until this is hidden. It must be active. It does not ask for the
    /// content itself.
    void Show(weapons::WeaponData& weapon, std::optional<Glow> glow = {});
    /// Aims the camera now, if a model is being filmed, and every model shown after.
    void SetFraming(const Framing& framing);
    bool HasModel() const { return _filming != nullptr; }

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
    Framing _framing;
    Ref<Transform> _turntable;

    std::optional<Glow> _glow;
    RoutineHandle _presentation;
    std::unique_ptr<graphics::WorldToTextureFramework::WorldToTextureHandler> _filming;
    Ref<SceneObject> _glowCamera;
    Ref<graphics::GlowComposite> _glowComposite;
    Subscription _glowDrawing = Subscription::None;
};

}  // namespace karvex::store
