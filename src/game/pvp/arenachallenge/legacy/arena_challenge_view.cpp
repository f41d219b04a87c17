#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"

#include <memory>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/buyable_factory.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/legacy/reward_animations.h"
#include "game/pvp/arenachallenge/legacy/round_board.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/legacy/arena_interactor.h"
#include "game/store/buy_result.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/buy_item.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/shortfall/not_enough_currency_popup.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaChallengeMissionInfo);
KARVEX_COMPONENT(ArenaChallengeView);
KARVEX_COMPONENT(ArenaChallengePrizesView);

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

// The store's flow is followed up to its payment: the shortfall offer, then its confirmation of the item named by the
// price. The diamonds themselves are taken only once the server has accepted the start or the continue (Charge), not
// before the request as a store purchase would take them: a refused or lost request would otherwise keep the player's
// diamonds for a run or a continue that never came.
void ArenaChallengeBuyables::Afford(bool isContinue, int price, std::function<void()> callback) {
    if (App::User().HardCurrency() < price) {
        if (NotEnoughDiamonds) NotEnoughDiamonds(isContinue, price);
        return;
    }
    if (Confirm && store::BuyItem::GetConfig().ShouldConfirm(store::BuyItem::Options::Hard)) {
        Confirm(isContinue ? BuyContinue() : BuyChallenge(), std::move(callback));
        return;
    }
    if (callback) callback();
}

void ArenaChallengeBuyables::Charge(int gemsSpent) {
    if (gemsSpent > 0) ProfileDiamondCharger(App::User()).ChargeDiamonds(gemsSpent);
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
    fields.Required("containerFirstRoundButtonStart", _containerFirstRoundButtonStart);
    fields.Required("containerAllRoundsButtonStart", _containerAllRoundsButtonStart);
    fields.Required("entryCostLabel", _entryCostLabel);
    fields.Required("freePlayLabel", _freePlayLabel);
    fields.Required("fifthSection", _fifthSection);
    fields.Required("sixthSection", _sixthSection);
    fields.Required("arenaChallengeStartRoundContainer", _arenaChallengeStartRoundContainer);
    fields.Required("startChallengeDiamondsIcon", _startChallengeDiamondsIcon);
    fields.Required("startChallengeDiamondsLabel", _startChallengeDiamondsLabel);
    fields.Required("startChallengeTitleLabel", _startChallengeTitleLabel);
    fields.Required("startChallengeTitleWithoutDiamondsLabel", _startChallengeTitleWithoutDiamondsLabel);
    fields("topSection", _topSection);
    fields.Required("AccumulatedPrizesView", _accumulatedPrizesView);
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
    // A translation without the '|' leaves the subtitle empty rather than reading past its one part.
    const std::vector<std::string> parts = Split(Localization::Get("ac_give_up_and_collect"), '|');
    _giveUpTitleLabel->SetText(ToUpper(parts.empty() ? std::string() : parts[0]));
    _giveUpSubtitleLabel->SetText(ToUpper(parts.size() > 1 ? parts[1] : std::string()));
}

void ArenaChallengeMissionInfo::UpdateMetadata(const ArenaChallengeDataHolder& holder, bool isOnArenaChallengeTab) {
    SetCurrentlyInChallenge(holder.Progress.currentlyInChallenge);
    _startChallengeButton->GetSceneObject().SetActive(!_isCurrentlyInChallenge);
    _startRoundButton->SetActive(_isCurrentlyInChallenge);
    SetCurrentRound(holder.Progress.CurrentRoundNumber());
    const std::string cost = Format(App::GetCurrentCulture(), "{0:N0}",
                                    App::UiHardCurrencyMultiplier().GetDisplayValue(holder.Config.entryCost));
    _entryCostLabel->SetText(cost);
    _startChallengeDiamondsLabel->SetText(cost);
    SetLastEntryTime(holder.Progress.lastEntryTime, holder.Config.freeEntryDelayInSeconds, isOnArenaChallengeTab);
    _accumulatedPrizesView->UpdateViewInfo({static_cast<int>(holder.Progress.accumulatedWeaponIds.size()),
                                            holder.Progress.accumulatedCurrency.gold,
                                            holder.Progress.accumulatedCurrency.tokens});
}

void ArenaChallengeMissionInfo::SetCurrentRound(int roundNumber) {
    _giveUpButton->SetActive(roundNumber > 1);
    _accumulatedPrizesView->ShowChallengeInformation(roundNumber > 1);
    Transform& container =
        (roundNumber < 2 ? _containerFirstRoundButtonStart : _containerAllRoundsButtonStart)->GetTransform();
    const Ref<RectTransform> button = _startRoundButton->GetComponent<RectTransform>();
    button->SetSideAnchor(RectSide::Left, {.target = &container, .relative = 0, .absolute = 0});
    button->SetSideAnchor(RectSide::Bottom, {.target = &container, .relative = 0, .absolute = 0});
    button->SetSideAnchor(RectSide::Right, {.target = &container, .relative = 1, .absolute = 0});
    button->SetSideAnchor(RectSide::Top, {.target = &container, .relative = 1, .absolute = 0});
    _startRoundLabel->SetText(ToUpper(Localization::Format("ac_start_round", roundNumber)));
}

// This tab's layout has no start-mission button nor top section of its own (the arena window's battle bar starts
// the match), so both are optional and are left alone when missing.
void ArenaChallengeMissionInfo::SetIsOnArenaChallengeTab(bool onTab) {
    if (_startMissionButton) _startMissionButton->SetActive(!onTab && !_isCurrentlyInChallenge);
    _arenaChallengeStartRoundContainer->SetActive(onTab || _isCurrentlyInChallenge);
    _accumulatedPrizesView->GetSceneObject().SetActive(onTab || _isCurrentlyInChallenge);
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
    // Above the timer's section while it shows, else down to the foot of the round row. Anchored again only when that
    // changes: this runs every frame, and each new anchor lays the screen out again.
    const AnchorPoint foot = _shouldShowTimer
                                 ? AnchorPoint{.target = &_sixthSection->GetTransform(), .relative = 1, .absolute = 2}
                                 : AnchorPoint{.target = &_arenaChallengeStartRoundContainer->GetTransform()};
    const AnchorPoint current = _fifthSection->SideAnchor(RectSide::Bottom);
    if (current.target != foot.target || current.relative != foot.relative || current.absolute != foot.absolute)
        _fifthSection->SetSideAnchor(RectSide::Bottom, foot);
    // With the timer the entry is paid; without it the free start shows.
    _startChallengeDiamondsIcon->SetActive(_shouldShowTimer);
    _startChallengeDiamondsLabel->GetSceneObject().SetActive(_shouldShowTimer);
    _startChallengeTitleLabel->SetActive(_shouldShowTimer);
    _startChallengeTitleWithoutDiamondsLabel->SetActive(!_shouldShowTimer);
    if (_shouldShowTimer)
        _freePlayLabel->SetText(
            Localization::Format("ac_timer", ui::WidgetUtils::FormatTimeSpan(_finalTimeToFreePlay - now)));
}

void ArenaChallengePrizesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("giveUpButton", _giveUpButton);
    fields.Required("startRoundButtons", _startRoundButtons);
    fields.Required("containerFirstRound", _containerFirstRound);
    fields.Required("containerAllRounds", _containerAllRounds);
    fields("AccumulatedPrizesView", _accumulatedPrizesView);
}

void ArenaChallengePrizesView::OnCreate() {
    _giveUpButton->Clicked.Subscribe(this, [this] { OnPressGiveUp(); });
    for (const Ref<Button>& button : _startRoundButtons)
        button->Clicked.Subscribe(this, [this] { OnPressStartRound(); });
}

// The panel's buttons may go with the layout before it.
void ArenaChallengePrizesView::OnDestroy() {
    if (_giveUpButton) _giveUpButton->Clicked.UnsubscribeAll(this);
    for (const Ref<Button>& button : _startRoundButtons) {
        if (button) button->Clicked.UnsubscribeAll(this);
    }
}

void ArenaChallengePrizesView::SetIsFirstRound(bool isFirstRound) {
    _containerFirstRound->SetActive(isFirstRound);
    _containerAllRounds->SetActive(!isFirstRound);
}

ArenaChallengeView::ArenaChallengeView() = default;
ArenaChallengeView::~ArenaChallengeView() = default;

void ArenaChallengeView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("arenaInteractor", _arenaInteractor);
    fields.Required("blockTouch", _blockTouch);
    fields.Required("missionInfo", _missionInfo);
    fields.Required("scrollView", _scrollView);
    fields.Required("miniScrollView", _miniScrollView);
    fields.Required("bonusRoundCounter", _bonusRoundCounter);
    fields.Required("finalRoundCounter", _finalRoundCounter);
    fields.Required("winRoundRewardAnimation", _winRoundRewardAnimation);
    fields("buyItemHc", _buyItemHc);
}

int ArenaChallengeView::LastAnimatedRoundIndex() {
    return profile::CustomPrefs::GetInt(LastAnimatedRoundIndexKey, 0);
}

void ArenaChallengeView::SetLastAnimatedRoundIndex(int index) {
    profile::CustomPrefs::SetInt(LastAnimatedRoundIndexKey, index);
}

ArenaChallengeBuyables& ArenaChallengeView::Buyables() {
    if (!_buyables) {
        _buyables = std::make_unique<ArenaChallengeBuyables>(_buyItemHc.Get());
        _buyables->NotEnoughDiamonds = [this](bool isContinue, int price) {
            ui::PopupFactory* popups = Popups();
            if (!popups) return;
            if (!_notEnoughCurrency)
                _notEnoughCurrency =
                    std::make_unique<NotEnoughCurrencyPresenter>(*popups->Get<store::NotEnoughCurrencyPopup>());
            _notEnoughCurrency->Present(isContinue, price);
        };
        _buyables->Confirm = [this](const Ref<store::IBuyable>& item, std::function<void()> confirmed) {
            ui::PopupFactory* popups = Popups();
            if (!popups || !item) return;
            popups->Get<store::BuyConfirmation>()->Show(*item, 1, store::BuyOptions::Hard,
                                                        Guard(this, [confirmed = std::move(confirmed)](bool yes) {
                                                            if (yes && confirmed) confirmed();
                                                        }));
        };
    }
    return *_buyables;
}

// The tab's template is laid out apart from the arena window that holds it, so it has no reference to the window's
// popup factory: it takes the one of the screen presenter above it. The tab made on its own, outside a screen, has
// none; its parts still show the run, and what would open a popup is skipped.
ui::PopupFactory* ArenaChallengeView::Popups() const {
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? &presenter->PopupFactory() : nullptr;
}

ArenaChallengeFailedPopupView& ArenaChallengeView::FailedPopup() {
    if (!_failedPopup) _failedPopup = Popups()->Get<ArenaChallengeFailedPopupView>();
    return *_failedPopup;
}

ArenaChallengeLosePrizesConfirmationPopupView& ArenaChallengeView::ConfirmationPopup() {
    if (!_confirmationPopup) _confirmationPopup = Popups()->Get<ArenaChallengeLosePrizesConfirmationPopupView>();
    return *_confirmationPopup;
}

ArenaChallengeBossDontLosePrizesPopupView& ArenaChallengeView::BossPopup() {
    if (!_bossPopup) _bossPopup = Popups()->Get<ArenaChallengeBossDontLosePrizesPopupView>();
    return *_bossPopup;
}

ArenaChallengeDetailsPopupView& ArenaChallengeView::DetailsPopup() {
    if (!_detailsPopup) _detailsPopup = Popups()->Get<ArenaChallengeDetailsPopupView>();
    return *_detailsPopup;
}

// The congratulations are a popup of the window's factory like the others, so that they can come above every other
// popup; there is no copy of them in the tab's own layout.
ArenaChallengeCongratulationsView& ArenaChallengeView::CongratulationsPopup() {
    if (!_congratulationsView) _congratulationsView = Popups()->Get<ArenaChallengeCongratulationsView>();
    return *_congratulationsView;
}

void ArenaChallengeView::OnCreate() {
    // The tab's own template cannot name the window's interactor; the window that holds it is above it.
    if (!_arenaInteractor) _arenaInteractor = GetComponentInParent<MultiplayerArenaInteractor>(true);
    _blockTouch->SetActive(false);
    _missionInfo->OnPressStartChallenge.Subscribe(this, &ArenaChallengeView::OnStartChallenge);
    _missionInfo->OnPressStartRound.Subscribe(this, &ArenaChallengeView::OnStartRound);
    _missionInfo->OnPressGiveUp.Subscribe(this, &ArenaChallengeView::OnGiveUp);
    _missionInfo->AccumulatedPrizesView()->OnPressInformationButton.Subscribe(this, &ArenaChallengeView::ShowDetails);
    _bonusRoundCounter->OnClick.Subscribe(this, [this](int round) { _scrollView->SetRoundView(round); });
    _finalRoundCounter->OnClick.Subscribe(this, [this](int round) { _scrollView->SetRoundView(round); });
    _winRoundRewardAnimation->OnFinish.Subscribe(this, &ArenaChallengeView::OnWinAnimationFinished);
    if (!Popups()) return;
    ArenaChallengeFailedPopupView& failed = FailedPopup();
    failed.OnShowPopup.Subscribe(this, &ArenaChallengeView::OnFailedShown);
    failed.OnPressContinueButton.Subscribe(this, &ArenaChallengeView::OnContinue);
    failed.OnPressLosePrizesButton.Subscribe(this, &ArenaChallengeView::OnLosePrizesPressed);
    failed.OnPressInformationButton.Subscribe(this, &ArenaChallengeView::ShowDetails);
    failed.AccumulatedPrizesView().OnPressInformationButton.Subscribe(this, &ArenaChallengeView::ShowDetails);
    failed.OnDiamondAnimationFinish.Subscribe(this, [this] { _finalRoundCounter->PlayShowDiamondsBackAnimation(); });
    BossPopup().OnPressCollectDiamondsButton.Subscribe(this, [this] { FailedPopup().HighlightButtonContinue(); });
    ArenaChallengeLosePrizesConfirmationPopupView& confirmation = ConfirmationPopup();
    confirmation.OnPressBack.Subscribe(this, [this] { ConfirmationPopup().Dismiss(); });
    confirmation.OnPressLosePrizes.Subscribe(this, &ArenaChallengeView::OnConfirmLosePrizes);
    confirmation.OnPressCollectPrizes.Subscribe(this, &ArenaChallengeView::CollectPrizes);
    CongratulationsPopup().OnCollectPrizesPressed.Subscribe(this, [this] {
        CongratulationsPopup().Dismiss();
        CollectPrizes();
    });
}

// The tab goes with its window, and its parts and the factory's popups may already be gone with it: each
// unsubscription checks that its object is still there.
void ArenaChallengeView::OnDestroy() {
    _missionInfo->OnPressStartChallenge.UnsubscribeAll(this);
    _missionInfo->OnPressStartRound.UnsubscribeAll(this);
    _missionInfo->OnPressGiveUp.UnsubscribeAll(this);
    if (ArenaChallengeAccumulatedPrizesView* prizes = _missionInfo->AccumulatedPrizesView())
        prizes->OnPressInformationButton.UnsubscribeAll(this);
    if (_bonusRoundCounter) _bonusRoundCounter->OnClick.UnsubscribeAll(this);
    if (_finalRoundCounter) _finalRoundCounter->OnClick.UnsubscribeAll(this);
    if (_winRoundRewardAnimation) _winRoundRewardAnimation->OnFinish.UnsubscribeAll(this);
    if (_failedPopup) {
        _failedPopup->OnShowPopup.UnsubscribeAll(this);
        _failedPopup->OnPressContinueButton.UnsubscribeAll(this);
        _failedPopup->OnPressLosePrizesButton.UnsubscribeAll(this);
        _failedPopup->OnPressInformationButton.UnsubscribeAll(this);
        _failedPopup->OnDiamondAnimationFinish.UnsubscribeAll(this);
        _failedPopup->AccumulatedPrizesView().OnPressInformationButton.UnsubscribeAll(this);
    }
    if (_bossPopup) _bossPopup->OnPressCollectDiamondsButton.UnsubscribeAll(this);
    if (_confirmationPopup) {
        _confirmationPopup->OnPressBack.UnsubscribeAll(this);
        _confirmationPopup->OnPressLosePrizes.UnsubscribeAll(this);
        _confirmationPopup->OnPressCollectPrizes.UnsubscribeAll(this);
    }
    if (_congratulationsView) _congratulationsView->OnCollectPrizesPressed.UnsubscribeAll(this);
}

void ArenaChallengeView::OnEnable() {
    _missionInfo->SetIsOnArenaChallengeTab(true);
    if (_analytics) _analytics->StartInteraction();
    // The queue is emptied before it runs, so that what a pending action queues anew (a sync answered while a popup
    // opens) waits for the next showing instead of being dropped with the old queue.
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
    // No run to show: the tab keeps the last one it had.
    if (!holder) return;
    _holder = holder;
    const metagame::ArenaChallengeProgressData& progress = holder->Progress;
    _scrollView->UpdateMetadata(*holder);
    _missionInfo->UpdateMetadata(*holder, GetSceneObject().ActiveInHierarchy());
    _finalRoundCounter->UpdateMedata(*holder);
    if (Popups()) FailedPopup().UpdateMetadata(*holder);
    _miniScrollView->SetCurrentRound(progress.CurrentRoundNumber());
    _bonusRoundCounter->UpdateMetadata(*holder);
    if (Popups()) {
        ConfirmationPopup().UpdateMetadata(*holder);
        BossPopup().UpdateMetadata(*holder);
    }
    Buyables().UpdateMetadata(*holder);
    _onEnablePendingCallbacks = {};
    const int rounds = static_cast<int>(holder->Rounds.size());
    if (progress.hasFailedLastRound && Popups()) {
        ArenaChallengeFailedPopupView& failed = FailedPopup();
        failed.IsFirstRoundLose = !progress.usedFreeContinue;
        failed.PlayerAlreadyWonChallenge = progress.completedChallengeCount > 0;
        // The popup may have gone with its factory before the tab is next shown.
        Queue([popup = Ref(&failed)] {
            if (popup) popup->Show();
        });
    }
    if (!progress.hasFailedLastRound && progress.currentRoundIndex >= 1 &&
        LastAnimatedRoundIndex() < progress.currentRoundIndex && LastAnimatedRoundIndex() < rounds)
        QueueWonRound(*holder);
    // A ladder that has not come (no rounds) is no won run: an index of 0 would otherwise count as its end and bring
    // the congratulations, and their collection, to a player who has won nothing.
    if (rounds > 0 && progress.currentRoundIndex >= rounds && Popups()) {
        Queue([this] { CongratulationsPopup().Show(std::make_shared<ui::OverlayDepthDecorator>()); });
    }
}

void ArenaChallengeView::QueueWonRound(const ArenaChallengeDataHolder& holder) {
    const metagame::ArenaChallengeProgressData& progress = holder.Progress;
    ArenaChallengeAccumulatedPrizesView* prizes = _missionInfo->AccumulatedPrizesView();
    const std::vector<Ref<ArenaChallengeRoundView>>& views = _scrollView->RoundViews();
    const int index = progress.currentRoundIndex - 1;
    // A round list not built as far as the won round (its ladder shorter than the run says) has no view to fly from.
    if (index < 0 || index >= static_cast<int>(views.size())) return;
    const Ref<ArenaChallengeRoundView> won = views[static_cast<std::size_t>(index)];
    _oldRoundNumber = progress.currentRoundIndex;
    SetCurrentRound(progress.currentRoundIndex);
    prizes->ShowChallengeInformation(true);
    RectTransform* target = nullptr;
    ArenaChallengeNumberAnimation* counter = nullptr;
    std::int64_t from = 0;
    std::int64_t to = 0;
    int icons = _winRoundRewardAnimation->NumberOfAnimations();
    switch (won->WinnedRewardType()) {
        case ArenaChallengeRoundView::RewardType::Coin:
            target = prizes->CoinIconWidget();
            counter = prizes->CoinNumberAnimation();
            to = progress.accumulatedCurrency.gold;
            from = to - won->WinnedRewardValue();
            prizes->SetCoins(from);
            break;
        case ArenaChallengeRoundView::RewardType::PvpToken:
            target = prizes->PvpTokenIconWidget();
            counter = prizes->PvpTokenNumberAnimation();
            to = progress.accumulatedCurrency.tokens;
            from = to - won->WinnedRewardValue();
            prizes->SetPvpTokens(from);
            break;
        case ArenaChallengeRoundView::RewardType::Weapon:
            target = prizes->WeaponIconWidget();
            counter = prizes->WeaponNumberAnimation();
            to = static_cast<std::int64_t>(progress.accumulatedWeaponIds.size());
            from = to - 1;
            icons = 1;
            prizes->SetWeapons(from);
            break;
    }
    _winRoundRewardAnimation->SetSpriteName(won->WinnedIconSpriteName());
    Image* source = won->WinnedRewardIconWidget();
    _winRoundRewardAnimation->SetAnimationDestiny(source ? source->GetComponent<RectTransform>() : Ref<RectTransform>(),
                                                  Ref<RectTransform>(target));
    // Only a prizes panel that counts its amounts up has number animations; one without them just shows the new amount.
    if (counter) {
        counter->InitialNumber = from;
        counter->FinalNumber = to;
    }
    const int round = progress.currentRoundIndex;
    Queue([this, round, icons, counter = Ref<ArenaChallengeNumberAnimation>(counter)] {
        SetLastAnimatedRoundIndex(round);
        _winRoundRewardAnimation->PlayForward(icons);
        if (counter) counter->Play();
        _blockTouch->SetActive(true);
    });
}

void ArenaChallengeView::OnWinAnimationFinished() {
    _blockTouch->SetActive(false);
    SetCurrentRound(_oldRoundNumber + 1);
}

void ArenaChallengeView::SetCurrentRound(int roundNumber) {
    _scrollView->SetCurrentRound(roundNumber);
    _miniScrollView->SetCurrentRound(roundNumber);
    _bonusRoundCounter->SetCurrentRound(roundNumber);
    _finalRoundCounter->SetCurrentRound(roundNumber);
    _missionInfo->SetCurrentRound(roundNumber);
}

void ArenaChallengeView::SetMissionStartButtonStatus(bool enabled) {
    _missionInfo->SetButtonStartEnabled(enabled);
}

void ArenaChallengeView::OnStartChallenge() {
    Buyables().TryStartChallenge(Guard(this, [this] {
        if (_analytics) _analytics->OnStartChallenge();
        App::ArenaChallengeClient().StartChallenge(Guard(this, [this](bool success) {
            // Refused by the server, nothing was taken and nothing starts.
            if (!success) return;
            // The server has taken the entry fee: the wallet follows now, and not before.
            const int spent = App::ArenaChallengeClient().LastGemsSpent();
            ArenaChallengeBuyables::Charge(spent);
            // The economy's record of the payment, which a purchase through the store would have made itself.
            ArenaAnalytics::ArenaChallengeStarted(spent);
            if (_arenaInteractor) _arenaInteractor->StartMission();
            SetLastAnimatedRoundIndex(0);
        }));
    }));
}

void ArenaChallengeView::OnStartRound() {
    if (_analytics) _analytics->OnStartRound();
    // This window's start-round button also plays the round: the next match is the round's.
    if (_arenaInteractor) _arenaInteractor->StartMission();
}

void ArenaChallengeView::OnGiveUp() {
    if (!Popups()) return;
    ArenaChallengeLosePrizesConfirmationPopupView& confirmation = ConfirmationPopup();
    confirmation.PlayerCallGiveUp = true;
    confirmation.Show();
}

void ArenaChallengeView::OnFailedShown() {
    if (FailedPopup().IsFirstRoundLose) BossPopup().Show();
}

void ArenaChallengeView::OnContinue() {
    Buyables().TryBuyContinue(Guard(this, [this] {
        FailedPopup().SetContinueButtonEnabled(false);
        App::ArenaChallengeClient().BuyAndUseContinue(Guard(this, [this](bool success) {
            if (!success) FailedPopup().SetContinueButtonEnabled(true);
            if (_analytics) _analytics->OnBuyAndUseContinue(success);
            if (!success) return;
            const int spent = App::ArenaChallengeClient().LastGemsSpent();
            ArenaChallengeBuyables::Charge(spent);
            // As for the start: the payment's record, in the store's place.
            ArenaAnalytics::ArenaChallengeContinue(spent);
            FailedPopup().PlayDiamondsAnimation();
        }));
    }));
}

void ArenaChallengeView::OnLosePrizesPressed() {
    ArenaChallengeLosePrizesConfirmationPopupView& confirmation = ConfirmationPopup();
    confirmation.PlayerAlreadyWonChallenge = FailedPopup().PlayerAlreadyWonChallenge;
    confirmation.PlayerCallGiveUp = false;
    confirmation.Show();
}

void ArenaChallengeView::OnConfirmLosePrizes() {
    FailedPopup().Dismiss();
    ConfirmationPopup().Dismiss();
    App::ArenaChallengeClient().LosePrizes(Guard(this, [this](bool success) {
        if (success && _analytics) _analytics->OnLosePrizes();
    }));
}

void ArenaChallengeView::CollectPrizes() {
    FailedPopup().Dismiss();
    ConfirmationPopup().Dismiss();
    if (_analytics) _analytics->OnClaimPrizes();
    App::ArenaChallengeClient().CollectPrizes(
        Guard(this, [this](bool success, const std::optional<metagame::ArenaChallengeCollectedPrizesData>& prizes) {
            // A success that came without its prizes has nothing to show (the client has granted what it got).
            if (!success || !prizes) return;
            ui::PopupFactory* popups = Popups();
            if (!popups) return;
            // The client has granted them already, gold multiplied as it is stored; this only shows them. The
            // collect-rewards player is the one of the window's popup factory, shared by every screen that uses it.
            economy::CollectRewardsPopupPlayer::Of(*popups).CollectRewards(
                Localization::Get("ac_arena_challenge"), prizes->weaponRewards,
                App::IapSoftCurrencyMultiplier().GetMultipliedValue(prizes->currencyReward.gold),
                prizes->currencyReward.gems, prizes->currencyReward.tokens);
        }));
}

void ArenaChallengeView::ShowDetails() {
    if (Popups()) DetailsPopup().Show();
}

}  // namespace karvex::pvp
