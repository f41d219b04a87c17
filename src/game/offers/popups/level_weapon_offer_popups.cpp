#include "game/offers/popups/level_weapon_offer_popups.h"
#include "framework/localization/numbers.h"
#include "game/store/popups/offer_leaving.h"

#include <utility>

#include "base/culture.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/back_key.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/menus/menus_screen.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/pvp_one_time_offer.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/weapon_showcase.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/weapon_download_status.h"

namespace karvex::offers {
namespace {

using analytics::Analytics;
using localization::Localization;

// Our sounds have no place in the world, so the popup's own position adds nothing; a detached source goes on after the
// popup hides, as it does at once when the offer ends. The closing sound follows the player's sound switch as the
// opening one does: with the game's sound off, a sound heard all the same would ignore the player's choice.
void PlaySound(const core::AudioClipInfo& sound) {
    if (App::AudioEnabled() && sound.Clip()) AudioSource::PlayDetached(sound.Clip(), sound.Volume());
}

/// The last tournament level whose requirements the weapon's own damage meets, with its difficulty.
const challenges::TournamentDifficultyData* ReachedDifficulty(const weapons::WeaponData& weapon) {
    const challenges::TournamentDifficultyData* reached = nullptr;
    for (const Ref<challenges::TournamentRepetitionLevelData>& level : App::TournamentManager().Levels()) {
        if (weapon.BaseParams().Damage() < level->WeaponRequirements().Damage()) continue;
        reached = level->GetDifficulty(level->CurrentMissionInfo());
    }
    return reached;
}

}  // namespace

KARVEX_COMPONENT(ZivazAruOfferPopup);
KARVEX_COMPONENT(PvpWeaponOffer);

void LevelWeaponOfferPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_discount", _discount);
    fields.Required("_content", _content);
    fields("_extraInfo", _extraInfo);
    fields("_title", _title);
    fields("_minViewTime", _minViewTime);
    fields("_openSound", _openSound);
    fields("_okSound", _okSound);
    fields("_buyPanel", _buyPanel);
    fields.Required("_weaponSlot", _weaponSlot);
    fields("_weaponDownloadStatus", _weaponDownloadStatus);
    fields.Method("OnClose", &LevelWeaponOfferPopup::OnClose);
    fields.Method("OnGoToArsenal", &LevelWeaponOfferPopup::OnGoToArsenal);
}

void LevelWeaponOfferPopup::OnLateEnable() {
    PopupView::OnLateEnable();
    _isAsking = false;
    // Once: a popup that finds none at its first opening keeps none.
    if (!std::exchange(_tweenersCollected, true)) {
        _tweeners = GetComponentsInChildren<Tweener>(CollectsInactiveTweeners());
    }
    for (const Ref<Tweener>& tweener : _tweeners) {
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
    PlaySound(_openSound);
    if (_minViewTime > 0) StartRoutine(ViewTimer());
    if (_buyPanel) _buyPanel->SetItem(_weapon);
    _discount->SetText(Localization::Format("DiscountPercentFormat", _weapon->Discount()));
    // The tier word comes from the player's language, as on the single-player offer: a fixed English word would
    // leave the line half in English for every other language.
    _content->SetText(Localization::Format("WeaponTier", _weapon->Tier()) + " " + _weapon->Title() + " " +
                      _weapon->WeaponCategoryText());
    FillExtraInfo();
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &LevelWeaponOfferPopup::HandleItemAmountChanged);
    ShowWeapon();
}

void LevelWeaponOfferPopup::FillExtraInfo() {
    if (_extraInfo) _extraInfo->SetText(ExtraInfo());
}

void LevelWeaponOfferPopup::ShowWeapon() {
    // The showcase places the model once the weapon's content is there, and draws it into the popup's own panel, so
    // a question opened above the popup covers it with no camera to switch off.
    _weaponSlot->Show(*_weapon);
    if (_weaponDownloadStatus) _weaponDownloadStatus->SetSelectedWeapon(_weapon);
}

void LevelWeaponOfferPopup::OnDisable() {
    PopupView::OnDisable();
    if (App::IsValid()) App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
}

Routine LevelWeaponOfferPopup::ViewTimer() {
    SetCanDismiss(false);
    co_await core::KarvexUtils::WaitForSecondsNoTimeScale(_minViewTime);
    SetCanDismiss(true);
}

std::string ZivazAruOfferPopup::ExtraInfo() const {
    return Localization::Format("ZivazAruOneTimeOffer", GetWeaponTierString(), GetMaxSkullForWeapon());
}

void ZivazAruOfferPopup::ClearOffer() {
    App::Offers().ZivazAruOneTimeOffer().ClearOffer();
}

std::string PvpWeaponOffer::GetMultiplierForWeapon() const {
    const float multiplier = pvp::MultiplayerManager::GetMultiplierForWeapon(_weapon->MaxTier());
    // Written as the player's language writes its figures, as every other number on the game's screens: the device's
    // own culture would put "1.0" in a French sentence on a device set to another region.
    return Format(App::GetCurrentCulture(), "{0:N1}", multiplier);
}

std::string PvpWeaponOffer::ExtraInfo() const {
    return Localization::Format("PvpOneTimeOffer", GetMultiplierForWeapon());
}

void PvpWeaponOffer::ClearOffer() {
    App::Offers().PvpOneTimeOffer().ClearOffer();
}

std::string ZivazAruOfferPopup::GetWeaponTierString() const {
    const challenges::TournamentDifficultyData* reached = _weapon ? ReachedDifficulty(*_weapon) : nullptr;
    return reached ? Localization::Get(reached->DifficultyNameKey()) : std::string();
}

std::string ZivazAruOfferPopup::GetMaxSkullForWeapon() const {
    const challenges::TournamentDifficultyData* reached = _weapon ? ReachedDifficulty(*_weapon) : nullptr;
    // Grouped by the language's rule, as every score the game shows.
    return reached ? localization::Number(reached->TargetScore()) : std::string();
}

void LevelWeaponOfferPopup::OnUpdate() {
    // The back key belongs to the popup on top: under the question about leaving the offer it asks nothing again.
    if (!Input::KeyUp(Key::Escape) || !CanDismiss() || !IsShowingOnTop()) return;
    // The release is answered here: the popup's own back-key watch, which runs after this, would otherwise dismiss
    // the offer outright, without the question, and the question would be left standing over nothing.
    ui::BackKey::MarkAnswered();
    OnClose();
}

void LevelWeaponOfferPopup::OnClose() {
    // A second press while the question is up would open it once more over itself.
    if (CanDismiss() && !_isAsking) StartRoutine(ProcessClose());
}

Routine LevelWeaponOfferPopup::ProcessClose() {
    return store::AskBeforeLeavingWeaponOffer(
        *GetComponentInParent<ui::PopupFactory>(), _weapon, Guard(this, [this](bool asking) { _isAsking = asking; }),
        Guard(this, [this] { EndOffer(); }), Guard(this, [this] { Dismiss(true); }));
}

void LevelWeaponOfferPopup::HandleItemAmountChanged(core::ItemData& /*item*/, int /*oldAmount*/, int /*newAmount*/) {
    if (!_weapon->Owned()) return;
    Dismiss(true);
    Analytics::AcceptOffer(false);
    EndOffer();
}

// The popup is hidden before the outcome is counted; what follows the count is the same for both outcomes.
void LevelWeaponOfferPopup::EndOffer() {
    PlaySound(_okSound);
    if (App::IsValid()) ClearOffer();
}

void LevelWeaponOfferPopup::OnGoToArsenal() {
    OnMoreInfoPressed();
    App::GotoMenus(menus::MenusScreen::Arsenal);
}

}  // namespace karvex::offers
