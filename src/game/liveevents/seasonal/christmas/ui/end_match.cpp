/*
 * Shows how a Christmas match ended and leads the player back to the menus. The presenter opens
 * the popup in a waiting state and listens to the hub: the client's own result gives the title at
 * once, and the server's answer then fills in the figures and ends the waiting. If the answer is
 * an error, the client's result, kept since the report, is shown in its place. Each way out of the
 * popup clears the mode's static match data before it asks for the menus.
 */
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
#include "game/liveevents/seasonal/end_match_impl.h"
#include "game/liveevents/seasonal/halloween/ui/end_match.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/store/store.h"

namespace karvex::liveevents::christmas {

using localization::Localization;

using seasonal::EndMatchPopupFiller;

// The presenter

ChristmasLiveEventEndMatchPresenter::ChristmasLiveEventEndMatchPresenter(
    ChristmasLiveEventHub& eventHub, Ref<ChristmasLiveEventMatchFinishPopup> matchFinishPopup)
    : _eventHub(eventHub), _matchFinishPopup(std::move(matchFinishPopup)) {}

// Without a popup nothing is subscribed, so neither the hub nor a button calls this presenter.
// With one, the waiting state is set before the hub's events are subscribed, so an answer that
// arrives through them can only end it, not be covered by it.
void ChristmasLiveEventEndMatchPresenter::Start() {
    if (!_matchFinishPopup) return;
    _matchFinishPopup->Show();
    ShowLoading(true);
    _eventHub.MatchResultReported.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::OnMatchResultReported);
    _eventHub.MatchResultReceived.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::OnMatchResultReceived);
    _eventHub.MatchResultReceivedError.Subscribe(this,
                                                 &ChristmasLiveEventEndMatchPresenter::OnMatchResultReceivedError);
    _matchFinishPopup->GearButtonPressed.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToGearsMenu);
    _matchFinishPopup->UpgradesButtonPressed.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToUpgrades);
    _matchFinishPopup->ContinueButtonPressed.Subscribe(this, &ChristmasLiveEventEndMatchPresenter::GoToMenusUI);
}

// The hub's subscriptions go too: the presenter is disposed as its screen goes, and a report answered after that has
// no popup of this screen to fill.
void ChristmasLiveEventEndMatchPresenter::Dispose() {
    // The hub is released before the popup is checked: the popup may have gone since Start, while
    // the hub still holds this presenter's handlers.
    _eventHub.MatchResultReported.UnsubscribeAll(this);
    _eventHub.MatchResultReceived.UnsubscribeAll(this);
    _eventHub.MatchResultReceivedError.UnsubscribeAll(this);
    if (!_matchFinishPopup) return;
    _matchFinishPopup->GearButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->UpgradesButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->ContinueButtonPressed.UnsubscribeAll(this);
}

void ChristmasLiveEventEndMatchPresenter::ShowLoading(bool show) {
    if (_matchFinishPopup) _matchFinishPopup->ShowLoading(show);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReported(const MatchResultData& result) {
    // The copy is kept because the error event brings only a code, with no figures to show.
    _reported = result;
    UpdateTitleAndDescription(result);
    // The title is known now but the points are not, so the waiting goes on until the hub reports
    // an answer or an error.
    ShowLoading(true);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReceived(const MatchResultData& result) {
    ShowLoading(false);
    UpdateMatchFinishPopup(result);
}

void ChristmasLiveEventEndMatchPresenter::OnMatchResultReceivedError(const std::string& errorCode) {
    // Nothing would end the waiting: the client's estimate stands, with the error under it.
    ShowLoading(false);
    // An error that comes before any report finds no estimate; the popup then gets the error text
    // alone, without figures.
    if (_reported) UpdateMatchFinishPopup(*_reported);
    if (_matchFinishPopup) {
        _matchFinishPopup->SetErrorText(Localization::Format("LiveEventChristmasReportFailed", errorCode));
    }
}

// Title and subtitle are chosen by HasDied alone, whatever the score: a player who died with a
// high total still reads the fail texts.
void ChristmasLiveEventEndMatchPresenter::UpdateTitleAndDescription(const MatchResultData& result) {
    if (!_matchFinishPopup) return;
    _matchFinishPopup->SetTitle(
        EndMatchPopupFiller::Upper(result.HasDied ? "LiveEventChristmasFailTitle" : "LiveEventChristmasSuccessTitle"));
    _matchFinishPopup->SetSubtitle(Localization::Get(result.HasDied ? "LiveEventChristmasFailDescription"
                                                                    : "LiveEventChristmasSuccessDescription"));
}

void ChristmasLiveEventEndMatchPresenter::SetWinStreakData(const WinStreakConfig& streak) {
    if (!_matchFinishPopup) return;
    EndMatchPopupFiller::SetWinStreakData(_matchFinishPopup->WinStreakView(), streak);
}

// Serves both outcomes of the report: the server's result, and the client's estimate after an
// error. Every text is set again on each call, so nothing here depends on what the popup showed
// before.
void ChristmasLiveEventEndMatchPresenter::UpdateMatchFinishPopup(const MatchResultData& result) {
    if (!_matchFinishPopup) return;
    ChristmasLiveEventMatchFinishPopup& popup = *_matchFinishPopup;
    popup.SetGearAndWeaponBonusText(EndMatchPopupFiller::Upper("LiveEventChristmasGearWeaponBonus"));
    popup.SetGearAndWeaponBonusPoints(EndMatchPopupFiller::Grouped(result.GearAndWeaponUpgradeBonus));
    popup.SetPointsText(EndMatchPopupFiller::Upper("PvpPoints"));
    popup.SetKillsText(EndMatchPopupFiller::Upper("WeaponDetailsKillCount"));
    // The percentage has to be put into the localized text before the whole line is upper-cased,
    // so this line can't use Upper, which takes a bare key.
    popup.SetLostPercentDueDeathText(ToUpper(Localization::Format(
        "LiveEventChristmasDueDeath", EndMatchPopupFiller::Percent(result.EnemyKilledScorePercentLostDueDeath))));
    popup.SetKillsScoreText(EndMatchPopupFiller::Grouped(result.EnemyKilledScore));
    popup.SetKillsLostScoreText(EndMatchPopupFiller::Grouped(result.EnemyKilledScoreLostDueDeath));
    // The lost score and its percentage are filled in above for every result, but shown just for a
    // player who died.
    popup.ShowLostKillsScore(result.HasDied);
    popup.SetTotalScoreLabel(EndMatchPopupFiller::Upper("RewardTotal"));
    popup.SetTotalScore(result.TotalScore);
    popup.SetGearButtonText(EndMatchPopupFiller::Upper("GearButton"));
    popup.SetUpgradesButtonText(EndMatchPopupFiller::Upper("UpgradesButton"));
    popup.SetContinueButtonText(EndMatchPopupFiller::Upper("Continue"));
    popup.SetPrizeListTitle(
        ToUpper(Localization::Format("LiveEventChristmasReachNextMilestone", result.MilestoneConfig.CurrentMilestone)));
    SetWinStreakData(result.WinStreakConfig);

    // The milestone view gets the same TotalScore as the total above, so the two can't disagree.
    EndMatchPopupFiller::SetMilestoneData(popup.MilestoneView(), result.MilestoneConfig, result.TotalScore, false);

    EndMatchPopupFiller::SetPrizes(popup.PrizeCards(), result.Rewards);
    // Sets the title again from this result, so that title and figures have one source even where
    // the server's result differs from the one reported earlier.
    UpdateTitleAndDescription(result);
}

void ChristmasLiveEventEndMatchPresenter::SetPopupReward(halloween::HalloweenLiveEventPrizeCardView& card,
                                                         const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) {
    EndMatchPopupFiller::SetPopupReward(card, reward);
}

// Static because it touches nothing of the popup: the data belongs to the mode as a whole.
void ChristmasLiveEventEndMatchPresenter::ClearGameplayStaticData() {
    ChristmasLiveEventGameplayStaticData::Clear();
}

// The three exits differ only in the screen they name: none here, the gear store and the upgrades
// below. Each clears the static data first, so the finished match's data is dropped before the
// menus are asked for. A new exit has to do the same.
void ChristmasLiveEventEndMatchPresenter::GoToMenusUI() {
    ClearGameplayStaticData();
    EndMatchPopupFiller::GoToMenus(std::nullopt);
}

void ChristmasLiveEventEndMatchPresenter::GoToGearsMenu() {
    ClearGameplayStaticData();
    EndMatchPopupFiller::GoToMenus(menus::MenusScreen::GearStoreMain);
}

void ChristmasLiveEventEndMatchPresenter::GoToUpgrades() {
    ClearGameplayStaticData();
    EndMatchPopupFiller::GoToMenus(menus::MenusScreen::Upgrades);
}

// The mode's parts of the end screen

void ChristmasMode::OnWinStreakKept(EndMatchPresenter& presenter) {
    // Without static data the streak view is left as it is.
    if (const auto& data = ChristmasLiveEventGameplayStaticData::Data())
        presenter.SetWinStreakData(data->GetWinStreakConfig());
}

}  // namespace karvex::liveevents::christmas

// Instantiates the shared end screen templates for this mode, so their code for ChristmasMode is
// generated in this file. This has to stand outside the christmas namespace: an explicit
// instantiation is allowed only in a namespace that encloses the template's own, and christmas
// does not enclose seasonal.
template class karvex::liveevents::seasonal::SeasonalLiveEventEndMatchComposer<
    karvex::liveevents::christmas::ChristmasMode>;
template class karvex::liveevents::seasonal::SeasonalLiveEventEndMatchScreenViewController<
    karvex::liveevents::christmas::ChristmasMode>;
