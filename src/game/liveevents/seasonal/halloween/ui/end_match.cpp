/*
 * Runs the summary popup at the end of a Halloween match. The presenter shows the popup in its
 * loading state, waits for the hub to report the match's result, then fills in the scores, win
 * streak, milestone and prizes, with a title that depends on whether the player died. The popup's
 * buttons clear the match's static data and lead to the menus. The mode's hook for a kept win
 * streak and the explicit instantiations of the shared end screen templates are here as well.
 */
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
#include "game/liveevents/seasonal/end_match_impl.h"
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

using seasonal::EndMatchPopupFiller;

// The presenter

HalloweenLiveEventEndMatchPresenter::HalloweenLiveEventEndMatchPresenter(
    HalloweenLiveEventHub& eventHub, Ref<HalloweenLiveEventMatchFinishPopup> matchFinishPopup)
    : _eventHub(eventHub), _matchFinishPopup(std::move(matchFinishPopup)) {}

void HalloweenLiveEventEndMatchPresenter::Start() {
    // Without a popup nothing is subscribed either, neither to the hub nor to buttons.
    if (!_matchFinishPopup) return;
    _matchFinishPopup->Show();
    // The popup is on screen before there is a result, so the loading state covers the wait until
    // OnMatchResultReported ends it.
    ShowLoading(true);
    _eventHub.MatchResultReported.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::OnMatchResultReported);
    _eventHub.MatchResultReceivedError.Subscribe(this,
                                                 &HalloweenLiveEventEndMatchPresenter::OnMatchResultReceivedError);
    _matchFinishPopup->GearButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToGearsMenu);
    _matchFinishPopup->ArsenalButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToArsenal);
    _matchFinishPopup->ContinueButtonPressed.Subscribe(this, &HalloweenLiveEventEndMatchPresenter::GoToMenusUI);
}

// The hub's subscriptions go too: the presenter is disposed as its screen goes, and a report answered after that has
// no popup of this screen to fill.
void HalloweenLiveEventEndMatchPresenter::Dispose() {
    _eventHub.MatchResultReported.UnsubscribeAll(this);
    _eventHub.MatchResultReceivedError.UnsubscribeAll(this);
    // This check comes after the hub's part on purpose: a popup that is already gone must not keep
    // the presenter subscribed to the hub.
    if (!_matchFinishPopup) return;
    _matchFinishPopup->GearButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->ArsenalButtonPressed.UnsubscribeAll(this);
    _matchFinishPopup->ContinueButtonPressed.UnsubscribeAll(this);
}

void HalloweenLiveEventEndMatchPresenter::ShowLoading(bool show) {
    if (_matchFinishPopup) _matchFinishPopup->ShowLoading(show);
}

void HalloweenLiveEventEndMatchPresenter::OnMatchResultReported(const MatchResultData& result) {
    ShowLoading(false);
    UpdateMatchFinishPopup(result);
}

void HalloweenLiveEventEndMatchPresenter::OnMatchResultReceivedError(const std::string& errorCode) {
    // The client's figures are already shown and would pass for points counted: the error says they may not be.
    if (_matchFinishPopup) {
        // The error code fills the placeholder of the localized message, so the player sees which
        // error it was.
        _matchFinishPopup->SetErrorText(Localization::Format("LiveEventHalloweenReportFailed", errorCode));
    }
}

// Writes the whole popup from one result and keeps nothing in the presenter, so a further report
// simply overwrites the earlier values. The outcome's title and subtitle come last, from one of
// the two methods below.
void HalloweenLiveEventEndMatchPresenter::UpdateMatchFinishPopup(const MatchResultData& result) {
    HalloweenLiveEventMatchFinishPopup& popup = *_matchFinishPopup;
    popup.SetGearAndWeaponBonusText(EndMatchPopupFiller::Upper("LiveEventHalloweenGearWeaponBonus"));
    popup.SetGearAndWeaponBonusPoints(EndMatchPopupFiller::Grouped(result.WeaponAndGearsBonus));
    popup.SetPointsText(EndMatchPopupFiller::Upper("PvpPoints"));
    popup.SetZombiesText(EndMatchPopupFiller::Upper("LiveEventHalloweenZombies"));
    // Upper case is applied after the percentage has been inserted, so it covers the finished text
    // and not just the pattern.
    popup.SetLostPercentDueDeathText(ToUpper(Localization::Format(
        "LiveEventHalloweenDueDeath", EndMatchPopupFiller::Percent(result.ZombieKilledScorePercentLostDueDeath))));
    popup.SetZombiesScoreText(EndMatchPopupFiller::Grouped(result.ZombieKilledScore));
    popup.SetZombieLostScoreText(EndMatchPopupFiller::Grouped(result.ZombieKilledScoreLostDueDeath));
    // The lost score and its percentage are written in either case; this switch decides whether
    // the player sees them, and a survivor does not.
    popup.ShowLostZombieScore(result.HasDied);
    popup.SetNoDamageText(EndMatchPopupFiller::Upper("LiveEventHalloweenNoDamage"));
    popup.SetNoDamageScore(EndMatchPopupFiller::Grouped(result.NoDamageScore));
    // The flag is inverted: the success mark belongs to a match in which no damage was taken.
    popup.ShowNoDamageSuccess(!result.TookDamage);
    popup.SetTotalScoreLabel(EndMatchPopupFiller::Upper("RewardTotal"));
    // The total goes in as a number, unlike the scores above, which are turned into grouped text
    // first.
    popup.SetTotalScore(result.TotalScore);
    popup.SetGearButtonText(EndMatchPopupFiller::Upper("GearButton"));
    popup.SetArsenalButtonText(EndMatchPopupFiller::Upper("ArsenalButton"));
    popup.SetContinueButtonText(EndMatchPopupFiller::Upper("Continue"));
    // Names the milestone by its number as it stands in the configuration, counted from one,
    // whereas the briefing's text keys count from zero: milestone 3 appears here as 3 and there as
    // 2.
    popup.SetPrizeListTitle(
        ToUpper(Localization::Format("LiveEventHalloweenReachNextMilestone", result.MilestoneConfig.CurrentMilestone)));

    EndMatchPopupFiller::SetWinStreakData(popup.WinStreakView(), result.WinStreakConfig);

    // Takes the match's total next to the milestone configuration, so both must come from the same
    // result.
    EndMatchPopupFiller::SetMilestoneData(popup.MilestoneView(), result.MilestoneConfig, result.TotalScore, true);

    EndMatchPopupFiller::SetPrizes(popup.PrizeCards(), result.Rewards);
    // The same flag that shows the lost score picks the wording, which keeps the title and the
    // score lines in agreement.
    if (result.HasDied) {
        UpdateMatchFinishPopupForFail();
    } else {
        UpdateMatchFinishPopupForWin();
    }
}

void HalloweenLiveEventEndMatchPresenter::UpdateMatchFinishPopupForWin() {
    _matchFinishPopup->SetTitle(EndMatchPopupFiller::Upper("LiveEventHalloweenSuccessTitle"));
    // The subtitle keeps the case of its translation; just the title is put in upper case.
    _matchFinishPopup->SetSubtitle(Localization::Get("LiveEventHalloweenSuccessDescription"));
}

void HalloweenLiveEventEndMatchPresenter::UpdateMatchFinishPopupForFail() {
    _matchFinishPopup->SetTitle(EndMatchPopupFiller::Upper("LiveEventHalloweenFailTitle"));
    _matchFinishPopup->SetSubtitle(Localization::Get("LiveEventHalloweenFailDescription"));
}

void HalloweenLiveEventEndMatchPresenter::SetPopupReward(HalloweenLiveEventPrizeCardView& card,
                                                         const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) {
    EndMatchPopupFiller::SetPopupReward(card, reward);
}

void HalloweenLiveEventEndMatchPresenter::ClearGameplayStaticData() {
    // This is the same static data from which the briefing's composer takes its event, so whatever
    // still needs the event has to read it before one of the exits below runs.
    HalloweenLiveEventGameplayStaticData::Clear();
}

void HalloweenLiveEventEndMatchPresenter::GoToMenusUI() {
    // The three exits share this order: the match's static data is cleared first, then the menus
    // are opened. A new exit should do the same, or the finished match's data would stay behind.
    ClearGameplayStaticData();
    // No target screen is named here, while the other two exits ask for a particular one.
    EndMatchPopupFiller::GoToMenus(std::nullopt);
}

void HalloweenLiveEventEndMatchPresenter::GoToGearsMenu() {
    ClearGameplayStaticData();
    EndMatchPopupFiller::GoToMenus(menus::MenusScreen::GearStoreMain);
}

void HalloweenLiveEventEndMatchPresenter::GoToArsenal() {
    ClearGameplayStaticData();
    // This exit alone plays a clip of its own, and it does so before the menus are requested.
    App::MenuMusic().PlayPressArsenalClip();
    EndMatchPopupFiller::GoToMenus(menus::MenusScreen::Arsenal);
}

// The mode's parts of the end screen

void HalloweenMode::OnWinStreakKept(EndMatchPresenter& /*presenter*/) {
    // The kept streak is reported through the level that is still current. With no level left
    // there is nothing to report through, and the call does nothing.
    if (const Ref<HalloweenLiveEventLevelController> level = CurrentLevel()) {
        level->MatchFinish().ReportMatchFinishFromKeepWinStreak();
    }
}

}  // namespace karvex::liveevents::halloween

// These stand outside the mode's namespace because an explicit instantiation has to appear in a
// namespace that encloses its template, and the templates live in the seasonal one. They generate
// the shared members for this mode in this file, which includes the implementation header.
template class karvex::liveevents::seasonal::SeasonalLiveEventEndMatchComposer<
    karvex::liveevents::halloween::HalloweenMode>;
template class karvex::liveevents::seasonal::SeasonalLiveEventEndMatchScreenViewController<
    karvex::liveevents::halloween::HalloweenMode>;
