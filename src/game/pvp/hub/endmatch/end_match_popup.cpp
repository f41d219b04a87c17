/*
 * Shows the end of a match as a scoreboard, then a reward page, then an optional head-hunters
 * summary, and finally moves the level on. The popup switches its views and passes on their
 * signals, while the presenter fills them and tracks the player's progress in _state. A result
 * from the hub fills the reward page first and then the scoreboard, which ends the Loading state.
 * The Next button makes the popup itself turn to the rewards; the presenter follows through
 * StartRewardsAnimation and FinishedRewardsAnimation. Steps after the reward page wait in
 * _nextActions and must be queued before the result arrives, because the exit button's label
 * depends on them.
 */
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "engine/text/markup.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/leagues/audio/pvp_audio.h"

#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/game_countries.h"
#include "game/clans/model/clan_records.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/liveevents/seasonal/headhunters/headhunters_summary.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_player.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/hub/endmatch/end_match_report.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/match/match_result.h"
#include "game/pvp/match/pvp_match_event_hub.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaEndMatchHUDPopup);

namespace {

// Takes a text key, not a text: the translation is looked up first and then put in capitals by the
// current culture's rules, which differ between languages.
std::string Upper(const std::string& key) {
    return ToUpper(Localization::Get(key), Culture::Current());
}

}  // namespace

// The popup's methods use the reward view, the scoreboard and the effects without a null test, so
// these have to be bound before any of them runs.
void ArenaEndMatchHUDPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("rewardView", _rewardView);
    fields.Required("scoreboardView", _scoreboardView);
    fields.Required("rewardViewEffects", _rewardViewEffects);
    fields.Required("headHuntersSummaryView", _headHuntersSummaryView);
}

// This and the next three hand out the views' own signals by reference. The presenter can listen
// without knowing which view raises what, but needs the popup alive to subscribe or unsubscribe.
Signal<>& ArenaEndMatchHUDPopup::FinishedRewardsAnimation() const {
    return _rewardViewEffects->FinishedAnimation;
}

Signal<>& ArenaEndMatchHUDPopup::PlayAgainButtonPressed() const {
    return _rewardView->PlayAgainButtonPressed;
}

Signal<>& ArenaEndMatchHUDPopup::DoubleRewardConfirmationButtonPressed() const {
    return _rewardView->DoubleRewardConfirmationButtonPressed();
}

Signal<>& ArenaEndMatchHUDPopup::ExitButtonPressed() const {
    return _rewardView->ExitButtonPressed;
}

void ArenaEndMatchHUDPopup::OnCreate() {
    PopupView::OnCreate();
    // The button goes straight to ShowRewards without asking the presenter, which hears of the
    // step by StartRewardsAnimation.
    _scoreboardView->NextButtonPressed.Subscribe(this, &ArenaEndMatchHUDPopup::ShowRewards);
}

void ArenaEndMatchHUDPopup::OnDestroy() {
    _scoreboardView->NextButtonPressed.UnsubscribeAll(this);
    _matchRewardsAudio = nullptr;
    PopupView::OnDestroy();
}

// The two flags are only stored here. ShowRewardView reads them when the player moves on, so the
// setters can still change them while the scoreboard is up.
void ArenaEndMatchHUDPopup::Show(bool showPvpCoinDoubleReward, bool showDetailedScore) {
    _showPvpCoinDoubleReward = showPvpCoinDoubleReward;
    _showDetailedScore = showDetailedScore;
    ShowScoreboardView();
}

void ArenaEndMatchHUDPopup::ShowScoreboardView() {
    _scoreboardView->GetSceneObject().SetActive(true);
}

void ArenaEndMatchHUDPopup::HideScoreboardView() {
    _scoreboardView->GetSceneObject().SetActive(false);
}

void ArenaEndMatchHUDPopup::SetRewardViewData(const std::function<void(PvpEndMatchRewardView::Data&)>& action) {
    _rewardView->SetData(action);
}

void ArenaEndMatchHUDPopup::SetScoreboardViewData(const PvpEndMatchScoreboardView::ViewInfo* viewInfo,
                                                  const PvpAudioMatchRewardsController* matchRewardsAudio,
                                                  const std::function<void(PvpEndMatchScoreboardView::Data&)>& action) {
    _scoreboardView->SetData(action);
    _matchRewardsAudio = matchRewardsAudio;
    // Nine column titles, matched by position: rank, player, report, defense, weapon damage, kills
    // and deaths, score, pattern, decal. A column added to the rows needs its title at the same
    // place.
    _scoreboardView->LocalizeHeader(
        {Localization::Get("PvpRank"), Localization::Get("Player"), Localization::Get("ReportPlayerPopupTitleLable"),
         PvpRevampLocalization::TotalDefenseDescription(), Localization::Get("WeaponDamage"),
         Localization::Get("ArenaUIColumnKD"), Localization::Get("ArenaUIColumnScore"), Localization::Get("Pattern"),
         Localization::Get("Decal")});
    // Without view info the header and labels are still set, and the rows stay as they were.
    if (viewInfo) _scoreboardView->SetScoreboardViewInfo(*viewInfo);
}

void ArenaEndMatchHUDPopup::SetReportablePlayers(const std::set<std::string>& reportedPlayers) {
    _scoreboardView->ToggleReportButtons(reportedPlayers);
}

// Reached from the Next button and from the back key alike. The signal at the end puts the
// presenter in RewardsAnimation, so that its next back key skips the reveal.
void ArenaEndMatchHUDPopup::ShowRewards() {
    if (_matchRewardsAudio) _matchRewardsAudio->PlayViewRewardsButtonClick();
    HideScoreboardView();
    ShowRewardView();
    StartRewardsAnimation();
}

void ArenaEndMatchHUDPopup::ShowRewardView() {
    _rewardView->GetSceneObject().SetActive(true);
    // Handed over before the reveal is built and played, so that the effects have their audio from
    // the first step. It is null when the scoreboard data was not set.
    _rewardViewEffects->SetAudioController(_matchRewardsAudio);
    _rewardViewEffects->ShowView(_showPvpCoinDoubleReward, _showDetailedScore).Play();
}

void ArenaEndMatchHUDPopup::HideRewards() {
    _rewardView->GetSceneObject().SetActive(false);
}

void ArenaEndMatchHUDPopup::SkipRewardsAnimation() {
    _rewardViewEffects->SkipAnimation();
}

void ArenaEndMatchHUDPopup::SetHeadHuntersSummaryData(
    const liveevents::headhunters::HeadHunterMissionData& data,
    std::shared_ptr<liveevents::headhunters::HeadHunterViewData> viewData, const std::string& localizationKey) {
    _headHuntersSummaryView->SetupData(data, std::move(viewData), localizationKey);
}

void ArenaEndMatchHUDPopup::ShowHeadHuntersSummary() {
    HideRewards();
    _headHuntersSummaryView->GetSceneObject().SetActive(true);
}

void ArenaEndMatchHUDPopup::Dismiss(bool instant) {
    // The back key: the presenter walks on.
    if (_closing) {
        PopupView::Dismiss(instant);
        return;
    }
    // Until Close has run, a dismissal is only a signal: OnBack in the presenter chooses between
    // the next page, a skip and the exit.
    Dismissed();
}

void ArenaEndMatchHUDPopup::Close() {
    // Set first, so that any Dismiss from here on takes the real path above instead of signalling
    // again.
    _closing = true;
    PopupView::Dismiss(false);
}

// Only stores what it is given; nothing is subscribed until Start. The hub, the providers, the
// report presenter and the audio are not owned and must outlive the presenter's use of them.
ArenaEndMatchHUDPresenter::ArenaEndMatchHUDPresenter(
    PvpMatchEventHub& pvpMatchEventHub, ArenaEndMatchHUDPopup& arenaEndMatchHud,
    Ref<subscriptions::MultiplayerSubscriptionPopup> multiplayerSubscriptionPopup,
    const IPatentTextureProvider& patentTextureProvider, const PatternInformationProvider& patternInfoProvider,
    const DecalInformationProvider& decalInfoProvider, ArenaEndMatchReportPresenter& arenaEndMatchReportPresenter,
    PvpAudioMatchRewardsController& matchRewardsAudio)
    : _pvpMatchEventHub(pvpMatchEventHub),
      _arenaEndMatchHud(&arenaEndMatchHud),
      _multiplayerSubscriptionPopup(std::move(multiplayerSubscriptionPopup)),
      _patentTextureProvider(patentTextureProvider),
      _patternInfoProvider(patternInfoProvider),
      _decalInfoProvider(decalInfoProvider),
      _arenaEndMatchReportPresenter(arenaEndMatchReportPresenter),
      _matchRewardsAudio(&matchRewardsAudio) {}

ArenaEndMatchHUDPresenter::~ArenaEndMatchHUDPresenter() = default;

// Asked afresh at each call, as is CanSubscribeOnPremiumPlus, so a subscription taken during the
// end of the match counts from the next question on.
bool ArenaEndMatchHUDPresenter::IsPremiumPlusSubscriber() const {
    return App::MultiplayerSubscriptionInteractor().IsSubscriber();
}

bool ArenaEndMatchHUDPresenter::CanSubscribeOnPremiumPlus() const {
    return App::MultiplayerSubscriptionInteractor().CanSubscribe();
}

bool ArenaEndMatchHUDPresenter::IsScoreMultiplierEnabled() const {
    // None until the server's configuration has come.
    const auto config = App::ServicesProvider().GetPvpInfoService().GetScoreMultiplierConfig();
    return config && config->Enabled;
}

void ArenaEndMatchHUDPresenter::Start() {
    // Kept for the whole end of the match: the final scores, the players behind the rows and the
    // way out are all read from this level.
    _match = ArenaLevelController::ArenaInstance();
    _started = true;
    // Subscribing is all that happens with the result here. The composer raises it after this
    // method returns, or later, when it comes in.
    _pvpMatchEventHub.MatchResultReceived.Subscribe(this, &ArenaEndMatchHUDPresenter::OnMatchResult);
    _arenaEndMatchHud->PlayAgainButtonPressed().Subscribe(this, [] {});
    _arenaEndMatchHud->ExitButtonPressed().Subscribe(this, &ArenaEndMatchHUDPresenter::OnExit);
    _arenaEndMatchHud->DoubleRewardConfirmationButtonPressed().Subscribe(this,
                                                                         &ArenaEndMatchHUDPresenter::OnDoubleReward);
    _arenaEndMatchHud->Dismissed.Subscribe(this, &ArenaEndMatchHUDPresenter::OnBack);
    _arenaEndMatchHud->FinishedRewardsAnimation().Subscribe(this, [this] { _state = ScreenState::Done; });
    _arenaEndMatchHud->StartRewardsAnimation.Subscribe(this, [this] { _state = ScreenState::RewardsAnimation; });
    _arenaEndMatchReportPresenter.ReportSentToServer.Subscribe(this,
                                                               &ArenaEndMatchHUDPresenter::UpdateReportablePlayers);
    _arenaEndMatchHud->Show();
    // Before the reward page, whose exit says whether a step follows.
    CheckNextActions();
}

// The state leaves Loading only at the end of FillScoreboard. A result that comes while the level
// has no final scores fills the reward page alone and leaves the door open for another.
void ArenaEndMatchHUDPresenter::OnMatchResult(const MatchResultInfo& result) {
    // One result per match: a second one would rebuild the pages under a player already past the scoreboard.
    if (_state != ScreenState::Loading) return;
    FillRewardPage(result);
    // The final scores are the level's.
    if (FinalScores()) FillScoreboard();
}

// With final scores of A, B and C, in that order, C is found at index 2 and gets place 3. An id
// that is not listed gets 1, the same as the winner, so the return value cannot tell whether the
// player took part.
int PlaceInFinalScores(const MatchEndResult& result, const std::string& publicId) {
    for (std::size_t index = 0; index < result.finalPlayerScores.size(); ++index) {
        if (result.finalPlayerScores[index].publicId == publicId) return static_cast<int>(index) + 1;
    }
    return 1;
}

// Points into the level's own result instead of copying it. Use it at once and do not store it: it
// is good only as long as the level keeps that result.
const MatchEndResult* ArenaEndMatchHUDPresenter::FinalScores() const {
    return _match && _match->matchResult() ? &*_match->matchResult() : nullptr;
}

int ArenaEndMatchHUDPresenter::GetPlayerRank() const {
    const MatchEndResult* finalScores = FinalScores();
    return finalScores ? PlaceInFinalScores(*finalScores, App::PvpManager().Player().publicId) : 1;
}

void ArenaEndMatchHUDPresenter::FillRewardPage(const MatchResultInfo& result) {
    // The subscription decides only which set of PvP coin amounts is shown; the score reward is
    // the same for both.
    const bool subscriber = IsPremiumPlusSubscriber();
    const MatchResultInfo::PvpTokenRewardInfo& pvpTokenReward =
        subscriber ? result.PvpTokenRewardForSubscriber : result.PvpTokenReward;
    const MatchResultInfo::ScoreRewardInfo& scoreReward = result.ScoreRewardRewardInfo;
    const int rank = GetPlayerRank();
    const bool detailed = IsScoreMultiplierEnabled();
    // Settled once, as the page is filled: "Next" when a step is queued, "PvpExit" when none is. A
    // step queued later would not change the button.
    const std::string exitKey = GetNextOrExitLabelKey();
    // The function captures this method's locals by reference, so the view has to run it during
    // the call and must not keep it for later.
    _arenaEndMatchHud->SetRewardViewData([&](PvpEndMatchRewardView::Data& data) {
        data.IsPremiumPlusSubscriber = IsPremiumPlusSubscriber();
        data.showDetailedScore = detailed;
        data.Value.Ranking = rank;
        data.Value.Trophies = result.Trophies;
        data.Value.MatchScore = result.Score;
        data.Value.MatchScoreBaseReward = scoreReward.BaseReward;
        data.Value.MatchScoreLeagueReward = scoreReward.LeagueReward;
        data.Value.PvpCoinsBaseReward = pvpTokenReward.BaseReward;
        data.Value.PvpCoinsScoreReward = pvpTokenReward.ScoreReward;
        data.Value.PvpCoinsLeagueReward = pvpTokenReward.LeagueReward;
        data.Value.PvpDoubleRewardMultiplier = pvpDoubleRewardMultiplier;
        data.Label.Title = Upper(keyRewardViewTitle);
        data.Label.PlayAgainButton = Upper(keyPlayAgainButton);
        data.Label.ExitButton = Upper(exitKey);
        data.Label.RankingCardTitle = Upper(keyRankingCardTitle);
        data.Label.TrophiesCardTitle = Upper(keyTrophiesCardTitle);
        data.Label.MatchScoreCardTitle = Upper(keyMatchScoreCardTitle);
        data.Label.MatchScoreCardSubtitle = Upper(keyMatchScoreCardSubtitle);
        data.Label.MatchScoreCardBaseRewardTitle = Localization::Get(keyMatchScoreCardBaseRewardTitle);
        data.Label.MatchScoreCardLeagueRewardTitle = Localization::Get(keyMatchScoreCardLeagueRewardTitle);
        data.Label.PvpCoinsCardTitle = Upper(keyPvpCoinsCardTitle);
        data.Label.PvpCoinsCardSubtitle = Upper(keyPvpCoinsCardSubtitle);
        data.Label.PvpCoinsCardBaseRewardTitle = Localization::Get(keyPvpCoinsCardBaseRewardTitle);
        data.Label.PvpCoinsCardScoreRewardTitle = Localization::Get(keyPvpCoinsCardScoreRewardTitle);
        data.Label.PvpCoinsCardLeagueRewardTitle = Localization::Get(keyPvpCoinsCardLeagueRewardTitle);
        data.Label.PvpDoubleRewardHeaderMessage = Upper(keyPvpDoubleRewardHeaderMessage);
        data.Label.PvpDoubleRewardConfirmationButtonText = Upper(keyPvpDoubleRewardConfirmationButtonText);
    });
}

// Builds one row per final score whose player the level still knows. Each row's report button ends
// up at the handlers copied here, so a listener of ReportPlayerClicked has to subscribe before the
// scoreboard is filled; the composer does so before it starts the presenter.
PvpEndMatchScoreboardView::ViewInfo ArenaEndMatchHUDPresenter::GetScoreboardViewInfo() const {
    PvpEndMatchScoreboardView::ViewInfo info;
    info.MatchRewardsAudio = _matchRewardsAudio;
    // The handlers as they stand now, as the rows are filled.
    info.OnReportClick = [handlers = ReportPlayerClicked](const ReportPlayerInfo& player) { handlers(player); };
    const MatchEndResult* finalScores = FinalScores();
    // Without final scores the caller still gets the audio and the click handler, with an empty
    // list of rows.
    if (!finalScores) return info;
    const MatchEndResult& result = *finalScores;
    for (std::size_t index = 0; index < result.finalPlayerScores.size(); ++index) {
        const FinalPlayerScore& entry = result.finalPlayerScores[index];
        const ArenaPlayer* player = _match->FindPlayer(entry.publicId);
        // A score that names nobody of the match has no row; the others keep their place in the final scores, as the
        // ranking card counts it.
        if (!player) continue;
        PvpEndMatchScoreBoardItemView::ViewInfo row;
        row.PlayerID = player->PublicId();
        // Counted from the score's index, not from the rows made so far: of four scores whose
        // second has no player, the rows read 1, 3 and 4.
        row.PositionLabel = std::to_string(index + 1);
        row.Patent = _patentTextureProvider.GetPatentTexture(player->Patent());
        row.CountryFlag = clans::GameCountries::GetFlagByCountryCode(player->CountryFlag());
        // Player and clan names are the players' own text: shown as written, never read as markup.
        row.PlayerNameWithClan = EscapeMarkup(player->NameForCanvas());
        // A clan with an empty display name is left out, or the row would end in empty brackets.
        // Both names are escaped before they are formatted, so the colour tag of the template is
        // the only live markup: player Ann of clan Fox reads Ann (Fox), with the bracketed part
        // coloured.
        if (const clans::ClanInfo* clan = player->ClanInfo(); clan && !clan->NameForCanvas().empty()) {
            row.PlayerNameWithClan = Format("{0} <color=#{1}>({2})</color>", EscapeMarkup(player->NameForCanvas()),
                                            clanStringColor, EscapeMarkup(clan->Name()));
        }
        row.GearRating = player->MaxHealth();
        row.WeaponData = App::User().GetGearFromId(player->CurrentWeapon());
        const gear::GearManager& gears = App::GearManager();
        const Ref<gear::PatternData> pattern = gears.GetPatternById(player->pattern);
        const Ref<gear::DecalData> decal = gears.GetDecalById(player->decal);
        const float base = static_cast<float>(player->ArenaInfo().weaponDamage);
        // Fresh for each row, so that one player's boosts do not carry over to the next. It may
        // stay empty, when the player has neither pattern nor decal.
        ArenaBoostCalculator::Boosts boosts;
        if (pattern) boosts.emplace_back(pattern.Get());
        if (decal) boosts.emplace_back(decal.Get());
        // The calculator's value is the gain, not the total, so it is added to the base. A base of
        // 100 with a gain of 12.6 makes 112.6 and shows as 112: the fraction is cut after the sum,
        // not before.
        row.WeaponDamage = static_cast<int>(std::floor(base + ArenaBoostCalculator::GetBoostedDamage(boosts, base)));
        // A pair of counts, not a quotient: 7 kills and 3 deaths read "7/3", and no deaths need no
        // special case.
        row.KillDeathRatio = std::to_string(entry.kills) + "/" + std::to_string(entry.deaths);
        // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
        row.Score = localization::Number(entry.score);
        // An id without pattern data leaves the row's pattern fields at their defaults. The text
        // depends only on the pattern being seasonal, the flag below also on the dates, so outside
        // its season a pattern keeps the seasonal text with the flag off.
        if (pattern) {
            row.PatternDescription = pattern->Seasonal() ? _patternInfoProvider.GetSeasonalDescriptionOneLine(*pattern)
                                                         : _patternInfoProvider.GetDescription(*pattern);
            row.PatternTexture = _patternInfoProvider.GetTexture(player->pattern);
            // Seasonal only while its season, lengthened by its own duration, runs.
            row.IsPatternSeasonal = pattern->Seasonal() && TemporaryBoostsConfig::Get().IsPatternInDatesToBeSeasonal(
                                                               player->pattern, pattern->Duration());
        }
        // The same rules as for the pattern, with the decal's own provider and dates.
        if (decal) {
            row.DecalDescription = decal->Seasonal() ? _decalInfoProvider.GetSeasonalDescriptionOneLine(*decal)
                                                     : _decalInfoProvider.GetDescription(*decal);
            row.DecalTexture = _decalInfoProvider.GetTexture(player->decal);
            row.IsDecalSeasonal = decal->Seasonal() && TemporaryBoostsConfig::Get().IsDecalInDatesToBeSeasonal(
                                                           player->decal, decal->Duration());
        }
        row.IsLocalPlayer = player->IsLocal();
        info.OrderedMatchPlayerScores.push_back(std::move(row));
    }
    return info;
}

// Puts the rows in first and then the report buttons, which are toggled on those rows. The state
// changes last, when the page is complete, and from then on the back key works and further results
// are ignored.
void ArenaEndMatchHUDPresenter::FillScoreboard() {
    const PvpEndMatchScoreboardView::ViewInfo info = GetScoreboardViewInfo();
    _arenaEndMatchHud->SetScoreboardViewData(&info, _matchRewardsAudio, [](PvpEndMatchScoreboardView::Data& data) {
        data.NextButtonLoading = false;
        data.Label.Title = Upper(keyScoreboardTitle);
        data.Label.NextButton = Upper(keyNextButtonTitle);
    });
    UpdateReportablePlayers();
    // Both flags are settled here, before the player can leave the scoreboard, because the reward
    // page reads them as it opens.
    _arenaEndMatchHud->SetShowDetailedScore(IsScoreMultiplierEnabled());
    _arenaEndMatchHud->SetShowPvpCoinDoubleReward(CanSubscribeOnPremiumPlus());
    _arenaEndMatchHud->ShowScoreboardView();
    _state = ScreenState::ScoreBoard;
}

// Runs when the scoreboard is filled and again after each report sent, so that the buttons follow
// the report presenter's set of reported players.
void ArenaEndMatchHUDPresenter::UpdateReportablePlayers() {
    _arenaEndMatchHud->SetReportablePlayers(_arenaEndMatchReportPresenter.reportedPlayers());
}

// One press moves one step: from the scoreboard to the rewards, from the running reveal to its
// end, then out. While Loading there is no page to leave, so the press does nothing.
void ArenaEndMatchHUDPresenter::OnBack() {
    switch (_state) {
        case ScreenState::Loading: return;
        case ScreenState::ScoreBoard:
            _state = ScreenState::RewardsAnimation;
            _arenaEndMatchHud->ShowRewards();
            return;
        case ScreenState::RewardsAnimation:
            // Set before the skip, so the next press leaves the screen without depending on the
            // effects to report their end.
            _state = ScreenState::Done;
            _arenaEndMatchHud->SkipRewardsAnimation();
            return;
        // Leaves directly, without taking the queued steps that the exit button goes through in
        // OnExit.
        case ScreenState::Done: ExitScreen(); return;
    }
}

void ArenaEndMatchHUDPresenter::OnExit() {
    if (!_nextActions.empty()) {
        // Taken out of the queue before it runs. The step asks for its own button's label, which
        // must no longer count the step itself, and it may call OnExit again. With one step
        // queued, the first press shows the summary, labelled as the exit, and the second leaves.
        const std::function<void()> next = std::move(_nextActions.front());
        _nextActions.pop_front();
        next();
        return;
    }
    ExitScreen();
}

void ArenaEndMatchHUDPresenter::CheckNextActions() {
    // The arena-over screen can be shown as the game shuts down; there are no live events to ask then.
    if (!App::IsValid() || !App::ServicesProvider().GetHeadHuntersLiveEventService().IsAnyEventActive()) return;
    // Each call while an event is active queues another summary, so this belongs in Start alone.
    _nextActions.push_back(Guard(this, [this] { ShowHeadHuntersSummary(); }));
}

void ArenaEndMatchHUDPresenter::ShowHeadHuntersSummary() {
    using namespace liveevents::headhunters;
    const std::optional<HeadHuntersEndMatchSummary> summary = HeadHuntersEndMatchSummary::Build();
    const liveevents::LiveEvent* event =
        App::ServicesProvider().GetHeadHuntersLiveEventService().GetFirstAvailableEvent();
    // The event may have ended since the match did: then there is nothing to show.
    if (!summary || !event || !_arenaEndMatchHud->HeadHuntersSummaryView()) {
        // This step has already left the queue, so the call goes on to the next one or out of the
        // match and cannot come back here for the same step.
        OnExit();
        return;
    }
    auto viewData = std::make_shared<HeadHunterViewData>();
    viewData->exitButtonLabel = Upper(GetNextOrExitLabelKey());
    // The summary's button uses the same way on as the reward page's, so further queued steps
    // would follow it.
    viewData->exitButtonPressed = Guard(this, [this] { OnExit(); });
    viewData->audioController = _matchRewardsAudio;
    summary->LogPointsScored();
    // Shown before it is filled: filling it starts its cards' animations and the routine that evens its texts' sizes,
    // and our engine runs neither on an object that is not active.
    _arenaEndMatchHud->ShowHeadHuntersSummary();
    _arenaEndMatchHud->SetHeadHuntersSummaryData(summary->MissionData(), std::move(viewData), event->localizationKey);
}

void ArenaEndMatchHUDPresenter::ExitScreen() {
    if (_matchRewardsAudio) _matchRewardsAudio->PlayExitButtonClick();
    // Only asks the level to go on. The popup stays up until Dispose closes it.
    if (_match) _match->Next();
}

void ArenaEndMatchHUDPresenter::OnDoubleReward() {
    // Asked again at the press, because the offer was decided when the scoreboard was filled and
    // may no longer hold.
    if (!CanSubscribeOnPremiumPlus()) return;
    // A scene without the offer's popup has nothing to show.
    const Ref<subscriptions::MultiplayerSubscriptionPopup> popup = _multiplayerSubscriptionPopup;
    if (!popup) return;
    // With the new perks the end-match popup is hidden and disposal is put off until their screen
    // is dismissed. Without them the offer simply opens, and the popup stays as it is.
    if (subscriptions::SubscriptionPerksRemoteConfig::Get().NewPerksEnabled()) {
        _arenaEndMatchHud->GetSceneObject().SetActive(false);
        // Set before the offer is shown: the arena-over screen makes way for the perks' screen,
        // and a Dispose during that time must leave the presenter and its popup intact.
        _shouldDispose = false;
        popup->OnSubscriptionPerksDismissed = Guard(this, [this] {
            _shouldDispose = true;
            // The popup may have gone with its scene while the perks were up, so it is tested
            // before it is shown again.
            if (_arenaEndMatchHud) _arenaEndMatchHud->GetSceneObject().SetActive(true);
        });
    }
    popup->Show();
}

void ArenaEndMatchHUDPresenter::Dispose() {
    // The composer tests the same flag before it calls; the test here also covers a direct call.
    if (!_shouldDispose) return;
    _started = false;
    // The audio belongs to the composer. From here on ExitScreen finds null and plays no sound.
    _matchRewardsAudio = nullptr;
    _pvpMatchEventHub.MatchResultReceived.UnsubscribeAll(this);
    // The popup is the level's scene object and may already be gone when the level is torn down.
    if (_arenaEndMatchHud) {
        _arenaEndMatchHud->PlayAgainButtonPressed().UnsubscribeAll(this);
        _arenaEndMatchHud->ExitButtonPressed().UnsubscribeAll(this);
        _arenaEndMatchHud->DoubleRewardConfirmationButtonPressed().UnsubscribeAll(this);
        _arenaEndMatchHud->Dismissed.UnsubscribeAll(this);
        _arenaEndMatchHud->FinishedRewardsAnimation().UnsubscribeAll(this);
        _arenaEndMatchHud->StartRewardsAnimation.UnsubscribeAll(this);
    }
    // Outside the test for the popup, because the report presenter is a separate object and has to
    // be released even when the popup has already gone.
    _arenaEndMatchReportPresenter.ReportSentToServer.UnsubscribeAll(this);
    if (!_arenaEndMatchHud) return;
    // Really closed: the popup's own dismissal only tells the back key to the presenter, which no longer listens, and
    // would leave the popup over the screens that follow the match.
    _arenaEndMatchHud->Close();
}

}  // namespace karvex::pvp
