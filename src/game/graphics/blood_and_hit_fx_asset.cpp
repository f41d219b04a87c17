/*
 * Loads the table of hit effects and picks the entry that matches the current parental setting.
 */
#include "game/graphics/blood_and_hit_fx_asset.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "game/compliance/parental_config.h"

namespace karvex::graphics {

KARVEX_ASSET(BloodAndHitFXAsset);

void BloodAndHitFXAsset::Level::Describe(Fields& fields) {
    fields("_normalHit", _normalHit);
    fields("_killCamHit", _killCamHit);
    fields("_wallFX", _wallFX);
    fields("_groundFX", _groundFX);
}

Ref<BloodAndHitFXAsset> BloodAndHitFXAsset::Load() {
    return Resources::Load<BloodAndHitFXAsset>("BloodAndHitFX");
}

void BloodAndHitFXAsset::Describe(Fields& fields) {
    fields("_levels", _levels);
}

BloodAndHitFXAsset::Level BloodAndHitFXAsset::GetParentalLevel() const {
    // This has to come before the clamp, whose upper bound would be -1 for an empty list.
    // Otherwise the setting is held within the list: with three levels, 5 picks index 2 and -1
    // picks index 0.
    if (_levels.empty()) return {};
    return _levels[std::clamp(compliance::ParentalConfig::GetLevel(), 0, static_cast<int>(_levels.size()) - 1)];
}

}  // namespace karvex::graphics
