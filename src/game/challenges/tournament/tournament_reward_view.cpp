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
    fields("_labelPosition", _labelPosition);
    fields("_weaponGroup", _weaponGroup);
    fields("_weaponView", _weaponView);
    fields("_labelWeapon", _labelWeapon);
    fields("_energyLabel", _energyLabel);
    fields("_energyIcon", _energyIcon);
    fields("_bundleTextureSetter", _bundleTextureSetter);
    fields("_weaponEffects", _weaponEffects);
}

void TournamentRewardView::Show(int diamonds, std::int64_t coins, int position, int energy,
                                const Ref<weapons::WeaponData>& weapon, std::function<void()> onCollect,
                                bool useThumbAsView) {
    RankRewardsPopup::Show(diamonds, coins, position, std::move(onCollect));
    // A milestone has no position.
    if (_labelPosition) _labelPosition->GetSceneObject().SetActive(position > 0);
    if (_weaponGroup) _weaponGroup->SetActive(bool(weapon));
    if (_labelWeapon) {
        _labelWeapon->GetSceneObject().SetActive(bool(weapon));
        if (weapon) _labelWeapon->SetText(weapon->Title());
    }
    if (_energyLabel && _energyIcon) {
        const bool showEnergy = energy > 0;
        if (showEnergy)
            _energyLabel->SetText(ReplaceAll(Localization::Get("EnergyFormat"), "{0}", localization::Number(energy)));
        _energyLabel->GetSceneObject().SetActive(showEnergy);
        _energyIcon->SetActive(showEnergy);
    }
    if (_weaponView) _weaponView->GetSceneObject().SetActive(weapon && !useThumbAsView);
    if (_bundleTextureSetter) _bundleTextureSetter->GetSceneObject().SetActive(weapon && useThumbAsView);
    if (_weaponEffects) _weaponEffects->SetActive(false);
    if (_weaponView && !useThumbAsView) _weaponView->SetWeapon(weapon);
    if (!weapon || !_bundleTextureSetter) return;
    if (useThumbAsView) {
        _bundleTextureSetter->TextureSet.Subscribe(this, [this] {
            if (_weaponEffects) _weaponEffects->SetActive(true);
            _bundleTextureSetter->TextureSet.UnsubscribeAll(this);
        });
        _bundleTextureSetter->Setup(Ref<bundles::IBundledTexture>(weapon.Get()));
    }
}

void TournamentRewardView::OnDisable() {
    if (_bundleTextureSetter) _bundleTextureSetter->TextureSet.UnsubscribeAll(this);
    RankRewardsPopup::OnDisable();
}

}  // namespace karvex::challenges
