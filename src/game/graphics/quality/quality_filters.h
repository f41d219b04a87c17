#pragma once

#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::graphics {

/// Keeps its object only on devices at or below a tier: for cheap stand-ins.
class FilterByQuality : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    KarvexBaseQuality _minQuality = KarvexBaseQuality::High;
};

/// Keeps the one of its objects that is meant for the current tier, and destroys the others.
class LodChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    std::vector<Ref<SceneObject>> _lodLevels;
};

/// Switches a visual extra on or off as the remote configuration says.
class ABTestVisualEnhancement : public Component {
public:
    KARVEX_ENUM(VisualEnhancementType, rain, newScope, airParticles, volumetricLights);

    struct CrossHairConfig {
        bool rain = true;
        bool newScope = true;
        bool airParticles = true;
        bool volumetricLights = true;

        void Describe(Fields& fields);

        /// What a device without the key gets: every extra on.
        static const CrossHairConfig Default;
    };

    static CrossHairConfig Config();

    void Describe(Fields& fields) override;

private:
    void OnStart() override;

    VisualEnhancementType _visualEnhancementType = VisualEnhancementType::rain;
    Ref<Texture> _newCrossHair;
};

}  // namespace karvex::graphics
