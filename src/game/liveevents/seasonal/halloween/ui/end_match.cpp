#include "game/liveevents/seasonal/halloween/ui/end_match.h"

#include "base/format.h"
#include "base/strings.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/store.h"

namespace karvex::liveevents::halloween {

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

HalloweenLiveEventEndMatchPresenter::HalloweenLiveEventEndMatchPresenter(
    HalloweenLiveEventHub& eventHub, Ref<HalloweenLiveEventMatchFinishPopup> matchFinishPopup)
    : _eventHub(eventHub), _matchFinishPopup(std::move(matchFinishPopup)) {}

void HalloweenLiveEventEndMatchPresenter::Start() {
    if (!_matchFinishPopup) return;
    _matchFinishPopup->Show();
    ShowLoading();
    _eventHub.MatchResultReported.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::OnMatchResultReported);
    _eventHub.MatchResultReceivedError.Subscribe(this,
                                                 &HalloweenLiveEventEndMatchPresenter::OnMatchResultReceivedError);
    _matchFinishPopup->GearButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToGearsMenu);
    _matchFinishPopup->ArsenalButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToArsenal);
    _matchFinishPopup->ContinueButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToMenusUI);
}

void HalloweenLiveEventEndMatchPresenter::Dispose() {
    _eventHub.MatchResultReported.UnsubscribeAll(this);
    _eventHub.MatchResultReceivedError.UnsubscribeAll(this);
    if (!_matchFinishPopup) return;
    _matchFinishPopup->GearButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->ArsenalButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->ContinueButtonPressed.UnsubscribeAll(this);
}

void HalloweenLiveEventEndMatchPresenter::ShowLoading() {
    if (_matchFinishPopup) _matchFinishPopup->ShowLoading(true);
}

void HalloweenLiveEventEndMatchPresenter::HideLoading() {
    if (_matchFinishPopup) _matchFinishPopup->ShowLoading(false);
}

void HalloweenLiveEventEndMatchPresenter::OnMatchResultReported(const MatchResultData& result) {
    HideLoading();
    UpdateMatchFinishPopup(result);
}

void HalloweenLiveEventEndMatchPresenter::OnMatchResultReceivedError(const std::string& errorCode) {
    if (_matchFinishPopup) {
        _matchFinishPopup->SetErrorText(Localization::Format("LiveEventHalloweenReportFailed", errorCode));
    }
}

void HalloweenLiveEventEndMatchPresenter::UpdateMatchFinishPopup(const MatchResultData& result) {
    HalloweenLiveEventMatchFinishPopup& popup = *_matchFinishPopup;
    popup.SetGearAndWeaponBonusText(Upper("LiveEventHalloweenGearWeaponBonus"));
    popup.SetGearAndWeaponBonusPoints(Grouped(result.WeaponAndGearsBonus));
    popup.SetPointsText(Upper("PvpPoints"));
    popup.SetZombiesText(Upper("LiveEventHalloweenZombies"));
    popup.SetLostPercentDueDeathText(ToUpper(
        Localization::Format("LiveEventHalloweenDueDeath",
                             Grouped(static_cast<std::int64_t>(result.ZombieKilledScorePercentLostDueDeath * 100)))));
    popup.SetZombiesScoreText(Grouped(result.ZombieKilledScore));
    popup.SetZombieLostScoreText(Grouped(result.ZombieKilledScoreLostDueDeath));
    popup.ShowLostZombieScore(result.HasDied);
    popup.SetNoDamageText(Upper("LiveEventHalloweenNoDamage"));
    popup.SetNoDamageScore(Grouped(result.NoDamageScore));
    popup.ShowNoDamageSuccess(!result.TookDamage);
    popup.SetTotalScoreLabel(Upper("RewardTotal"));
    popup.SetTotalScore(result.TotalScore);
    popup.SetGearButtonText(Upper("GearButton"));
    popup.SetArsenalButtonText(Upper("ArsenalButton"));
    popup.SetContinueButtonText(Upper("Continue"));
    popup.SetPrizeListTitle(
        ToUpper(Localization::Format("LiveEventHalloweenReachNextMilestone", result.MilestoneConfig.CurrentMilestone)));

    const WinStreakConfig& streak = result.WinStreakConfig;
    if (const Ref<StreakView>& view = popup.WinStreakView()) {
        view->SetTitle(Upper("LiveEventWinStreak"));
        view->SetSubtitle(ToUpper(Localization::Format("LiveEventTier", streak.Tier)));
        view->SetValue(Format("{0}X", streak.Multiplier));
        view->SetBars(streak.TotalStreaks, streak.CurrentStreak);
        view->SetMaxedOut(streak.IsInLastTier);
    }

    const MilestoneConfig& milestone = result.MilestoneConfig;
    if (const Ref<MilestoneView>& view = popup.GetMilestoneView()) {
        view->SetTitle(ToUpper(Localization::Format("LiveEventMilestone", milestone.CurrentMilestone)));
        view->SetSubtitle(Format("+{0}", result.TotalScore));
        view->SetProgressBarText(Format("{0}/{1}", core::FormattedString(milestone.CurrentPoints),
                                        core::FormattedString(milestone.PointsToNextMilestone)));
        view->SetProgressBarRatio(milestone.PointsToNextMilestone > 0
                                      ? static_cast<float>(milestone.CurrentPoints) /
                                            static_cast<float>(milestone.PointsToNextMilestone)
                                      : 0.0F);
    }

    const auto cards = popup.PrizeCards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        if (i < result.Rewards.size()) {
            SetPopupReward(*cards[i], result.Rewards[i]);
        } else {
            cards[i]->Hide();
        }
    }
    popup.SetTitle(Upper(result.HasDied ? "LiveEventHalloweenFailTitle" : "LiveEventHalloweenSuccessTitle"));
    popup.SetSubtitle(Localization::Get(result.HasDied ? "LiveEventHalloweenFailDescription"
                                                       : "LiveEventHalloweenSuccessDescription"));
}

void HalloweenLiveEventEndMatchPresenter::SetPopupReward(HalloweenLiveEventPrizeCardView& card,
                                                         const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) {
    switch (reward.RewardType) {
        case RewardType::Gear: card.SetGearPrize(reward.RewardId, Localization::Get(reward.RewardTitle)); break;
        case RewardType::Weapon: card.SetWeaponPrize(reward.RewardId, Localization::Get(reward.RewardTitle)); break;
        case RewardType::Gem: card.SetGemsPrize(reward.RewardTitle); break;
        case RewardType::Gold: card.SetGoldPrize(reward.RewardTitle); break;
        case RewardType::Token: card.SetTokensPrize(reward.RewardTitle); break;
        case RewardType::GenericCurrency: card.SetCurrencyPrize(reward.RewardId, reward.RewardTitle); break;
        case RewardType::SpecialBullets: card.SetSpecialBulletPrize(reward.RewardId, reward.RewardTitle); break;
        default: break;
    }
}

void HalloweenLiveEventEndMatchPresenter::ClearGameplayStaticData() {
    HalloweenLiveEventGameplayStaticData::Clear();
}

void HalloweenLiveEventEndMatchPresenter::GoToMenusUI() {
    ClearGameplayStaticData();
    App::GotoMenus(menus::MenusScreen::Home);
}

void HalloweenLiveEventEndMatchPresenter::GoToGearsMenu() {
    ClearGameplayStaticData();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::GearStoreMain);
    App::GotoMenus(menus::MenusScreen::Home);
}

void HalloweenLiveEventEndMatchPresenter::GoToArsenal() {
    ClearGameplayStaticData();
    App::MenuMusic().PlayPressArsenalClip();
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::Arsenal, App::User().SelectedWeapon());
    App::GotoMenus(menus::MenusScreen::Home);
}

// The composer

HalloweenLiveEventEndMatchComposer::HalloweenLiveEventEndMatchComposer(ui::PopupFactory& popupFactory,
                                                                       HalloweenLiveEventHub& eventHub)
    : _popupFactory(&popupFactory) {
    if (const Ref<HalloweenLiveEventUIResourceProvider> resources = HalloweenLiveEventUIResourceProvider::Get()) {
        if (const Ref<SceneObject> popup = popupFactory.InstantiateView(resources->GetMatchFinishPopup())) {
            _matchFinishPopup = popup->GetComponent<HalloweenLiveEventMatchFinishPopup>();
        }
        if (const Ref<SceneObject> popup = popupFactory.InstantiateView(resources->GetWinStreackPopup())) {
            _keepStreakPopupView = popup->GetComponent<LiveEventKeepStreakPopupView>();
        }
    }
    _endMatchPresenter = std::make_unique<HalloweenLiveEventEndMatchPresenter>(eventHub, _matchFinishPopup);
}

HalloweenLiveEventEndMatchComposer::~HalloweenLiveEventEndMatchComposer() = default;

Ref<ui::ILoadingAndErrorPopup> HalloweenLiveEventEndMatchComposer::LoadingAndErrorPopup() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(*_popupFactory);
}

void HalloweenLiveEventEndMatchComposer::OnStartFeature() {
    ShowEndMatchPresenter();
    const auto& data = HalloweenLiveEventGameplayStaticData::Data();
    const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
    if (level && level->GetPlayerStatus().IsDead() && data && data->winStreak >= 1) ShowKeepWinStreakPopup();
}

void HalloweenLiveEventEndMatchComposer::ShowEndMatchPresenter() {
    _endMatchPresenter->Start();
    if (const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance()) {
        level->MatchFinish().ReportMatchFinish();
    }
}

void HalloweenLiveEventEndMatchComposer::ShowKeepWinStreakPopup() {
    const auto& data = HalloweenLiveEventGameplayStaticData::Data();
    const auto& event = HalloweenLiveEventGameplayStaticData::Event();
    if (!data || !event || !_keepStreakPopupView) return;
    const int price = data->GetWinStreakCost();
    const int displayPrice = static_cast<int>(store::UiHardCurrencyMultiplier::GetDisplayValue(price));
    const int bucket = data->winStreakTierBucket;
    _keepStreakPopupView->ShowKeepStreak(
        {.LiveEventLocalizationString = event->localizationKey,
         .WinStreakBars = bucket,
         .WinStreak = bucket > 0 ? data->winStreak % bucket : 0,
         .Tier = data->GetWinStreakTier() + 1,
         .Price = displayPrice,
         .Multiplier = data->GetWinStreakMultiplier(),
         .IsLastTier = data->IsOnLastTier()},
        Guard(this, [this, price, displayPrice] { CheckEnoughCurrency(price, displayPrice); }));
    LiveEventsAnalytics::LogWinStreakLostPopup(*event, true, price);
}

void HalloweenLiveEventEndMatchComposer::CheckEnoughCurrency(int price, int displayPrice) {
    if (App::User().HardCurrency() < price) {
        App::Store().ShowNotEnoughCurrency(
            {.Currency = store::Currency::Hard,
             .AmountNeeded = displayPrice,
             .Trigged = "HalloweenKeepWinStreak",
             .CurrencyBought = Guard(this, [this, price, displayPrice] { KeepWinStreak(price, displayPrice); })});
        return;
    }
    KeepWinStreak(price, displayPrice);
}

void HalloweenLiveEventEndMatchComposer::KeepWinStreak(int price, int displayPrice) {
    const Ref<store::BuyConfirmationGeneric> confirmation = _popupFactory->Get<store::BuyConfirmationGeneric>();
    if (!confirmation) return;
    confirmation->Show(Localization::Get("ConfirmPurchaseTitle"),
                       Localization::Get("LiveEventHalloweenDontLoseWinStreak"), std::to_string(displayPrice), false,
                       Guard(this,
                             [this, price](bool confirmed) {
                                 if (!confirmed) return;
                                 _keepWinStreakPrice = price;
                                 LoadingAndErrorPopup()->ShowLoading(true);
                                 const Ref<HalloweenLiveEventLevelController> level =
                                     HalloweenLiveEventLevelController::HalloweenInstance();
                                 if (const auto& event = HalloweenLiveEventGameplayStaticData::Event()) {
                                     LiveEventsAnalytics::LogBoughtKeepWinStreak(*event, price);
                                 }
                                 if (!level) {
                                     OnKeepWinStreakResult("KVX-000");
                                     return;
                                 }
                                 level->MatchFinish().KeepWinStreak(
                                     Guard(this, [this](const std::string& code) { OnKeepWinStreakResult(code); }));
                             }),
                       "LiveEventHalloweenKeepIt");
}

void HalloweenLiveEventEndMatchComposer::OnKeepWinStreakResult(const std::string& code) {
    if (!code.empty()) {
        LoadingAndErrorPopup()->ShowError(code);
        return;
    }
    store::ProfileRewardApplier().GiveDiamonds(-_keepWinStreakPrice);
    if (const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance()) {
        level->MatchFinish().ReportMatchFinishFromKeepWinStreak();
    }
    if (_keepStreakPopupView) _keepStreakPopupView->Dismiss();
    LoadingAndErrorPopup()->Dismiss(false);
}

void HalloweenLiveEventEndMatchComposer::OnDisposeFeature() {
    _endMatchPresenter->Dispose();
}

// The screen

HalloweenLiveEventEndMatchScreenViewController::HalloweenLiveEventEndMatchScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : ScreenViewController(menus::MenusScreen::HalloweenLiveEventEndMatch),
      _popupFactory(input.PopupRepository),
      _eventHub(std::make_unique<HalloweenLiveEventHub>()) {}

HalloweenLiveEventEndMatchScreenViewController::~HalloweenLiveEventEndMatchScreenViewController() = default;

void HalloweenLiveEventEndMatchScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    _eventHub->Start();
    if (!_endMatchComposer && _popupFactory) {
        _endMatchComposer = std::make_shared<HalloweenLiveEventEndMatchComposer>(*_popupFactory, *_eventHub);
    }
    if (_endMatchComposer) _endMatchComposer->StartFeature();
}

void HalloweenLiveEventEndMatchScreenViewController::OnDismiss() {
    ScreenViewController::OnDismiss();
    _eventHub->Dispose();
    if (_endMatchComposer) _endMatchComposer->DisposeFeature();
}

}  // namespace karvex::liveevents::halloween
