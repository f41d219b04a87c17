#include "game/profilehub/nest/profile_player_info_view.h"

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/text/label_layout.h"
#include "game/clans/game_countries.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"
#include "game/weapons/views/weapon_view.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(ProfilePlayerInfoView);

void ProfilePlayerInfoView::Describe(Fields& fields) {
    fields.Required("_playerLevelLabel", _playerLevelLabel);
    fields.Required("_playerNameLabel", _playerNameLabel);
    fields("_countryFlag", _countryFlag);
    fields.Required("_clanNameLabel", _clanNameLabel);
    fields.Required("_weaponInfoButton", _weaponInfoButton);
    fields.Required("_weaponInfoGroup", _weaponInfoGroup);
    fields.Required("_weaponDownloadStatus", _weaponDownloadStatus);
    fields.Required("_weaponView", _weaponView);
    fields("_xpinfoKey", _xpinfoKey);
    fields("_noSquadKey", _noSquadKey);
    fields.Method("OnShowWeaponInfo", &ProfilePlayerInfoView::OnShowWeaponInfo);
}

void ProfilePlayerInfoView::OnCreate() {
    _weaponInfoButton->Clicked.Subscribe(this, [this] { OpenArsenalInternal(); });
}

void ProfilePlayerInfoView::OnEnable() {
    // The preview's camera draws while the panel shows.
    _weaponView->GetSceneObject().SetActive(true);
}

void ProfilePlayerInfoView::SetInfo(const std::string& playerName, const std::string& clanName, int playerLevel,
                                    const clans::FlagData& countryFlag) {
    // Names are the players' own writing: markup in them is shown as typed, never applied.
    _playerNameLabel->SetText(EscapeMarkup(localization::NameForDisplay(playerName)));
    _clanNameLabel->SetText(clanName.empty() ? Localization::Get(_noSquadKey)
                                             : EscapeMarkup(localization::NameForDisplay(clanName)));
    _playerLevelLabel->SetText(playerLevel < 1 ? std::string() : Localization::Format(_xpinfoKey, playerLevel));
    if (_countryFlag) _countryFlag->SetSprite(countryFlag.Sprite);
}

void ProfilePlayerInfoView::SetWeapon(const Ref<weapons::WeaponData>& data) {
    _weaponData = data;
    // A routine still waiting for the last weapon would make its model too: only the newest one runs.
    _showing.Stop();
    _showing = StartRoutine(TryShowWeapon());
}

Routine ProfilePlayerInfoView::TryShowWeapon() {
    // The last model goes first, so that two weapons in a row leave one model.
    _weaponStoreInstance = nullptr;
    _weaponView->SetWeapon(nullptr);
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
    _weaponView->SetWeapon(weapon);
    _weaponStoreInstance = _weaponView->Model();
    if (_weaponStoreInstance) {
        _weaponStoreInstance->SetShowGroundClip(false);
        _weaponStoreInstance->SetData(weapon);
    }
    co_await NextFrame();
}

}  // namespace karvex::profilehub
