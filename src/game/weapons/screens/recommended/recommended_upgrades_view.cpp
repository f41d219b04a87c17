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

std::string PriceText(std::int64_t hardCurrency) {
    return core::FormattedString(store::UiHardCurrencyMultiplier::GetDisplayValue(hardCurrency));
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
        ShowImage();
        return;
    }
    image->GetSceneObject().SetActive(false);
    downloadWidget = Instantiate(widgetTemplate, downloaderAnchor->GetSceneObject().GetTransform())
                         ->GetComponent<bundles::BundleDownloadUtilView>();
    downloadWidget->Init(downloaderAnchor);
    download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    download->Init(
        downloadWidget, App::BundleDownloaderFactory().CreateWeaponTextureDownloader(shown), [this] { ShowImage(); },
        {}, featureName);
}

void RecommendedUpgradesView::Side::ShowImage() {
    if (!weapon) return;
    image->SetTexture(weapon->Thumbnail());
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
    _currentWeapon.SetWeapon(current, _bundleDownloadWidget, CurrentWeaponFeature);
    WeaponComparison shortfall = WeaponComparison::ForSelectedLevel(current);
    shortfall.required = false;
    shortfall.showWhenEnough = false;
    AbstractWeaponComparer::CompareAll(*_currentWeapon.attributes, shortfall);

    // Compared with itself, it lists all of its numbers as met. The purchase fits no silencer, so neither does this.
    _upgradedWeapon.SetWeapon(upgraded, _bundleDownloadWidget, UpgradedWeaponFeature);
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
