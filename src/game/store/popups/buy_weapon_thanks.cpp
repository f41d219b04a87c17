#include "game/store/popups/buy_weapon_thanks.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/popups/weapon_showcase.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::store {

KARVEX_COMPONENT(BuyWeaponThanks);

void BuyWeaponThanks::ViewConfig::Describe(Fields& fields) {
    fields("CameraFov", CameraFov);
    fields("LookOffset", LookOffset);
    fields("Rotation", Rotation);
}

void BuyWeaponThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    fields.Required("_equipButton", _equipButton);
    fields.Required("_closeButton", _closeButton);
    fields("_equipButtonDelay", _equipButtonDelay);
    fields("_openSound", _openSound);
    fields("_equipedPanel", _equipedPanel);
    fields("_viewConfigs", _viewConfigs);
    fields.Required("_showcase", _showcase);
    fields.Method("OnEquipButtonClick", &BuyWeaponThanks::OnEquipButtonClick);
    fields.Method("OnCloseButtonClick", &BuyWeaponThanks::OnCloseButtonClick);
}

void BuyWeaponThanks::Show(weapons::WeaponData& weapon, const std::string& title, const std::string& note,
                           bool /*goToHub*/, std::function<void()> dismissed) {
    _weapon = &weapon;
    _weaponDownloadStatus->SetSelectedWeapon(_weapon);
    BuyThanks::Show(title, note, std::move(dismissed));
    weapon.Request();
    _showcase->Show(weapon);
}

void BuyWeaponThanks::OnCreate() {
    BuyThanks::OnCreate();
    _confirmationButtons = {_closeButton, _equipButton};
    _showcase->ModelShown.Subscribe(this, &BuyWeaponThanks::UpdateView);
}

const BuyWeaponThanks::ViewConfig* BuyWeaponThanks::CurrentViewConfig() const {
    if (!_weapon) return nullptr;
    const auto index = static_cast<std::size_t>(_weapon->WeaponCategory()) - 1;
    // A category without an entry (the content lacks it, or a weapon has none) keeps the showcase's own framing.
    return index < _viewConfigs.size() ? &_viewConfigs[index] : nullptr;
}

void BuyWeaponThanks::UpdateView() {
    if (!_weapon || !_showcase->HasModel()) return;
    const ViewConfig* config = CurrentViewConfig();
    if (!config) return;
    // The showcase's swing always plays while the model is shown, so the camera is always aimed.
    _showcase->SetFraming({.fieldOfView = config->CameraFov, .lookOffset = config->LookOffset});
}

const Ref<RectTransform>& BuyWeaponThanks::EquipButtonSprite() {
    if (!_cachedEquipButtonSprite) _cachedEquipButtonSprite = _equipButton->GetComponent<RectTransform>();
    return _cachedEquipButtonSprite;
}

void BuyWeaponThanks::AdjustEquipButtonSpriteAnchor() {
    RectTransform& sprite = *EquipButtonSprite();
    AnchorPoint left = sprite.SideAnchor(RectSide::Left);
    left.relative = _closeButton->ActiveSelf() ? 0.5F : 0;
    left.absolute = 0;
    sprite.SetSideAnchor(RectSide::Left, left);
}

void BuyWeaponThanks::OnEnable() {
    BuyThanks::OnEnable();
    // Enabled without a weapon when the popup factory first builds it, before any `Show`.
    if (!_weapon) return;
    // The viewer is the menus' own, found where it is rather than set on the popup, whose template serves every
    // screen, some without a viewer.
    const Ref<weapons::RifleView> rifleView = FindObjectOfType<weapons::RifleView>(true);
    if (rifleView && rifleView->GetSceneObject().ActiveSelf()) {
        _hiddenRifleView = &rifleView->GetSceneObject();
        _hiddenRifleView->SetActive(false);
    }
    if (core::SoundSwitch::IsOn() && _openSound.Clip())
        AudioSource::PlayDetached(_openSound.Clip(), _openSound.Volume());
    if (_equipedPanel) _equipedPanel->SetActive(false);
    StartRoutine(ShowConfirmationButtons());
    App::MetagameStatus().Disconnected.Subscribe(this, &BuyWeaponThanks::CloseOnSyncError);
}

void BuyWeaponThanks::OnDisable() {
    BuyThanks::OnDisable();
    // Disabled as the app shuts down, when there is no status to leave.
    if (!App::IsValid()) return;
    // Shown again only where this popup hid it, so that a screen without the viewer does not gain it.
    if (const Ref<SceneObject> rifleView = std::exchange(_hiddenRifleView, nullptr)) rifleView->SetActive(true);
    App::MetagameStatus().Disconnected.Unsubscribe(this, &BuyWeaponThanks::CloseOnSyncError);
    // Cleared as it is used: a later opening that closes on a lost connection must not go to the hub.
    if (!std::exchange(_goToHub, false)) return;
    // The menus' shell is found where it is rather than set on the popup: the popup's template serves every screen,
    // and outside the menus there is no hub to open.
    if (const auto shell = menus::MenusUiControl::Find()) shell->ShowScreen(menus::MenusScreen::Hub);
}

Routine BuyWeaponThanks::ShowConfirmationButtons() {
    for (const Ref<SceneObject>& button : _confirmationButtons) button->SetActive(false);
    co_await RealSeconds(_equipButtonDelay);
    if (ShouldShowCloseButton()) ShowConfirmationButton(*_closeButton);
    AdjustEquipButtonSpriteAnchor();
    ShowConfirmationButton(*_equipButton);
}

bool BuyWeaponThanks::ShouldShowCloseButton() const {
    return _weapon.Get() != &App::User().FirstWeapon();
}

void BuyWeaponThanks::ShowConfirmationButton(SceneObject& button) {
    button.SetActive(true);
    for (const Ref<Tweener>& tweener : button.GetComponents<Tweener>()) {
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
}

void BuyWeaponThanks::OnEquipButtonClick() {
    if (App::User().CanSelectWeapon(_weapon)) App::User().SetSelectedWeapon(_weapon);
    _goToHub = true;
    Dismiss();
}

void BuyWeaponThanks::OnCloseButtonClick() {
    _goToHub = false;
    Dismiss();
    PopUpClosed();
}

}  // namespace karvex::store
