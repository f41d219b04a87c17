#pragma once

#include <cstdint>
#include <functional>

#include "game/economy/rewards/popups/rank_rewards_popup.h"

namespace karvex {
class Label;
}
namespace karvex::bundles {
class BundleTextureSetter;
}
namespace karvex::weapons {
class WeaponData;
class WeaponView;
}  // namespace karvex::weapons

namespace karvex::challenges {

/// A tournament prize to collect: its coins and diamonds, the player's position, and perhaps energy and a weapon.
class TournamentRewardView : public economy::RankRewardsPopup {
public:
    using RankRewardsPopup::Show;

    void Describe(Fields& fields) override;

    /// `energy` is shown only above 0; the weapon's picture takes the place of its turning model when `useThumbAsView`.
    void Show(int diamonds, std::int64_t coins, int position, int energy, const Ref<weapons::WeaponData>& weapon,
              std::function<void()> onCollect, bool useThumbAsView);

private:
    void OnDisable() override;

    Ref<Label> _labelPosition;
    /// The frame around the weapon's view and picture, hidden with them for a prize without a weapon.
    Ref<SceneObject> _weaponGroup;
    Ref<weapons::WeaponView> _weaponView;
    Ref<Label> _labelWeapon;
    Ref<Label> _energyLabel;
    Ref<SceneObject> _energyIcon;
    Ref<bundles::BundleTextureSetter> _bundleTextureSetter;
    Ref<SceneObject> _weaponEffects;
};

}  // namespace karvex::challenges
