#include "game/profilehub/nest/profile_player_info_view.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/camera_picture.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/text/label_layout.h"
#include "game/clans/game_countries.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::profilehub {

using localization::Localization;

namespace {

/// The stage's place, far below the scene and apart from the other weapon stages.
constexpr Vector3 StagePlace{0, -200, 0};

}  // namespace

KARVEX_COMPONENT(ProfilePlayerInfoView);

void ProfilePlayerInfoView::Describe(Fields& fields) {
    fields.Required("_playerLevelLabel", _playerLevelLabel);
    fields.Required("_playerNameLabel", _playerNameLabel);
    fields("_countryFlag", _countryFlag);
    fields.Required("_clanNameLabel", _clanNameLabel);
    fields.Required("_weaponInfoButton", _weaponInfoButton);
    fields.Required("_weaponInfoGroup", _weaponInfoGroup);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    fields.Required("_weaponHolderParent", _weaponHolderParent);
    fields.Required("_weaponCamera", _weaponCamera);
    fields.Required("_weaponPicture", _weaponPicture);
    fields("_xpinfoKey", _xpinfoKey);
    fields("_noSquadKey", _noSquadKey);
    fields.Method("OnShowWeaponInfo", &ProfilePlayerInfoView::OnShowWeaponInfo);
}

void ProfilePlayerInfoView::OnCreate() {
    _weaponInfoButton->Clicked.Subscribe(this, [this] { OpenArsenalInternal(); });
    Transform& stage = *_weaponCamera->GetTransform().Parent();
    stage.SetParent(nullptr, false);
    stage.SetPosition(StagePlace);
    stage.GetSceneObject().SetActive(GetSceneObject().ActiveInHierarchy());
}

void ProfilePlayerInfoView::OnEnable() {
    // The stage has left the panel, so it is shown and hidden with it.
    _weaponCamera->GetTransform().Parent()->GetSceneObject().SetActive(true);
    _weaponCamera->GetSceneObject().SetActive(true);
}

void ProfilePlayerInfoView::OnDisable() {
    if (_weaponCamera) _weaponCamera->GetTransform().Parent()->GetSceneObject().SetActive(false);
}

void ProfilePlayerInfoView::OnUpdate() {
    FitWeaponPicture();
}

void ProfilePlayerInfoView::OnDestroy() {
    if (_weaponCamera) Destroy(_weaponCamera->GetTransform().Parent()->GetSceneObject());
    if (_weaponTexture) Destroy(_weaponTexture);
}

void ProfilePlayerInfoView::FitWeaponPicture() {
    FitCameraPicture(*_weaponPicture, *_weaponCamera, _weaponTexture);
}

void ProfilePlayerInfoView::SetInfo(const std::string& playerName, const std::string& clanName, int playerLevel,
                                    const Ref<clans::FlagData>& countryFlag) {
    // Names are the players' own writing: markup in them is shown as typed, never applied.
    _playerNameLabel->SetText(EscapeMarkup(localization::NameForDisplay(playerName)));
    _clanNameLabel->SetText(clanName.empty() ? Localization::Get(_noSquadKey)
                                             : EscapeMarkup(localization::NameForDisplay(clanName)));
    _playerLevelLabel->SetText(playerLevel < 1 ? std::string() : Localization::Format(_xpinfoKey, playerLevel));
    if (_countryFlag) _countryFlag->SetSprite(countryFlag ? countryFlag->Sprite() : Sprite());
}

void ProfilePlayerInfoView::SetWeapon(const Ref<weapons::WeaponData>& data) {
    _weaponData = data;
    // A routine still waiting for the last weapon would make its model too: only the newest one runs.
    _showing.Stop();
    _showing = StartRoutine(TryShowWeapon());
}

Routine ProfilePlayerInfoView::TryShowWeapon() {
    // The last model goes first, so that two weapons in a row leave one model; the holder holds nothing else.
    for (const Ref<Transform>& model : _weaponHolderParent->Children()) Destroy(model->GetSceneObject());
    _weaponStoreInstance = nullptr;
    co_await NextFrame();
    const Ref<weapons::WeaponData> weapon = _weaponData;
    if (!weapon) {
        _weaponInfoGroup->SetActive(false);
        co_return;
    }
    // Hidden for an earlier call without a weapon, the group comes back for this one.
    _weaponInfoGroup->SetActive(true);
    _weaponDownloadStatus->SetSelectedWeapon(weapon);
    weapon->Request();
    // Ready means its model's template is there too: a content that names none has no model to make.
    while (!weapon->IsReady() || !weapon->TemplateStore()) {
        co_await NextFrame();
        if (!weapon) co_return;
    }
    const Ref<SceneObject> model = Instantiate(weapon->TemplateStore(), *_weaponHolderParent);
    core::KarvexUtils::ResetLocal(model->GetTransform());
    _weaponStoreInstance = model->GetComponent<weapons::WeaponStore>();
    if (_weaponStoreInstance) {
        _weaponStoreInstance->SetShowGroundClip(false);
        _weaponStoreInstance->SetData(weapon);
    }
    co_await NextFrame();
}

}  // namespace karvex::profilehub
