#include "game/economy/rewards/popups/collect_rewards_popup.h"

#include <utility>

#include "base/format.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/app/app.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/popups/weapon_showcase.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

using core::SetActive;
using localization::Localization;

KARVEX_COMPONENT(CollectRewardsPopup);

void CollectRewardsPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("nameLabel", _nameLabel);
    fields.Required("commentLabel", _commentLabel);
    fields.Required("currencySprite", _currencySprite);
    fields.Required("picture", _picture);
    fields.Required("showcase", _showcase);
    fields.Required("thumbnailView", _thumbnailView);
    fields.Required("vaultObject", _vaultObject);
    fields.Required("stage", _stage);
    fields.Required("getItButton", _getItButton);
    fields.Required("equipButton", _equipButton);
    fields.Required("pairButton", _pairButton);
    fields.Required("audioSource", _audioSource);
    fields("collectingRewardClip", _collectingRewardClip);
    fields("vaultOpeningClip", _vaultOpeningClip);
    fields.Method("OnEquipButtonClick", &CollectRewardsPopup::OnEquipButtonClick);
    fields.Method("OnNextPressed", &CollectRewardsPopup::OnNextPressed);
}

void CollectRewardsPopup::OnCreate() {
    PopupView::OnCreate();
    App::PopupsManager().SetCollectRewardsPopup(this);
}

void CollectRewardsPopup::SetTitle(const std::string& titleText) {
    SetActive(_titleLabel, !titleText.empty());
    _titleLabel->SetText(ToUpper(titleText));
}

void CollectRewardsPopup::ShowLayout(SceneObject* picture, SceneObject* button, const std::string& name,
                                     const std::string& comment) {
    App::MetagameStatus().CriticalRouteFailed.Unsubscribe(this, &CollectRewardsPopup::OnNextPressed);
    _thumbnailController.reset();
    // All are hidden first, so that a second weapon starts from an empty showcase.
    for (SceneObject* part : {&_picture->GetSceneObject(), &_showcase->GetSceneObject(),
                              &_thumbnailView->GetSceneObject(), _vaultObject.Get(), _getItButton.Get(),
                              _equipButton.Get(), _pairButton.Get(), &_currencySprite->GetSceneObject()}) {
        part->SetActive(false);
    }
    if (picture) picture->SetActive(true);
    if (button) button->SetActive(true);
    _nameLabel->SetText(name);
    _commentLabel->SetText(comment);
    for (const Ref<Tweener>& entrance : _stage->GetComponents<Tweener>()) entrance->Replay();
    core::PlayOneShot(*_audioSource, picture == _vaultObject.Get() ? _vaultOpeningClip : _collectingRewardClip);
}

void CollectRewardsPopup::ShowWeapon(weapons::WeaponData& weaponData, bool goToHubAfterEquip) {
    _weapon = &weaponData;
    _goToHubAfterEquip = goToHubAfterEquip;
    const bool isFirstWeapon = &weaponData == &App::User().FirstWeapon();
    ShowLayout(&_showcase->GetSceneObject(), (isFirstWeapon ? _equipButton : _pairButton).Get(), weaponData.Title(),
               Localization::Format("WeaponTier", weaponData.Tier()));
    if (isFirstWeapon) HubRequested();
    App::MetagameStatus().CriticalRouteFailed.Subscribe(this, &CollectRewardsPopup::OnNextPressed);
    _showcase->Show(weaponData);
}

void CollectRewardsPopup::ShowGear(const gear::GearData& gearData) {
    ShowLayout(&_thumbnailView->GetSceneObject(), _getItButton.Get(), gearData.Title(), "GEAR");
    PresentThumbnail(
        std::make_unique<bundles::WidgetGearThumbnailFromBundleViewController>(_thumbnailView, gearData.UniqueId()));
}

void CollectRewardsPopup::ShowTemporaryBoost(const gear::TemporaryBoostData& temporaryBoostData) {
    ShowLayout(&_thumbnailView->GetSceneObject(), _getItButton.Get(), temporaryBoostData.Title(), "TEMPORARY BOOST");
    PresentThumbnail(std::make_unique<bundles::WidgetTemporaryBoostThumbnailFromBundleViewController>(
        _thumbnailView, temporaryBoostData.UniqueId()));
}

void CollectRewardsPopup::PresentThumbnail(std::unique_ptr<ui::IViewController> controller) {
    _thumbnailController = std::move(controller);
    _thumbnailController->Present();
}

void CollectRewardsPopup::ShowGenericItem(const std::string& title, const std::string& comment, const Sprite& picture) {
    _picture->SetSprite(picture);
    ShowLayout(picture ? &_picture->GetSceneObject() : nullptr, _getItButton.Get(), title, comment);
}

void CollectRewardsPopup::ShowCurrency(std::int64_t value, const std::string& labelLocalizationKey,
                                       const std::string& currencyName) {
    const std::string amount = Format("[b]+{0}[/b]", core::FormattedString(value));
    ShowGenericItem(amount + " " + ToUpper(Localization::Get(labelLocalizationKey)), "",
                    CurrencyBundleProvider::GetThumbnailSprite(currencyName));
    _currencySprite->SetSprite(CurrencyBundleProvider::GetIconSprite(currencyName));
    SetActive(_currencySprite, true);
}

void CollectRewardsPopup::ShowFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                                              const std::string& featureName) {
    ShowGenericItem(featureName, unlockedTitle, featureIcon);
}

void CollectRewardsPopup::ShowVaultOpening() {
    ShowLayout(_vaultObject.Get(), nullptr, "", "");
}

void CollectRewardsPopup::OnEquipButtonClick() {
    if (App::User().CanSelectWeapon(_weapon)) App::User().SetSelectedWeapon(_weapon);
    if (_goToHubAfterEquip) HubRequested();
    OnNextPressed();
}

void CollectRewardsPopup::OnNextPressed() {
    App::MetagameStatus().CriticalRouteFailed.Unsubscribe(this, &CollectRewardsPopup::OnNextPressed);
    // A second tap while it closes must not end the presentation twice.
    if (!_dismissing) OnPressNext();
}

}  // namespace karvex::economy

namespace karvex::economy {

void CollectRewardsPopup::DisableWeaponView() {
    _showcase->GetSceneObject().SetActive(false);
}

}  // namespace karvex::economy
