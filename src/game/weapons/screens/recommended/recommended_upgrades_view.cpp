#include "game/weapons/screens/recommended/recommended_upgrades_view.h"

#include "engine/render/texture.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_comparers.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RecommendedUpgradesView);

namespace {

constexpr float SmallestDiscount = 0.001F;

std::string PriceText(std::int64_t displayValue) {
    return core::FormattedString(displayValue);
}

}  // namespace

RecommendedUpgradesView::Side::Side() = default;

RecommendedUpgradesView::Side::~Side() = default;

void RecommendedUpgradesView::Side::Describe(Fields& fields) {
    fields.Required("image", image);
    fields.Required("name", name);
    fields.Required("attributes", attributes);
    fields("downloaderAnchor", downloaderAnchor);
}

void RecommendedUpgradesView::Side::SetWeapon(WeaponData& shown, const Ref<SceneObject>& widgetTemplate,
                                              std::string_view featureName) {
    weapon = &shown;
    name->SetText(shown.Title());
    DestroyDownload();
    image->SetTexture(nullptr);
    if (!widgetTemplate || !downloaderAnchor || !App::IsValid()) {
        SetImage(shown.Thumbnail());
        return;
    }
    image->GetSceneObject().SetActive(false);
    downloadWidget = Instantiate(widgetTemplate, downloaderAnchor->GetSceneObject().GetTransform())
                         ->GetComponent<bundles::BundleDownloadUtilView>();
    downloadWidget->Init(downloaderAnchor);
    download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    download->Init(
        downloadWidget, App::BundleDownloaderFactory().CreateWeaponTextureDownloader(shown),
        [this] { SetImage(weapon->Thumbnail()); }, {}, featureName);
}

void RecommendedUpgradesView::Side::SetImage(const Ref<Texture>& texture) {
    image->SetTexture(texture);
    image->GetSceneObject().SetActive(true);
}

void RecommendedUpgradesView::Side::DestroyDownload() {
    if (download) download->Dispose();
    download.reset();
    if (downloadWidget) Destroy(downloadWidget->GetSceneObject());
    downloadWidget = nullptr;
}

void RecommendedUpgradesView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("currentWeapon", _currentWeapon);
    fields("upgradedWeapon", _upgradedWeapon);
    fields("bundleDownloadWidget", _bundleDownloadWidget);
    fields.Required("premiumBadge", _premiumBadge);
    fields.Required("discountedArea", _discountedArea);
    fields.Required("fullPricedArea", _fullPricedArea);
    fields.Required("offlineArea", _offlineArea);
    fields.Required("upgradedWeaponCost", _upgradedWeaponCost);
    fields.Required("fullUpgradedWeaponCost", _fullUpgradedWeaponCost);
    fields.Required("discountedUpgradedWeaponCost", _discountedUpgradedWeaponCost);
    fields.Required("buyWeaponButton", _buyWeaponButton);
    fields.Required("equippedOwnedWeaponButton", _equipOwnedWeaponButton);
    fields.Method("ClickUpgradeWeapon", &RecommendedUpgradesView::ClickUpgradeWeapon);
    fields.Method("ClickBuyWeapon", &RecommendedUpgradesView::ClickBuyWeapon);
    fields.Method("ClickEquip", &RecommendedUpgradesView::ClickEquip);
    fields.Method("ClickStartMission", &RecommendedUpgradesView::ClickStartMission);
    fields.Method("ClickCancel", &RecommendedUpgradesView::ClickCancel);
}

void RecommendedUpgradesView::SetWeapons(WeaponData& current, WeaponData& upgraded) {
    _currentWeapon.SetWeapon(current, _bundleDownloadWidget, CurrentWeaponFeature);
    _upgradedWeapon.SetWeapon(upgraded, _bundleDownloadWidget, UpgradedWeaponFeature);
}

void RecommendedUpgradesView::SetData(const RecommendedUpgradesData& data) {
    const RecommendedWeaponUpgradeData& upgraded = data.upgradedWeapon;
    const RecommendedWeaponCostData& cost = upgraded.costData;
    _currentWeapon.name->SetText(data.currentWeapon.weaponName);
    _upgradedWeapon.name->SetText(upgraded.weaponName);

    _discountedUpgradedWeaponCost->SetText(PriceText(cost.weaponDiscountedCost));
    _premiumBadge->SetActive(upgraded.premiumOnly);
    if (!IsSynced || IsSynced()) {
        _offlineArea->SetActive(false);
        const bool isDiscounted = cost.weaponDiscount > SmallestDiscount;
        if (isDiscounted) {
            _fullUpgradedWeaponCost->SetText("[s]" + PriceText(cost.weaponFullCost) + "[/s]");
        } else {
            _upgradedWeaponCost->SetText(PriceText(cost.weaponFullCost));
        }
        _discountedArea->SetActive(isDiscounted);
        _fullPricedArea->SetActive(!isDiscounted);
    } else {
        _offlineArea->SetActive(true);
        _discountedArea->SetActive(false);
        _fullPricedArea->SetActive(false);
    }

    const MissionRequirements& mission = data.missionRequirements;
    UpdateInfoGrid(*_currentWeapon.attributes, data.currentWeapon, mission.recommendedParameters,
                   mission.allowedCategories, false, mission.shouldShowMaxTier, mission.maxTier, false);
    UpdateInfoGrid(*_upgradedWeapon.attributes, upgraded, upgraded.weaponAttributes, mission.allowedCategories, false,
                   mission.shouldShowMaxTier, mission.maxTier, true);

    _buyWeaponButton->SetActive(!upgraded.owned);
    _equipOwnedWeaponButton->SetActive(upgraded.owned);
}

void RecommendedUpgradesView::HidePrices() {
    _offlineArea->SetActive(false);
    _discountedArea->SetActive(false);
    _fullPricedArea->SetActive(false);
}

void RecommendedUpgradesView::UpdateInfoGrid(Transform& attributes, const RecommendedWeaponUpgradeData& weapon,
                                             const Params& requirements, const std::vector<Category>& allowed,
                                             bool blockProgress, bool showMaxTier, int maxTier, bool showAllIcons) {
    WeaponComparison comparison;
    comparison.current = weapon.weaponAttributes;
    comparison.category = weapon.weaponCategory;
    comparison.tier = weapon.tier;
    comparison.requirements = requirements;
    comparison.allowedCategories = allowed;
    if (showMaxTier) comparison.maxTier = maxTier;
    comparison.required = blockProgress;
    // The offered weapon's column shows every row that it meets, and not also those that its own numbers leave
    // unasked (a zero, or a parameter's default): forced into view, such a row would claim what the weapon lacks, a
    // silencer drawn as fitted on a weapon that has none, or show a row that was never drawn.
    comparison.showWhenEnough = showAllIcons;
    AbstractWeaponComparer::CompareAll(attributes, comparison);
    attributes.GetSceneObject().SetActive(true);
}

void RecommendedUpgradesView::OnWillDismiss() {
    WeaponRecommendedPopup::OnWillDismiss();
    _currentWeapon.DestroyDownload();
    _upgradedWeapon.DestroyDownload();
}

std::vector<Ref<bundles::BundleDownloadUtilView>> RecommendedUpgradesView::DownloadWidgets() const {
    std::vector<Ref<bundles::BundleDownloadUtilView>> widgets;
    for (const Side* side : {&_currentWeapon, &_upgradedWeapon}) {
        if (side->downloadWidget && side->downloadWidget->GetSceneObject().ActiveSelf())
            widgets.push_back(side->downloadWidget);
    }
    return widgets;
}

}  // namespace karvex::weapons
