#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/popups/popup_view.h"
#include "game/pvp/hub/endmatch/end_match_views.h"

namespace karvex::ui {
class PopupFactory;
}
namespace karvex::subscriptions {
class MultiplayerSubscriptionPopup;
}
namespace karvex::liveevents::headhunters {
class HeadHuntersEndMatchSummaryView;
struct HeadHunterMissionData;
struct HeadHunterViewData;
}  // namespace karvex::liveevents::headhunters

namespace karvex::pvp {

class ArenaEndMatchReportPresenter;
class ArenaLevelController;
class DecalInformationProvider;
class IPatentTextureProvider;
class PatternInformationProvider;
class PvpMatchEventHub;
struct MatchEndResult;
struct MatchResultInfo;

/// The 1-based place of the first of the final scores that is `publicId`'s; 1 when none is.
int PlaceInFinalScores(const MatchEndResult& result, const std::string& publicId);

/// The end of a PvP match: the scoreboard, then the reward page, then out of the match.
class ArenaEndMatchHUDPopup : public ui::PopupView {
public:
    using PopupView::Show;

    /// The back key's release: the popup stays on the screen and its presenter decides.
    Signal<> Dismissed;
    Signal<> StartRewardsAnimation;
    // The reward page's own events.
    Signal<>& FinishedRewardsAnimation() const;
    Signal<>& PlayAgainButtonPressed() const;
    Signal<>& DoubleRewardConfirmationButtonPressed() const;
    Signal<>& ExitButtonPressed() const;

    void Describe(Fields& fields) override;
    void Show(bool showPvpCoinDoubleReward, bool showDetailedScore);
    void ShowScoreboardView();
    void HideScoreboardView();
    void SetRewardViewData(const std::function<void(PvpEndMatchRewardView::Data&)>& action);
    void SetScoreboardViewData(const PvpEndMatchScoreboardView::ViewInfo* viewInfo,
                               const PvpAudioMatchRewardsController* matchRewardsAudio,
                               const std::function<void(PvpEndMatchScoreboardView::Data&)>& action);
    void SetReportablePlayers(const std::set<std::string>& reportedPlayers);
    void SetShowPvpCoinDoubleReward(bool show) { _showPvpCoinDoubleReward = show; }
    void SetShowDetailedScore(bool show) { _showDetailedScore = show; }
    void ShowRewards();
    void ShowRewardView();
    void HideRewards();
    void SkipRewardsAnimation();
    /// The running head-hunters event's card of the match, when the popup has one.
    void SetHeadHuntersSummaryData(const liveevents::headhunters::HeadHunterMissionData& data,
                                   std::shared_ptr<liveevents::headhunters::HeadHunterViewData> viewData,
                                   const std::string& localizationKey);
    /// In place of the reward page.
    void ShowHeadHuntersSummary();
    const Ref<liveevents::headhunters::HeadHuntersEndMatchSummaryView>& HeadHuntersSummaryView() const {
        return _headHuntersSummaryView;
    }
    void Dismiss(bool instant = false) override;
    /// Takes the popup away for good.
    void Close();

    PvpEndMatchRewardView& RewardView() const { return *_rewardView; }
    /// The rewards page's reveal, which the popup drives; read by the tests, which wait for it.
    PvpEndMatchRewardViewEffects& RewardViewEffects() const { return *_rewardViewEffects; }
    PvpEndMatchScoreboardView& ScoreboardView() const { return *_scoreboardView; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<PvpEndMatchRewardView> _rewardView;
    Ref<PvpEndMatchScoreboardView> _scoreboardView;
    Ref<PvpEndMatchRewardViewEffects> _rewardViewEffects;
    Ref<liveevents::headhunters::HeadHuntersEndMatchSummaryView> _headHuntersSummaryView;
    const PvpAudioMatchRewardsController* _matchRewardsAudio = nullptr;
    bool _showPvpCoinDoubleReward = false;
    bool _showDetailedScore = false;
    bool _closing = false;
};

/// Walks the player from the scoreboard to the rewards and out of the match, and offers to double the PvP coins.
class ArenaEndMatchHUDPresenter : public Tracked {
public:
    KARVEX_ENUM(ScreenState, Loading = 0, ScoreBoard = 1, RewardsAnimation = 2, Done = 3);

    static constexpr int pvpDoubleRewardMultiplier = 2;
    /// Six hexadecimal digits, without the hash.
    static constexpr const char* clanStringColor = "FF7A00";
    // Text keys.
    static constexpr const char* keyRewardViewTitle = "TabReward";
    static constexpr const char* keyPlayAgainButton = "PvpPlayAgain";
    static constexpr const char* keyExitButton = "PvpExit";
    static constexpr const char* keyNextButtonTitle = "Next";
    static constexpr const char* keyRankingCardTitle = "Ranking";
    static constexpr const char* keyTrophiesCardTitle = "LeaguesTrophiesColumn";
    static constexpr const char* keyMatchScoreCardTitle = "PvpMatchScore";
    static constexpr const char* keyMatchScoreCardSubtitle = "RewardTotal";
    static constexpr const char* keyPvpCoinsCardSubtitle = "RewardTotal";
    static constexpr const char* keyMatchScoreCardBaseRewardTitle = "ArenaBaseReward";
    static constexpr const char* keyPvpCoinsCardBaseRewardTitle = "ArenaBaseReward";
    static constexpr const char* keyMatchScoreCardLeagueRewardTitle = "ArenaLeagueReward";
    static constexpr const char* keyPvpCoinsCardLeagueRewardTitle = "ArenaLeagueReward";
    static constexpr const char* keyPvpCoinsCardScoreRewardTitle = "ArenaScoreReward";
    static constexpr const char* keyPvpCoinsCardTitle = "PvpCoins";
    static constexpr const char* keyPvpDoubleRewardHeaderMessage = "PvpDoubleYourPvpCoins";
    static constexpr const char* keyPvpDoubleRewardConfirmationButtonText = "ButtonSubscribe";
    static constexpr const char* keyScoreboardTitle = "PvpBattleResult";

    ArenaEndMatchHUDPresenter(PvpMatchEventHub& pvpMatchEventHub, ArenaEndMatchHUDPopup& arenaEndMatchHud,
                              Ref<subscriptions::MultiplayerSubscriptionPopup> multiplayerSubscriptionPopup,
                              const IPatentTextureProvider& patentTextureProvider,
                              const PatternInformationProvider& patternInfoProvider,
                              const DecalInformationProvider& decalInfoProvider,
                              ArenaEndMatchReportPresenter& arenaEndMatchReportPresenter,
                              PvpAudioMatchRewardsController& matchRewardsAudio);
    ~ArenaEndMatchHUDPresenter() override;

    Signal<const ReportPlayerInfo&> ReportPlayerClicked;

    /// Once the arena-over screen shows, over the running arena level.
    void Start();
    void Dispose();
    bool IsPremiumPlusSubscriber() const;
    bool CanSubscribeOnPremiumPlus() const;
    bool IsScoreMultiplierEnabled() const;
    bool HasNextScreen() const { return !_nextActions.empty(); }
    std::string GetNextOrExitLabelKey() const { return HasNextScreen() ? keyNextButtonTitle : keyExitButton; }
    ScreenState State() const { return _state; }
    /// False while the subscription perks' screen hides the popup: the end of the match goes on after it.
    bool ShouldDispose() const { return _shouldDispose; }
    bool IsStarted() const { return _started; }
    /// The local player's place in the final scores of the level; 1 when he is not among them.
    int GetPlayerRank() const;
    /// The rows of the level's final scores.
    PvpEndMatchScoreboardView::ViewInfo GetScoreboardViewInfo() const;
    void UpdateReportablePlayers();
    void ExitScreen();
    /// While a head-hunters event runs, its summary is the step after the reward page.
    void CheckNextActions();
    void ShowHeadHuntersSummary();

private:
    void OnMatchResult(const MatchResultInfo& result);
    /// The running arena level's, once the match's result has come; none before.
    const MatchEndResult* FinalScores() const;
    void FillRewardPage(const MatchResultInfo& result);
    void FillScoreboard();
    void OnBack();
    void OnExit();
    void OnDoubleReward();

    PvpMatchEventHub& _pvpMatchEventHub;
    Ref<ArenaEndMatchHUDPopup> _arenaEndMatchHud;
    Ref<subscriptions::MultiplayerSubscriptionPopup> _multiplayerSubscriptionPopup;
    const IPatentTextureProvider& _patentTextureProvider;
    const PatternInformationProvider& _patternInfoProvider;
    const DecalInformationProvider& _decalInfoProvider;
    ArenaEndMatchReportPresenter& _arenaEndMatchReportPresenter;
    /// Dropped on dispose.
    PvpAudioMatchRewardsController* _matchRewardsAudio;
    /// The arena level read at the start; the arena-over screen is dismissed as the level's scene goes, after it.
    Ref<ArenaLevelController> _match;
    bool _shouldDispose = true;
    bool _started = false;
    ScreenState _state = ScreenState::Loading;
    std::deque<std::function<void()>> _nextActions;
};

}  // namespace karvex::pvp
