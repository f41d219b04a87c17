#include "game/liveevents/seasonal/christmas/ui/end_match.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/ui/widgets.h"
#include "game/liveevents/seasonal/halloween/ui/end_match.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/store.h"

namespace karvex::liveevents::christmas {

using localization::Localization;

namespace {

std::string Upper(std::string_view key) {
    return ToUpper(Localization::Get(key));
}

std::string Grouped(std::int64_t value) {
    return Format("{0:N0}", value);
}

}  // namespace

// The presenter

ChristmasLiveEventEndMatchPresenter::ChristmasLiveEventEndMatchPresenter(
    ChristmasLiveEventHub& eventHub, Ref<ChristmasLiveEventMatchFinishPopup> matchFinishPopup)
    : _eventHub(eventHub), _matchFinishPopup(std::move(matchFinishPopup)) {}

void ChristmasLiveEventEndMatchPresenter::Start() {
    if (!_matchFinishPopup) return;
    _matchFinishPopup->Show();
    ShowLoading(true);
    _eventHub.MatchResultReported.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::OnMatchResultReported);
    _eventHub.MatchResultReceived.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::OnMatchResultReceived);
    _eventHub.MatchResultReceivedError.Subscribe(this,
                                                 &ChristmasLiveEventEndMatchPresenter::OnMatchResultReceivedError);
    _matchFinishPopup->GearButtonPressed.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToGearsMenu);
    _matchFinishPopup->UpgradesButtonPressed().Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToUpgrades);
    _matchFinishPopup->ContinueButtonPressed.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToMenusUI);
}

void ChristmasLiveEventEndMatchPresenter::Dispose() {
    _eventHub.MatchResultReported.UnsubscribeAll(this);
    _eventHub.MatchResultReceived.UnsubscribeAll(this);
    _eventHub.MatchResultReceivedError.UnsubscribeAll(this);
    if (!_matchFinishPopup) return;
    _matchFinishPopup->GearButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->UpgradesButtonPressed().UnsubscribeAll(this);
    _matchFinishPopup->ContinueButtonPressed.UnsubscribeAll(this);
}

void ChristmasLiveEventEndMatchPresenter::ShowLoading(bool show) {
    if (_matchFinishPopup) _matchFinishPopup->ShowLoading(show);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReported(const MatchResultData& result) {
    _reported = result;
    UpdateTitleAndDescription(result);
    ShowLoading(true);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReceived(const MatchResultData& result) {
    ShowLoading(false);
    UpdateMatchFinishPopup(result);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReceivedError(const std::string& errorCode) {
    // Nothing would end the waiting: the client's estimate stands, with the error under it.
    ShowLoading(false);
    if (_reported) UpdateMatchFinishPopup(*_reported);
    if (_matchFinishPopup) {
        _matchFinishPopup->SetErrorText(Localization::Format("LiveEventChristmasReportFailed", errorCode));
    }
}

void ChristmasLiveEventEndMatchPresenter::UpdateTitleAndDescription(const MatchResultData& result) {
    if (!_matchFinishPopup) return;
    _matchFinishPopup->SetTitle(
        Upper(result.HasDied ? "LiveEventChristmasFailTitle" : "LiveEventChristmasSuccessTitle"));
    _matchFinishPopup->SetSubtitle(Localization::Get(result.HasDied ? "LiveEventChristmasFailDescription"
                                                                    : "LiveEventChristmasSuccessDescription"));
}

void ChristmasLiveEventEndMatchPresenter::SetWinStreakData(const WinStreakConfig& streak) {
    if (!_matchFinishPopup) return;
    if (const Ref<StreakView>& view = _matchFinishPopup->WinStreakView()) {
        view->SetTitle(Upper("LiveEventWinStreak"));
        view->SetSubtitle(ToUpper(Localization::Format("LiveEventTier", streak.Tier)));
        view->SetValue(Format("{0}X", streak.Multiplier));
        view->SetBars(streak.TotalStreaks, streak.CurrentStreak);
        view->SetMaxedOut(streak.IsInLastTier);
    }
}

void ChristmasLiveEventEndMatchPresenter::UpdateMatchFinishPopup(const MatchResultData& result) {
    if (!_matchFinishPopup) return;
    ChristmasLiveEventMatchFinishPopup& popup = *_matchFinishPopup;
    popup.SetGearAndWeaponBonusText(Upper("LiveEventChristmasGearWeaponBonus"));
    popup.SetGearAndWeaponBonusPoints(Grouped(result.GearAndWeaponUpgradeBonus));
    popup.SetPointsText(Upper("PvpPoints"));
    popup.SetKillsText(Upper("WeaponDetailsKillCount"));
    popup.SetLostPercentDueDeathText(ToUpper(
        Localization::Format("LiveEventChristmasDueDeath",
                             Grouped(static_cast<std::int64_t>(result.EnemyKilledScorePercentLostDueDeath * 100)))));
    popup.SetKillsScoreText(Grouped(result.EnemyKilledScore));
    popup.SetKillsLostScoreText(Grouped(result.EnemyKilledScoreLostDueDeath));
    popup.ShowLostZombieScore(result.HasDied);
    popup.SetTotalScoreLabel(Upper("RewardTotal"));
    popup.SetTotalScore(result.TotalScore);
    popup.SetGearButtonText(Upper("GearButton"));
    popup.SetUpgradesButtonText(Upper("UpgradesButton"));
    popup.SetContinueButtonText(Upper("Continue"));
    popup.SetPrizeListTitle(
        ToUpper(Localization::Format("LiveEventChristmasReachNextMilestone", result.MilestoneConfig.CurrentMilestone)));
    SetWinStreakData(result.WinStreakConfig);

    const MilestoneConfig& milestone = result.MilestoneConfig;
    if (const Ref<MilestoneView>& view = popup.GetMilestoneView()) {
        view->SetTitle(ToUpper(Localization::Format("LiveEventMilestone", milestone.CurrentMilestone)));
        view->SetSubtitle(Format("+{0}", result.TotalScore));
        view->SetProgressBarText(Format("{0}/{1}", milestone.CurrentPoints, milestone.PointsToNextMilestone));
        view->SetProgressBarRatio(milestone.PointsToNextMilestone > 0
                                      ? static_cast<float>(milestone.CurrentPoints) /
                                            static_cast<float>(milestone.PointsToNextMilestone)
                                      : 0.0F);
    }

    const auto cards = popup.PrizeCards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        if (i < result.Rewards.size()) {
            halloween::HalloweenLiveEventEndMatchPresenter::SetPopupReward(*cards[i], result.Rewards[i]);
        } else {
            cards[i]->Hide();
        }
    }
    UpdateTitleAndDescription(result);
}

void ChristmasLiveEventEndMatchPresenter::ClearGameplayStaticData() {
    ChristmasLiveEventGameplayStaticData::Clear();
}

void ChristmasLiveEventEndMatchPresenter::GoToMenusUI() {
    ClearGameplayStaticData();
    App::GotoMenus(menus::MenusScreen::Home);
}

void ChristmasLiveEventEndMatchPresenter::GoToGearsMenu() {
    ClearGameplayStaticData();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::GearStoreMain);
    App::GotoMenus(menus::MenusScreen::Home);
}

void ChristmasLiveEventEndMatchPresenter::GoToUpgrades() {
    ClearGameplayStaticData();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::Upgrades);
    App::GotoMenus(menus::MenusScreen::Home);
}

// The composer

ChristmasLiveEventEndMatchComposer::ChristmasLiveEventEndMatchComposer(ui::PopupFactory& popupFactory,
                                                                       ChristmasLiveEventHub& eventHub)
    : _popupFactory(&popupFactory), _eventHub(eventHub) {
    if (const Ref<ChristmasLiveEventUIResourceProvider> resources = ChristmasLiveEventUIResourceProvider::Get()) {
        if (const Ref<SceneObject> popup = popupFactory.InstantiateView(resources->GetMatchFinishPopup())) {
            _matchFinishPopup = popup->GetComponent<ChristmasLiveEventMatchFinishPopup>();
        }
        if (const Ref<SceneObject> popup = popupFactory.InstantiateView(resources->GetWinStreakPopup())) {
            _keepStreakPopupView = popup->GetComponent<ChristmasLiveEventKeepStreakPopupView>();
        }
    }
    _endMatchPresenter = std::make_unique<ChristmasLiveEventEndMatchPresenter>(eventHub, _matchFinishPopup);
}

ChristmasLiveEventEndMatchComposer::~ChristmasLiveEventEndMatchComposer() = default;

Ref<ui::ILoadingAndErrorPopup> ChristmasLiveEventEndMatchComposer::LoadingAndErrorPopup() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(*_popupFactory);
}

void ChristmasLiveEventEndMatchComposer::OnStartFeature() {
    ShowEndMatchPresenter();
    const auto& data = ChristmasLiveEventGameplayStaticData::Data();
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    if (level && level->GetPlayerStatus().IsDead() && data && data->winStreak >= 1) {
        // The offer waits for the server's points.
        _eventHub.MatchResultReceived.Subscribe(
            this, [this](const MatchResultData& result) { ShowKeepWinStreakPopup(result); });
    }
}

void ChristmasLiveEventEndMatchComposer::ShowEndMatchPresenter() {
    _endMatchPresenter->Start();
    if (const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance()) {
        level->MatchFinish().ReportMatchFinish();
    }
}

void ChristmasLiveEventEndMatchComposer::ShowKeepWinStreakPopup(const MatchResultData& /*resultData*/) {
    _eventHub.MatchResultReceived.UnsubscribeAll(this);
    ShowKeepWinStreakPopup();
}

void ChristmasLiveEventEndMatchComposer::ShowKeepWinStreakPopup() {
    const auto& data = ChristmasLiveEventGameplayStaticData::Data();
    const auto& event = ChristmasLiveEventGameplayStaticData::Event();
    if (!data || !event || !_keepStreakPopupView) return;
    const int price = data->GetWinStreakCost();
    const int displayPrice = static_cast<int>(store::UiHardCurrencyMultiplier::GetDisplayValue(price));
    const int bucket = data->winStreakTierBucket;
    _keepStreakPopupView->ShowKeepStreak(
        {.LiveEventLocalizationString = event->localizationKey,
         .WinStreakBars = bucket,
         .WinStreak = data->GetFormattedWinStreak(data->winStreak),
         .Tier = data->GetWinStreakTier() + 1,
         .Price = displayPrice,
         .Multiplier = data->GetWinStreakMultiplier(),
         .IsLastTier = data->IsOnLastTier()},
        Guard(this, [this, price, displayPrice] { CheckEnoughCurrency(price, displayPrice); }));
    LiveEventsAnalytics::LogWinStreakLostPopup(*event, true, price);
}

void ChristmasLiveEventEndMatchComposer::CheckEnoughCurrency(int price, int displayPrice) {
    if (App::User().HardCurrency() < price) {
        App::Store().ShowNotEnoughCurrency(
            {.Currency = store::Currency::Hard,
             .AmountNeeded = displayPrice,
             .Trigged = "ChristmasKeepWinStreak",
             .CurrencyBought = Guard(this, [this, price, displayPrice] { KeepWinStreak(price, displayPrice); })});
        return;
    }
    KeepWinStreak(price, displayPrice);
}

void ChristmasLiveEventEndMatchComposer::KeepWinStreak(int price, int displayPrice) {
    const Ref<store::BuyConfirmationGeneric> confirmation = _popupFactory->Get<store::BuyConfirmationGeneric>();
    if (!confirmation) return;
    confirmation->Show(Localization::Get("ConfirmPurchaseTitle"),
                       Localization::Get("LiveEventChristmasDontLoseWinStreak"), std::to_string(displayPrice), false,
                       Guard(this,
                             [this, price](bool confirmed) {
                                 if (!confirmed) return;
                                 _keepWinStreakPrice = price;
                                 LoadingAndErrorPopup()->ShowLoading(true);
                                 const Ref<ChristmasLiveEventLevelController> level =
                                     ChristmasLiveEventLevelController::ChristmasInstance();
                                 if (!level) {
                                     OnKeepWinStreakResult("KVX-000");
                                     return;
                                 }
                                 level->MatchFinish().KeepWinStreak(
                                     Guard(this, [this](const std::string& code) { OnKeepWinStreakResult(code); }));
                             }),
                       "LiveEventChristmasKeepIt");
}

void ChristmasLiveEventEndMatchComposer::OnKeepWinStreakResult(const std::string& code) {
    if (!code.empty()) {
        LoadingAndErrorPopup()->ShowError(code);
        return;
    }
    if (const auto& event = ChristmasLiveEventGameplayStaticData::Event()) {
        LiveEventsAnalytics::LogBoughtKeepWinStreak(*event, _keepWinStreakPrice);
    }
    store::ProfileRewardApplier().GiveDiamonds(-_keepWinStreakPrice);
    if (const auto& data = ChristmasLiveEventGameplayStaticData::Data()) {
        _endMatchPresenter->SetWinStreakData(data->GetWinStreakConfig());
    }
    if (_keepStreakPopupView) _keepStreakPopupView->Dismiss();
    LoadingAndErrorPopup()->Dismiss(false);
}

void ChristmasLiveEventEndMatchComposer::OnDisposeFeature() {
    _eventHub.MatchResultReceived.UnsubscribeAll(this);
    _endMatchPresenter->Dispose();
}

// The screen

ChristmasLiveEventEndMatchScreenViewController::ChristmasLiveEventEndMatchScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::ChristmasLiveEventEndMatch),
      _popupFactory(input.PopupRepository),
      _eventHub(std::make_unique<ChristmasLiveEventHub>()) {}

ChristmasLiveEventEndMatchScreenViewController::~ChristmasLiveEventEndMatchScreenViewController() = default;

void ChristmasLiveEventEndMatchScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    _eventHub->Start();
    if (!_endMatchComposer && _popupFactory) {
        _endMatchComposer = std::make_shared<ChristmasLiveEventEndMatchComposer>(*_popupFactory, *_eventHub);
    }
    if (_endMatchComposer) _endMatchComposer->StartFeature();
}

void ChristmasLiveEventEndMatchScreenViewController::OnDismiss() {
    ScreenViewController::OnDismiss();
    _eventHub->Dispose();
    if (_endMatchComposer) _endMatchComposer->DisposeFeature();
}

}  // namespace karvex::liveevents::christmas
