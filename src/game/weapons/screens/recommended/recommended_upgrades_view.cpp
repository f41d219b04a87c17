#include "game/weapons/screens/recommended/recommended_upgrades_view.h"

#include "engine/render/texture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_comparers.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RecommendedUpgradesView);

namespace {

constexpr float SmallestDiscount = 0.001F;

std::string PriceText(std::int64_t hardCurrency) {
    return core::FormattedString(store::UiHardCurrencyMultiplier::GetDisplayValue(hardCurrency));
}

}  // namespace

void RecommendedUpgradesView::Side::Describe(Fields& fields) {
    fields.Required("image", image);
    fields.Required("name", name);
    fields.Required("attributes", attributes);
}

void RecommendedUpgradesView::Side::SetWeapon(WeaponData& shown) {
    weapon = &shown;
    name->SetText(shown.Title());
    image->SetTexture(shown.Thumbnail());
}

void RecommendedUpgradesView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("currentWeapon", _currentWeapon);
    fields("upgradedWeapon", _upgradedWeapon);
    fields.Required("premiumBadge", _premiumBadge);
    fields.Required("offlineArea", _offlineArea);
    fields.Required("upgradedWeaponCost", _cost);
    fields.Required("fullUpgradedWeaponCost", _fullCost);
    fields.Required("buyWeaponButton", _buyWeaponButton);
    fields.Required("equippedOwnedWeaponButton", _equipOwnedWeaponButton);
    fields.Method("ClickUpgradeWeapon", &RecommendedUpgradesView::ClickUpgradeWeapon);
    fields.Method("ClickBuyWeapon", &RecommendedUpgradesView::ClickBuyWeapon);
    fields.Method("ClickEquip", &RecommendedUpgradesView::ClickEquip);
    fields.Method("ClickStartMission", &RecommendedUpgradesView::ClickStartMission);
    fields.Method("ClickCancel", &RecommendedUpgradesView::ClickCancel);
}

void RecommendedUpgradesView::SetWeapons(WeaponData& current, WeaponData& upgraded) {
    _currentWeapon.SetWeapon(current);
    WeaponComparison shortfall = WeaponComparison::ForSelectedLevel(current);
    shortfall.required = false;
    shortfall.showWhenEnough = false;
    AbstractWeaponComparer::CompareAll(*_currentWeapon.attributes, shortfall);

    // Compared with itself, it lists all of its numbers as met. The purchase fits no silencer, so neither does this.
    _upgradedWeapon.SetWeapon(upgraded);
    WeaponComparison strengths = WeaponComparison::ForSelectedLevel(upgraded);
    strengths.required = false;
    strengths.current = strengths.requirements = upgraded.MaxedParams();
    strengths.current.SetSilenced(upgraded.UpgradedParams().Silenced());
    strengths.requirements.SetSilenced(strengths.current.Silenced());
    AbstractWeaponComparer::CompareAll(*_upgradedWeapon.attributes, strengths);

    _premiumBadge->SetActive(upgraded.IsSubscriberOnly());
    _buyWeaponButton->SetActive(!upgraded.Owned());
    _equipOwnedWeaponButton->SetActive(upgraded.Owned());
    SetCost(std::nullopt);
    _offlineArea->SetActive(false);
}

void RecommendedUpgradesView::SetCost(const std::optional<RecommendedUpgradeCost>& cost) {
    const bool isDiscounted = cost && cost->weaponDiscount > SmallestDiscount;
    _offlineArea->SetActive(!cost);
    _cost->GetSceneObject().SetActive(cost.has_value());
    _fullCost->GetSceneObject().SetActive(isDiscounted);
    if (!cost) return;
    _cost->SetText(PriceText(isDiscounted ? cost->weaponDiscountedCost : cost->weaponFullCost));
    _fullCost->SetText("[s]" + PriceText(cost->weaponFullCost) + "[/s]");
}

void RecommendedUpgradesView::OnUpdate() {
    // Asking for a picture that has not come yet keeps its download going.
    for (Side* side : {&_currentWeapon, &_upgradedWeapon}) {
        if (side->weapon && !side->image->GetTexture()) side->image->SetTexture(side->weapon->Thumbnail());
    }
}

}  // namespace karvex::weapons
