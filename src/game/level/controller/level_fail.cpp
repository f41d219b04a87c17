// The level controller: a failed mission, its tip and its dialogs.

#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/offers/ingame/weapon_in_game_offer.h"
#include "game/offers/offers.h"
#include "game/profile/profile.h"
#include "game/shooting/player/character_shooter.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

using localization::Localization;

/// The further the player has come in the first region, the less often an upgrade is suggested.
int FailsPerUpgradeSuggestion() {
    // The first region alone sets the pace, even when the failed level belongs to another one. The
    // result is the divisor in ShowUpgradeDialog, so it must never be 0.
    campaign::RegionData& firstRegion = App::User().Regions()[0];
    // A list with no level open yet (a first region without spec-ops levels) counts as 0.
    const auto topOf = [](campaign::LevelList& list) { return list.Top() ? list.Top()->Number() : 0; };
    // A top normal level of 4 gives 1, a suggestion at every count of fails.
    if (topOf(firstRegion.NormalLevels()) < 5) return 1;
    // With the normal levels at 5 or beyond, a top special level of 2 gives 2 and one of 3 gives
    // 3.
    return topOf(firstRegion.SpecialLevels()) > 2 ? 3 : 2;
}

}  // namespace

// The state and result are set before the event goes out, so its listeners already find the
// mission ended and failed. ResetCurrentHUD passes isCheat as true to bring the failed screen back
// without recording another fail on the level.
void LevelController::Fail(const std::string& failMessage, bool isCheat) {
    SetFail(failMessage, isCheat);
    TriggerFailEvent(failMessage);
    // A tournament goes to its end screen at once, with none of the dialogs below. A scene without
    // a level takes the other branch, where the routine still reports the ending.
    if (Data() && Data()->IsTournament()) {
        ShowTournamentEndScreen(false);
    } else {
        StartRoutine(ShowFailScreen());
    }
}

void LevelController::SetFail(const std::string& failMessage, bool isCheat) {
    // The feedback follows the last shot's hits, and a kill cam asked for by an event may have none.
    if (_state == LevelState::KillCam && _player && !_player->LastHits().empty()) _player->ShowFeedbacks();
    // This must follow the kill cam check above, which reads the state it overwrites.
    SetState(LevelState::Ended);
    // SkipLevel looks at this result after its delay and gives up the win once a fail stands.
    _result = MissionResultState::Fail;
    // A fail run directly, by a time-out or a subclass, is recorded here; the ending step must not run it again and
    // count it twice.
    _endingCounter = 2;

    const Ref<campaign::LevelData> level = Data();
    if (!level) return;
    if (!isCheat) level->Fail();
    if (!level->IsTournament())
        analytics::Analytics::LoseLevel(*level, failMessage.empty() ? "TargetLost" : failMessage);
}

Routine LevelController::ShowFailScreen() {
    // The wait runs on unscaled time, so a slowed or stopped game does not hold the ending back.
    co_await core::KarvexUtils::WaitForSecondsNoTimeScale(_failDelayTime);
    TriggerLevelEnded();
    if (!Data() || Data()->IsDaily()) co_return;
    // At most one dialog opens for a fail: the weapon offer goes first, then the subscription,
    // then the upgrade. A mission that imposes its weapon skips the weapon offer.
    if (!Data()->HasWeaponOverride() && ShowWeaponDialog()) co_return;
    const bool shown = ShowSubscriptionOffer();
    if (HasRecommendedUpgrade() && !shown) ShowUpgradeDialog();
}

std::string LevelController::GetLostTip() {
    // The second tip needs a count of at least 2 and a text of its own for this mission; otherwise
    // the first one is used again.
    const bool failedAgain = Data() && Data()->NumberOfRecentFails() > 1;
    return MissionText(failedAgain && ExistsMissionText("LostTip2") ? "LostTip2" : "LostTip");
}

std::string LevelController::GetFailTipMessage() {
    const bool isWindy = _wind != 0;
    // The general tip also serves when neither ballistics nor wind plays a part in the level.
    if (App::DisableBallistics() || !_showWindDistanceTip || (!_useBallistics && !isWindy)) return GetLostTip();
    // Without wind, only a level with ballistics gets past the check above, so distance is all
    // there is to explain.
    if (!isWindy) return Localization::Get("DistanceTip");
    return Localization::Get(_useBallistics ? "DistanceWindTip" : "WindTip");
}

bool LevelController::HasRecommendedUpgrade() const {
    const Ref<campaign::LevelData> level = Data();
    if (!level || level->IsRepetition() || level->IsTimeEvent() || level->IsTournament()) return false;
    // The level judges the weapon with its upgrades already applied.
    return !level->HasWeaponOverride() && level->HasRecommendedWeaponParams(PlayerWeapon()->UpgradedParams());
}

bool LevelController::ShowWeaponDialog() {
    offers::WeaponInGameOffer& inGame = App::Offers().WeaponInGameOffer();
    inGame.CurrentWeaponOffer();  // a ready offer becomes the current one here, where it is shown
    _weaponOffer = inGame.CurrentOffer();
    // Returning false lets ShowFailScreen go on to the subscription and upgrade dialogs.
    if (!_weaponOffer) return false;
    const Ref<menus::ButtonDialogPopup> dialog = _screenManager->GetPopup<menus::ButtonDialogPopup>();
    dialog->SetInfo("DialogWeapon", true, {_weaponOffer->Title(), _weaponOffer->WeaponCategoryText()});
    // The upgrade dialog uses the same popup type, so whichever answer comes must remove both
    // handlers, or they could still answer a later dialog.
    dialog->Confirm.Subscribe(this, &LevelController::OnGoBuyWeapon);
    dialog->Cancel.Subscribe(this, &LevelController::OnInGameWeaponOfferPopupCancel);
    dialog->Show();
    return true;
}

// Gives null once the screen manager is gone, so the handlers check it before unsubscribing.
Ref<menus::ButtonDialogPopup> LevelController::ButtonDialog() const {
    return _screenManager ? _screenManager->GetPopup<menus::ButtonDialogPopup>() : nullptr;
}

// Confirming leaves the current offer in place, whereas cancelling clears it.
void LevelController::OnGoBuyWeapon() {
    if (const Ref<menus::ButtonDialogPopup> dialog = ButtonDialog()) {
        dialog->Confirm.Unsubscribe(this, &LevelController::OnGoBuyWeapon);
        dialog->Cancel.Unsubscribe(this, &LevelController::OnInGameWeaponOfferPopupCancel);
    }
    App::GotoMenus(menus::MenusScreen::Arsenal);
}

void LevelController::OnInGameWeaponOfferPopupCancel() {
    if (const Ref<menus::ButtonDialogPopup> dialog = ButtonDialog()) {
        dialog->Confirm.Unsubscribe(this, &LevelController::OnGoBuyWeapon);
        dialog->Cancel.Unsubscribe(this, &LevelController::OnInGameWeaponOfferPopupCancel);
    }
    App::Offers().WeaponInGameOffer().ClearOffer();
}

bool LevelController::ShowSubscriptionOffer() {
    auto* premium = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>();
    if (!premium || !premium->CanShowSubscriptionBannerAfterDefeat()) return false;
    const Ref<subscriptions::SubscriptionPopup> popup = _screenManager->GetPopup<subscriptions::SubscriptionPopup>();
    // Leaving here keeps the flag below unset and leaves the upgrade dialog its turn.
    if (!popup) return false;
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::SinglePlayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(analytics::SubscriptionSource::FirstDefeatAfterRating);
    popup->ShowFromMissionFailed();
    premium->DisplayedBannerAfterDefeat = true;
    return true;
}

bool LevelController::ShowUpgradeDialog() {
    // Needs a level, which HasRecommendedUpgrade has checked before the call. With a divisor of 3,
    // counts of 3 and 6 open the dialog, while 4 and 5 do not.
    if (Data()->NumberOfRecentFails() % FailsPerUpgradeSuggestion() != 0) return false;
    const Ref<menus::ButtonDialogPopup> dialog = _screenManager->GetPopup<menus::ButtonDialogPopup>();
    dialog->SetInfo("DialogUpgrade", true);
    dialog->Confirm.Subscribe(this, &LevelController::OnGoUpgrades);
    dialog->Cancel.Subscribe(this, &LevelController::OnDialogClose);
    dialog->Show();
    return true;
}

void LevelController::OnGoUpgrades() {
    // Also the failed screen's own button, with no dialog up.
    if (const Ref<menus::ButtonDialogPopup> dialog = ButtonDialog()) {
        dialog->Confirm.Unsubscribe(this, &LevelController::OnGoUpgrades);
        dialog->Cancel.Unsubscribe(this, &LevelController::OnDialogClose);
    }
    App::GotoMenus(menus::MenusScreen::Upgrades);
}

// Declining the upgrade only removes the handlers; the player stays on the failed screen with its
// own buttons.
void LevelController::OnDialogClose() {
    const Ref<menus::ButtonDialogPopup> dialog = ButtonDialog();
    if (!dialog) return;
    dialog->Confirm.Unsubscribe(this, &LevelController::OnGoUpgrades);
    dialog->Confirm.Unsubscribe(this, &LevelController::OnGoBuyWeapon);
    dialog->Cancel.Unsubscribe(this, &LevelController::OnDialogClose);
}

}  // namespace karvex::level
