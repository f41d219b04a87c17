/*
 * Components that adapt scene objects to the quality tier or to the remote configuration.
 * FilterByQuality and LodChooser read the base quality once, in OnCreate, and
 * ABTestVisualEnhancement reads its switches once, in OnStart, so a later change does not make
 * them choose again.
 */
#include "game/graphics/quality/quality_filters.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace karvex::graphics {

KARVEX_COMPONENT(FilterByQuality);
KARVEX_COMPONENT(LodChooser);
KARVEX_COMPONENT(ABTestVisualEnhancement);

void FilterByQuality::Describe(Fields& fields) {
    fields("minQuality", _minQuality);
}

void FilterByQuality::OnCreate() {
    // With Mid as the limit, the object stays on Low and Mid and is switched off on High. The
    // component does not switch an inactive object on.
    if (_minQuality < KarvexQualitySettings::InForce().CurrentBaseQuality()) GetSceneObject().SetActive(false);
}

void LodChooser::Describe(Fields& fields) {
    fields("_lodLevels", _lodLevels);
}

void LodChooser::OnCreate() {
    if (_lodLevels.empty()) return;
    const auto tier = static_cast<std::size_t>(KarvexQualitySettings::InForce().CurrentBaseQuality());
    // A short list serves the higher tiers with its last entry: with two entries, High has index 2
    // and takes index 1. The subtraction relies on the test for an empty list above.
    const Ref<SceneObject> kept = _lodLevels[std::min(tier, _lodLevels.size() - 1)];
    // By object, not by place in the list: an object listed for more tiers than one stays when one of them is the
    // current tier, rather than being destroyed under another of its entries.
    for (const Ref<SceneObject>& level : _lodLevels) {
        if (level && level != kept) Destroy(level);
    }
}

void ABTestVisualEnhancement::CrossHairConfig::Describe(Fields& fields) {
    fields("rain", rain);
    fields("newScope", newScope);
    fields("airParticles", airParticles);
    fields("volumetricLights", volumetricLights);
}

const ABTestVisualEnhancement::CrossHairConfig ABTestVisualEnhancement::CrossHairConfig::Default{};

ABTestVisualEnhancement::CrossHairConfig ABTestVisualEnhancement::Config() {
    return remoteconfig::RemoteConfig::Get("VFX", CrossHairConfig::Default);
}

void ABTestVisualEnhancement::Describe(Fields& fields) {
    fields("visualEnhancementType", _visualEnhancementType);
    fields("newCrossHair", _newCrossHair);
}

void ABTestVisualEnhancement::OnStart() {
    const CrossHairConfig config = Config();
    switch (_visualEnhancementType) {
        case VisualEnhancementType::rain: return GetSceneObject().SetActive(config.rain);
        case VisualEnhancementType::newScope:
            // The object stays active whatever the switch says; only its texture changes. It must
            // have a Renderer, as the result is used without a null test.
            if (config.newScope) GetComponent<Renderer>()->OwnMaterial().SetMainTexture(_newCrossHair);
            return;
        case VisualEnhancementType::airParticles: return GetSceneObject().SetActive(config.airParticles);
        case VisualEnhancementType::volumetricLights: return GetSceneObject().SetActive(config.volumetricLights);
    }
}

}  // namespace karvex::graphics
