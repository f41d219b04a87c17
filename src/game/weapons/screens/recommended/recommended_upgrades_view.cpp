/*
 * Shows two weapons side by side with their prices and how each meets the mission. `SetData` fills
 * the texts, price areas, requirement rows and buttons from one data set, and can be called again
 * because it sets each of those switches both ways. Pictures arrive separately: a download widget
 * can take a picture's place until its texture is set. Clicks are only passed on through signals,
 * so whoever presents the view decides what they do.
 */
#include "game/weapons/screens/recommended/recommended_upgrades_view.h"

#include "engine/render/texture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "game/bundles/views/download_util.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_comparers.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RecommendedUpgradesView);

namespace {

// A discount must be above this to count: 0.2 shows the discounted area, while 0.0005 or exactly
// this value shows the plain price. It keeps tiny float remainders from passing for a discount.
constexpr float SmallestDiscount = 0.001F;

std::string PriceText(std::int64_t displayValue) {
    return core::FormattedString(displayValue);
}

}  // namespace

void RecommendedUpgradesView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    // The rest of the class uses these references without null checks, so they are declared as
    // required. The methods below are registered by name, and renaming one here means renaming it
    // wherever it is bound.
    fields.Required("currentWeapon", _currentWeapon);
    fields.Required("upgradedWeapon", _upgradedWeapon);
    fields.Required("currentWeaponImage", _currentWeaponImage);
    fields.Required("upgradedWeaponImage", _upgradedWeaponImage);
    fields.Required("currentWeaponNameText", _currentWeaponNameText);
    fields.Required("upgradedWeaponNameText", _upgradedWeaponNameText);
    fields.Required("currentWeaponAttributes", _currentWeaponAttributes);
    fields.Required("upgradedWeaponAttributes", _upgradedWeaponAttributes);
    fields.Required("currentWeaponDownloaderAnchor", _currentWeaponDownloaderAnchor);
    fields.Required("upgradedWeaponDownloaderAnchor", _upgradedWeaponDownloaderAnchor);
    fields.Required("premiumBadge", _premiumBadge);
    fields.Required("discountedArea", _discountedArea);
    fields.Required("fullPricedArea", _fullPricedArea);
    fields.Required("offlineArea", _offlineArea);
    fields.Required("upgradedWeaponCost", _upgradedWeaponCost);
    fields.Required("fullUpgradedWeaponCost", _fullUpgradedWeaponCost);
    fields.Required("discountedUpgradedWeaponCost", _discountedUpgradedWeaponCost);
    fields.Required("buyWeaponButton", _buyWeaponButton);
    fields.Required("equippedOwnedWeaponButton", _equippedOwnedWeaponButton);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
    fields.Method("ClickUpgradeWeapon", &RecommendedUpgradesView::ClickUpgradeWeapon);
    fields.Method("ClickBuyWeapon", &RecommendedUpgradesView::ClickBuyWeapon);
    fields.Method("ClickEquip", &RecommendedUpgradesView::ClickEquip);
    fields.Method("ClickStartMission", &RecommendedUpgradesView::ClickStartMission);
    fields.Method("ClickCancel", &RecommendedUpgradesView::ClickCancel);
}

void RecommendedUpgradesView::SetCurrentWeaponImage(const Ref<Texture>& texture) {
    _currentWeaponImage->SetTexture(texture);
    // Undoes the hiding done by `PlaceDownloadWidget`; setting the texture alone would leave the
    // picture invisible.
    _currentWeaponImage->GetSceneObject().SetActive(true);
}

void RecommendedUpgradesView::SetUpgradedWeaponImage(const Ref<Texture>& texture) {
    _upgradedWeaponImage->SetTexture(texture);
    _upgradedWeaponImage->GetSceneObject().SetActive(true);
}

Ref<bundles::BundleDownloadUtilView> RecommendedUpgradesView::PlaceDownloadWidget(bool upgraded) {
    const Ref<Image>& image = upgraded ? _upgradedWeaponImage : _currentWeaponImage;
    const Ref<RectTransform>& anchor = upgraded ? _upgradedWeaponDownloaderAnchor : _currentWeaponDownloaderAnchor;
    // The old texture is let go as well as hidden, so that a previous weapon's picture cannot
    // reappear if the image is switched on before the new one is set.
    image->SetTexture(nullptr);
    image->GetSceneObject().SetActive(false);
    // Each call makes another copy, parented to the chosen weapon's area, and leaves earlier
    // copies in place.
    const Ref<bundles::BundleDownloadUtilView> widget =
        Instantiate(_bundleDownloadWidget, (upgraded ? _upgradedWeapon : _currentWeapon)->GetTransform())
            ->GetComponent<bundles::BundleDownloadUtilView>();
    widget->Init(anchor);
    return widget;
}

void RecommendedUpgradesView::SetData(const RecommendedUpgradesData& data) {
    _data = data;
    const RecommendedWeaponUpgradeData& upgraded = data.upgradedWeapon;
    const RecommendedWeaponCostData& cost = upgraded.costData;
    _currentWeaponNameText->SetText(data.currentWeapon.weaponName);
    _upgradedWeaponNameText->SetText(upgraded.weaponName);

    _discountedUpgradedWeaponCost->SetText(PriceText(cost.weaponDiscountedCost));
    _premiumBadge->SetActive(upgraded.premiumOnly);
    // The callback is tested before it is called, since calling an empty `std::function` throws.
    // Without one the prices count as synced.
    if (!IsSynced || IsSynced()) {
        _offlineArea->SetActive(false);
        // The discount value decides, not a comparison of the two costs. With a full cost of 500,
        // a discounted cost of 400 and a discount of 0.2, the 500 is struck through and the
        // discounted area shown; with a discount of 0 the 500 goes into the plain label.
        const bool isDiscounted = cost.weaponDiscount > SmallestDiscount;
        if (isDiscounted) {
            // Struck through beside the discounted price, as the price that no longer applies.
            _fullUpgradedWeaponCost->SetText("[s]" + PriceText(cost.weaponFullCost) + "[/s]");
        } else {
            _upgradedWeaponCost->SetText(PriceText(cost.weaponFullCost));
        }
        _discountedArea->SetActive(isDiscounted);
        _fullPricedArea->SetActive(!isDiscounted);
    } else {
        // Just one of the three areas is on after either branch, which also restores whatever
        // `HidePrices` switched off.
        _offlineArea->SetActive(true);
        _discountedArea->SetActive(false);
        _fullPricedArea->SetActive(false);
    }

    const MissionRequirements& mission = data.missionRequirements;
    // The player's weapon is measured against what the mission recommends, and its missing points
    // can show.
    UpdateInfoGrid(*_currentWeaponAttributes, data.currentWeapon, mission.recommendedParameters,
                   mission.allowedCategories, false, mission.shouldShowMaxTier, mission.maxTier, false);
    // The offered weapon is given its own attributes as the requirements, so its column presents
    // what it has instead of where it falls short of the mission. Its categories and tier are
    // still held against the mission's limits.
    UpdateInfoGrid(*_upgradedWeaponAttributes, upgraded, upgraded.weaponAttributes, mission.allowedCategories, false,
                   mission.shouldShowMaxTier, mission.maxTier, true);

    // Exactly one of these buttons shows: buying for a weapon not yet owned, equipping for one
    // that is.
    _buyWeaponButton->SetActive(!upgraded.owned);
    _equippedOwnedWeaponButton->SetActive(upgraded.owned);
}

void RecommendedUpgradesView::HidePrices() {
    _offlineArea->SetActive(false);
    _discountedArea->SetActive(false);
    _fullPricedArea->SetActive(false);
}

void RecommendedUpgradesView::UpdateInfoGrid(Transform& attributes, const RecommendedWeaponUpgradeData& weapon,
                                             const Params& requirements, const std::vector<Category>& allowed,
                                             bool blockProgress, bool showMaxTier, int maxTier, bool showAllIcons) {
    Ref<WeaponInfoComparer> lastCategory;
    // Inactive rows are included, because a row hidden by an earlier filling may have to show for
    // this weapon.
    for (const Ref<Transform>& child : attributes.GetComponentsInChildren<Transform>(true)) {
        SceneObject& row = child->GetSceneObject();
        if (const auto parameter = row.GetComponent<WeaponInfoParamComparer>()) {
            // With every icon asked for, the offered weapon's column shows each row that it meets, and not also those
            // that its own numbers leave unasked (a zero, or a parameter's default): forced into view, such a row
            // would claim what the weapon lacks, a silencer drawn as fitted on a weapon that has none.
            parameter->SetParams(&weapon.weaponAttributes, &requirements, blockProgress, nullptr, showAllIcons);
        } else if (const auto category = row.GetComponent<WeaponInfoComparer>()) {
            category->SetParams(weapon.weaponCategory, allowed, blockProgress);
            category->SetIsLast(false);
            // Checked after `SetParams`, which may change whether the row shows. One pass is
            // enough here because the rows are not sorted afterwards, so the last active category
            // met is the last one displayed.
            if (row.ActiveSelf()) lastCategory = category;
        } else if (const auto tier = row.GetComponent<WeaponTierComparer>()) {
            row.SetActive(showMaxTier);
            // The limit itself is allowed: with a maximum tier of 4, weapons of tier 3 and 4 are
            // usable and one of tier 5 is not.
            if (showMaxTier) tier->Setup(maxTier >= weapon.tier, maxTier);
        }
    }
    // The last category shown ends the list of those allowed: an "or" after it would lead nowhere.
    if (lastCategory) lastCategory->SetIsLast(true);
    // Switched on last, once the rows hold this weapon's values.
    attributes.GetSceneObject().SetActive(true);
}

std::vector<Ref<bundles::BundleDownloadUtilView>> RecommendedUpgradesView::DownloadWidgets() const {
    std::vector<Ref<bundles::BundleDownloadUtilView>> widgets;
    for (const auto& widget : GetComponentsInChildren<bundles::BundleDownloadUtilView>(true)) {
        // The search also returns switched-off widgets, and those no longer count as downloading.
        // The result is a snapshot: a widget that is switched off later stays in a list already
        // returned.
        if (widget->GetSceneObject().ActiveSelf()) widgets.push_back(widget);
    }
    return widgets;
}

}  // namespace karvex::weapons
