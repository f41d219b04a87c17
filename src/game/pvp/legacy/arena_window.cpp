#include "game/pvp/legacy/arena_window.h"

#include <string>

#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/numbers.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/player_customization_item.h"
#include "game/gear/temporary_boost_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerArenaWindow);

void MultiplayerArenaWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_btnTabs", _btnTabs);
    fields.Required("_tabRanking", _tabRanking);
    fields.Required("_tabClanRanking", _tabClanRanking);
    fields.Required("_tabLeagues", _tabLeagues);
    fields.Required("_tabChallenge", _tabChallenge);
    fields.Required("_startMissionButton", _startMissionButton);
    fields.Required("_labelPvpEnergyCost", _labelPvpEnergyCost);
    fields.Required("_spriteLineSelector", _spriteLineSelector);
    fields.Required("_uiDistribute", _uiDistribute);
    fields.Required("_gearRatingLabel", _gearRatingLabel);
    fields.Required("_weaponPowerLabel", _weaponPowerLabel);
    fields.Required("_hasWeaponGroup", _hasWeaponGroup);
    fields.Required("_noWeaponGroup", _noWeaponGroup);
    fields.Required("_weaponImg", _weaponImg);
    fields.Required("joinClanButton", _joinClanButton);
    fields("_modParent", _modParent);
    fields.Required("_boostParent", _boostParent);
}

void MultiplayerArenaWindow::OnStart() {
    WindowView::OnStart();
    if (!_subscribed && App::IsValid()) {
        App::User().SelectedWeaponChanged.Subscribe(this, &MultiplayerArenaWindow::OnSelectedWeaponChanged);
        _subscribed = true;
    }
    _joinClanButton->Clicked.UnsubscribeAll(this);
    _joinClanButton->Clicked.Subscribe(this, &MultiplayerArenaWindow::OnJoinClan);
}

void MultiplayerArenaWindow::OnDestroy() {
    if (_subscribed && App::IsValid()) App::User().SelectedWeaponChanged.UnsubscribeAll(this);
    // Destroyed with its scene, the window may outlast its button.
    if (_joinClanButton) _joinClanButton->Clicked.UnsubscribeAll(this);
    WindowView::OnDestroy();
}

void MultiplayerArenaWindow::OnEnable() {
    WindowView::OnEnable();
    _uiDistribute->RepositionNow();
}

void MultiplayerArenaWindow::OnLateEnable() {
    UpdateUi();
}

void MultiplayerArenaWindow::UpdateUi() {
    // A window opened with no game around it (a preview) has no profile to show the weapon of.
    if (!App::IsValid()) return;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const bool isDezive = weapon && weapon->WeaponCategory() == weapons::Category::DeziveRifle;
    _hasWeaponGroup->SetActive(isDezive);
    _boostParent->SetActive(isDezive);
    _noWeaponGroup->SetActive(!isDezive);
    if (weapon) {
        // The two figures as they stand (a fraction kept), the second at the weapon's full upgrade.
        _weaponPowerLabel->SetText(
            Format("{0}/[ff8000]{1}[-]", weapon->UpgradedParams().Damage(), weapon->AbsoluteMaxedParams().Damage()));
    } else {
        // A profile with no rifle selected (a fresh save before the first one is given) has no power to show.
        _weaponPowerLabel->SetText("");
    }
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    _gearRatingLabel->SetText(localization::Number(App::GearManager().BoostedGearRating()));
    _weaponImg->Setup(weapon);
}

void MultiplayerArenaWindow::SetSelectedTab(ui::UITab& tab) {
    for (const Ref<ui::UITab>& each : _btnTabs) each->SetInteractable(each.Get() != &tab);
    // Laid out first, so that a tab shown or hidden just before is measured where it now stands.
    _uiDistribute->RepositionNow();
    // The line under the tabs follows the selected one across, keeping its own height.
    const Ref<RectTransform> line = _spriteLineSelector->GetComponent<RectTransform>();
    const Ref<RectTransform> target = tab.GetComponent<RectTransform>();
    Vector3 position = _spriteLineSelector->GetTransform().Position();
    position.x = tab.GetTransform().Position().x;
    _spriteLineSelector->GetTransform().SetPosition(position);
    line->SetWidth(target->Width());
}

void MultiplayerArenaWindow::SelectLeagueTab() {
    SetSelectedTab(*_tabLeagues);
}

void MultiplayerArenaWindow::SelectGlobalRankingTab() {
    SetSelectedTab(*_tabRanking);
}

void MultiplayerArenaWindow::SelectClansRankingTab() {
    SetSelectedTab(*_tabClanRanking);
}

void MultiplayerArenaWindow::SelectChallengeTab() {
    SetSelectedTab(*_tabChallenge);
}

void MultiplayerArenaWindow::DisableTabs() {
    for (const Ref<ui::UITab>& tab : _btnTabs) tab->SetInteractable(false);
}

void MultiplayerArenaWindow::SetEnergyCost(int cost) {
    _labelPvpEnergyCost->SetValue(cost, 0.5f);
}

void MultiplayerArenaWindow::SetIsStartMissionButtonEnabled(bool enabled) {
    _startMissionButton->SetInteractable(enabled);
}

void MultiplayerArenaWindow::SetClanTabEnabled(bool isEnabled) {
    _tabClanRanking->GetSceneObject().SetActive(isEnabled);
    _uiDistribute->RepositionNow();
}

void MultiplayerArenaWindow::SetCurrentTemporaryBoosts(const std::vector<Ref<gear::TemporaryBoostData>>& boosts) {
    const std::vector<Ref<gear::UIPlayerCustomizationItem>> slots =
        _boostParent->GetComponentsInChildren<gear::UIPlayerCustomizationItem>(true);
    // By the trusted clock, which the arena's other boost views judge by too, so that a device clock set back shows no
    // run-out boost as running; before that clock is known a boost counts as running.
    const core::IAppDateTimeKarvex& clock = core::TrustedClock::Get();
    for (std::size_t i = 0; i < boosts.size() && i < slots.size(); ++i) {
        const Ref<gear::TemporaryBoostData>& boost = boosts[i];
        if (boost && (!clock.Validated() || boost->ExpiresAt() >= clock.UtcNow())) {
            slots[i]->SetNotEmpty(boost->GetTexture(), boost->Color());
        } else {
            slots[i]->SetEmpty();
        }
    }
}

void MultiplayerArenaWindow::SetTemporaryBoosItemsEnabled(bool enable) {
    for (const Ref<Button>& button : _boostParent->GetComponentsInChildren<Button>(true))
        button->SetInteractable(enable);
}

void MultiplayerArenaWindow::SetTemporaryBoostItemsAction(std::function<void()> action) {
    for (const Ref<gear::UIPlayerCustomizationItem>& slot :
         _boostParent->GetComponentsInChildren<gear::UIPlayerCustomizationItem>(true))
        slot->SetDelegates(action, action);
}

void MultiplayerArenaWindow::SetTemporaryBoostParentActive(bool active) {
    _boostParent->SetActive(active);
}

void MultiplayerArenaWindow::SetButtonCallbacks(std::function<void()> onJoinClanButtonClicked) {
    _joinClanButtonClicked = std::move(onJoinClanButtonClicked);
}

void MultiplayerArenaWindow::OnJoinClan() {
    if (_joinClanButtonClicked) _joinClanButtonClicked();
}

}  // namespace karvex::pvp
