#include "game/challenges/tournament/tournament_reward_view.h"

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_view.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentRewardView);

using localization::Localization;

void TournamentRewardView::Describe(Fields& fields) {
    RankRewardsPopup::Describe(fields);
    fields.Required("_labelPosition", _labelPosition);
    fields.Required("_weaponGroup", _weaponGroup);
    fields.Required("_weaponView", _weaponView);
    fields.Required("_labelWeapon", _labelWeapon);
    // The energy line may be left out of a layout; it is written only where both its parts are there.
    fields("_energyLabel", _energyLabel);
    fields("_energyIcon", _energyIcon);
    fields.Required("_bundleTextureSetter", _bundleTextureSetter);
    fields.Required("_weaponEffects", _weaponEffects);
}

void TournamentRewardView::Show(int diamonds, std::int64_t coins, int position, int energy,
                                const Ref<weapons::WeaponData>& weapon, std::function<void()> onCollect,
                                bool useThumbAsView) {
    RankRewardsPopup::Show(diamonds, coins, position, std::move(onCollect));
    // A milestone has no position.
    _labelPosition->GetSceneObject().SetActive(position > 0);
    _weaponGroup->SetActive(bool(weapon));
    // A prize without a weapon hides the weapon's title line rather than leave the last prize's title there.
    _labelWeapon->GetSceneObject().SetActive(bool(weapon));
    if (weapon) _labelWeapon->SetText(weapon->Title());
    if (_energyLabel && _energyIcon) {
        const bool showEnergy = energy > 0;
        if (showEnergy)
            _energyLabel->SetText(ReplaceAll(Localization::Get("EnergyFormat"), "{0}", localization::Number(energy)));
        _energyLabel->GetSceneObject().SetActive(showEnergy);
        _energyIcon->SetActive(showEnergy);
    }
    _weaponView->GetSceneObject().SetActive(weapon && !useThumbAsView);
    _bundleTextureSetter->GetSceneObject().SetActive(weapon && useThumbAsView);
    _weaponEffects->SetActive(false);
    if (useThumbAsView) {
        if (!weapon) return;
        _bundleTextureSetter->TextureSet.Subscribe(this, [this] {
            _weaponEffects->SetActive(true);
            _bundleTextureSetter->TextureSet.UnsubscribeAll(this);
        });
        _bundleTextureSetter->Setup(Ref<bundles::IBundledTexture>(weapon.Get()));
    } else {
        _weaponView->SetWeapon(weapon);
    }
}

// A popup closed before the weapon's picture arrives lets go of the picture's signal, so that a later arrival does not
// light the effects of a popup that has gone.
void TournamentRewardView::OnDisable() {
    _bundleTextureSetter->TextureSet.UnsubscribeAll(this);
    RankRewardsPopup::OnDisable();
}

}  // namespace karvex::challenges
