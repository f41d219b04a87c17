#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"

#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/offers/buyable_factory.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/legacy/arena_interactor.h"
#include "game/store/buy_result.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaChallengeMissionInfo);
KARVEX_COMPONENT(ArenaChallengeView);

namespace {

DateTime FreeEntryTime(const ArenaChallengeDataHolder& holder) {
    return holder.Progress.lastEntryTime + TimeSpan::FromSeconds(holder.Config.freeEntryDelayInSeconds);
}

}  // namespace

void ArenaChallengeBuyables::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    _nextFreeEntry = FreeEntryTime(holder);
    _entryCost = holder.Config.entryCost;
    // The first continue of a run is free.
    _continueCost = holder.Progress.usedFreeContinue ? holder.ContinueCost() : 0;
}

bool ArenaChallengeBuyables::ShouldPayForChallenge() const {
    return _nextFreeEntry > core::TrustedClock::UtcNow();
}

Ref<store::IBuyable> ArenaChallengeBuyables::BuyChallenge() const {
    return offers::BuyableFactory::GetRegisteredHardCurrencyBuyable("ChallengeEntry" + std::to_string(_entryCost),
                                                                    "ac_start_challenge", _entryCost);
}

Ref<store::IBuyable> ArenaChallengeBuyables::BuyContinue() const {
    return offers::BuyableFactory::GetRegisteredHardCurrencyBuyable("ChallengeContinue" + std::to_string(_continueCost),
                                                                    "ac_continue_highlight", _continueCost);
}

void ArenaChallengeBuyables::Afford(bool isContinue, int price, std::function<void()> callback) {
    if (App::User().HardCurrency() < price) {
        if (NotEnoughDiamonds) NotEnoughDiamonds(isContinue, price);
        return;
    }
    if (callback) callback();
}

void ArenaChallengeBuyables::Charge(int gemsSpent) {
    if (gemsSpent > 0) ProfileDiamondCharger().ChargeDiamonds(gemsSpent);
}

void ArenaChallengeBuyables::TryStartChallenge(std::function<void()> callback) {
    if (!ShouldPayForChallenge()) {
        if (callback) callback();
        return;
    }
    Afford(false, _entryCost, std::move(callback));
}

void ArenaChallengeBuyables::TryBuyContinue(std::function<void()> callback) {
    if (!ShouldPayForContinue()) {
        if (callback) callback();
        return;
    }
    Afford(true, _continueCost, std::move(callback));
}

void ArenaChallengeMissionInfo::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("giveUpTitleLabel", _giveUpTitleLabel);
    fields.Required("giveUpSubtitleLabel", _giveUpSubtitleLabel);
    fields.Required("giveUpButton", _giveUpButton);
    fields.Required("startRoundButton", _startRoundButton);
    fields.Required("startRoundLabel", _startRoundLabel);
    fields.Required("startChallengeButton", _startChallengeButton);
    fields("startMissionButton", _startMissionButton);
    fields.Required("entryCostLabel", _entryCostLabel);
    fields.Required("freePlayLabel", _freePlayLabel);
    fields.Required("sixthSection", _sixthSection);
    fields.Required("arenaChallengeStartRoundContainer", _arenaChallengeStartRoundContainer);
    fields.Required("startChallengeDiamondsIcon", _startChallengeDiamondsIcon);
    fields.Required("startChallengeDiamondsLabel", _startChallengeDiamondsLabel);
    fields.Required("startChallengeTitleLabel", _startChallengeTitleLabel);
    fields.Required("startChallengeTitleWithoutDiamondsLabel", _startChallengeTitleWithoutDiamondsLabel);
    fields("topSection", _topSection);
    fields("AccumulatedPrizesView", _accumulatedPrizesView);
    fields.Method("GiveUp", &ArenaChallengeMissionInfo::GiveUp);
    fields.Method("StartRound", &ArenaChallengeMissionInfo::StartRound);
    fields.Method("StartChallenge", &ArenaChallengeMissionInfo::StartChallenge);
}

bool ArenaChallengeMissionInfo::ButtonStartEnabled() const {
    return _startChallengeButton->Interactable();
}

void ArenaChallengeMissionInfo::SetButtonStartEnabled(bool enabled) {
    _startChallengeButton->SetInteractable(enabled);
}

void ArenaChallengeMissionInfo::OnEnable() {
    const std::vector<std::string> parts = Split(Localization::Get("ac_give_up_and_collect"), '|');
    _giveUpTitleLabel->SetText(ToUpper(parts.empty() ? std::string() : parts[0]));
    _giveUpSubtitleLabel->SetText(ToUpper(parts.size() > 1 ? parts[1] : std::string()));
}

void ArenaChallengeMissionInfo::UpdateMetadata(const ArenaChallengeDataHolder& holder, bool isOnArenaChallengeTab) {
    _isCurrentlyInChallenge = holder.Progress.currentlyInChallenge;
    _startChallengeButton->GetSceneObject().SetActive(!_isCurrentlyInChallenge);
    _startRoundButton->SetActive(_isCurrentlyInChallenge);
    SetCurrentRound(holder.Progress.CurrentRoundNumber());
    const std::string cost =
        Format("{0:N0}", store::UiHardCurrencyMultiplier::GetDisplayValue(holder.Config.entryCost));
    _entryCostLabel->SetText(cost);
    _startChallengeDiamondsLabel->SetText(cost);
    _finalTimeToFreePlay = FreeEntryTime(holder);
    _shouldShowTimer = isOnArenaChallengeTab && !_isCurrentlyInChallenge;
    UpdateTimer();
    if (_accumulatedPrizesView) {
        _accumulatedPrizesView->UpdateViewInfo({static_cast<int>(holder.Progress.accumulatedWeaponIds.size()),
                                                holder.Progress.accumulatedCurrency.gold,
                                                holder.Progress.accumulatedCurrency.tokens});
    }
}

void ArenaChallengeMissionInfo::SetCurrentRound(int roundNumber) {
    _giveUpButton->SetActive(roundNumber > 1);
    _startRoundLabel->SetText(ToUpper(Localization::Format("ac_start_round", roundNumber)));
}

void ArenaChallengeMissionInfo::SetIsOnArenaChallengeTab(bool onTab) {
    if (_startMissionButton) _startMissionButton->SetActive(!onTab && !_isCurrentlyInChallenge);
    _arenaChallengeStartRoundContainer->SetActive(onTab || _isCurrentlyInChallenge);
    if (_accumulatedPrizesView) _accumulatedPrizesView->GetSceneObject().SetActive(onTab || _isCurrentlyInChallenge);
    if (_topSection) _topSection->SetActive(!onTab && !_isCurrentlyInChallenge);
    _shouldShowTimer = onTab && !_isCurrentlyInChallenge;
    UpdateTimer();
}

void ArenaChallengeMissionInfo::SetCurrentlyInChallenge(bool inChallenge) {
    _isCurrentlyInChallenge = inChallenge;
}

void ArenaChallengeMissionInfo::SetLastEntryTime(DateTime lastEntryTime, int freeEntryDelayInSeconds, bool onTab) {
    _finalTimeToFreePlay = lastEntryTime + TimeSpan::FromSeconds(freeEntryDelayInSeconds);
    ResetFreePlayTimer(onTab);
}

void ArenaChallengeMissionInfo::ResetFreePlayTimer(bool onTab) {
    _shouldShowTimer = onTab && !_isCurrentlyInChallenge;
    UpdateTimer();
}

void ArenaChallengeMissionInfo::UpdateTimer() {
    const DateTime now = core::TrustedClock::UtcNow();
    _shouldShowTimer = _shouldShowTimer && now < _finalTimeToFreePlay;
    _sixthSection->SetActive(_shouldShowTimer);
    // With the timer the entry is paid; without it the free start shows.
    _startChallengeDiamondsIcon->SetActive(_shouldShowTimer);
    _startChallengeDiamondsLabel->GetSceneObject().SetActive(_shouldShowTimer);
    _startChallengeTitleLabel->SetActive(_shouldShowTimer);
    _startChallengeTitleWithoutDiamondsLabel->SetActive(!_shouldShowTimer);
    if (_shouldShowTimer)
        _freePlayLabel->SetText(
            Localization::Format("ac_timer", ui::WidgetUtils::FormatTimeSpan(_finalTimeToFreePlay - now)));
}

ArenaChallengeView::ArenaChallengeView() = default;
ArenaChallengeView::~ArenaChallengeView() = default;

void ArenaChallengeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("arenaInteractor", _arenaInteractor);
    fields.Required("blockTouch", _blockTouch);
    fields.Required("missionInfo", _missionInfo);
    fields("buyItemHc", _buyItemHc);
}

int ArenaChallengeView::LastAnimatedRoundIndex() {
    return profile::CustomPrefs::GetInt(LastAnimatedRoundIndexKey, 0);
}

void ArenaChallengeView::SetLastAnimatedRoundIndex(int index) {
    profile::CustomPrefs::SetInt(LastAnimatedRoundIndexKey, index);
}

ArenaChallengeBuyables& ArenaChallengeView::Buyables() {
    if (!_buyables) _buyables = std::make_unique<ArenaChallengeBuyables>(_buyItemHc.Get());
    return *_buyables;
}

void ArenaChallengeView::OnCreate() {
    if (!_arenaInteractor) _arenaInteractor = GetComponentInParent<MultiplayerArenaInteractor>(true);
    _blockTouch->SetActive(false);
    _missionInfo->OnPressStartChallenge.Subscribe(this, &ArenaChallengeView::OnStartChallenge);
    _missionInfo->OnPressStartRound.Subscribe(this, &ArenaChallengeView::OnStartRound);
    _missionInfo->OnPressGiveUp.Subscribe(this, &ArenaChallengeView::OnGiveUp);
}

void ArenaChallengeView::OnDestroy() {
    _missionInfo->OnPressStartChallenge.UnsubscribeAll(this);
    _missionInfo->OnPressStartRound.UnsubscribeAll(this);
    _missionInfo->OnPressGiveUp.UnsubscribeAll(this);
}

void ArenaChallengeView::OnEnable() {
    _missionInfo->SetIsOnArenaChallengeTab(true);
    if (auto pending = std::exchange(_onEnablePendingCallbacks, {})) pending();
}

void ArenaChallengeView::OnDisable() {
    _missionInfo->SetIsOnArenaChallengeTab(false);
}

void ArenaChallengeView::Queue(std::function<void()> action) {
    auto before = std::move(_onEnablePendingCallbacks);
    _onEnablePendingCallbacks = [before = std::move(before), action = std::move(action)] {
        if (before) before();
        action();
    };
}

void ArenaChallengeView::UpdateMetadata(const ArenaChallengeDataPointer& holder) {
    if (!holder) return;
    _holder = holder;
    _missionInfo->UpdateMetadata(*holder, GetSceneObject().ActiveInHierarchy());
    Buyables().UpdateMetadata(*holder);
    _onEnablePendingCallbacks = {};
}

void ArenaChallengeView::SetCurrentRound(int roundNumber) {
    _missionInfo->SetCurrentRound(roundNumber);
}

void ArenaChallengeView::SetMissionStartButtonStatus(bool enabled) {
    _missionInfo->SetButtonStartEnabled(enabled);
}

void ArenaChallengeView::ShowTryAgainError() {
    if (const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true))
        presenter->PopupFactory().Get<menus::DialogPopup>()->SetInfo("TournamentConnectionError", false).Show();
}

void ArenaChallengeView::OnStartChallenge() {
    Buyables().TryStartChallenge(Guard(this, [this] {
        App::ArenaChallengeClient().StartChallenge(Guard(this, [this](bool success) {
            if (!success) return;
            const int spent = App::ArenaChallengeClient().LastGemsSpent();
            ArenaChallengeBuyables::Charge(spent);
            ArenaChallengeAnalytics::ArenaChallengeStarted(spent);
            SetLastAnimatedRoundIndex(0);
            if (_arenaInteractor) _arenaInteractor->StartMission();
        }));
    }));
}

void ArenaChallengeView::OnStartRound() {
    // The round's match starts from the window's start button; the press only opens the next match here.
    if (_arenaInteractor) _arenaInteractor->StartMission();
}

void ArenaChallengeView::OnGiveUp() {}

}  // namespace karvex::pvp
