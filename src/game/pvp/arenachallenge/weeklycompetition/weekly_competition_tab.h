#pragma once

#include <functional>
#include <memory>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/views/composer.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_fetchers.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_providers.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"
#include "game/pvp/hub/data/data_fetcher_orchestrator.h"
#include "game/pvp/hub/screens/ranking_sprites.h"

namespace karvex {
class Transform;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class TabsPresenter : public Tracked {
public:
    explicit TabsPresenter(PvpWeeklyCompetitionTabsView& view);
    ~TabsPresenter() override;

    Signal<> GlobalTabClick;
    Signal<> SquadTabClick;

    void Setup();
    void SelectGlobalTab();
    void SelectSquadTab();
    void Dispose();

private:
    Ref<PvpWeeklyCompetitionTabsView> _view;
};

class TimerPresenter {
public:
    explicit TimerPresenter(PvpWeeklyCompetitionTimerView& view) : _view(&view) {}
    void Setup();
    void Fill();

private:
    Ref<PvpWeeklyCompetitionTimerView> _view;
};

/// Lays each list out around the player's own prize tier.
class RankingPresenter {
public:
    RankingPresenter(PvpWeeklyCompetitionRankingView& view, const PvpGlobalPlayerRankingProvider& global,
                     const PvpSquadRankingProvider& squads, const IPrizesProviders& prizes,
                     const LeagueSpriteProvider& leagueSprites, const ClanSpriteProvider& clanSprites,
                     const RankingSpriteProvider& rankingSprites, const DiamondUiMultiplier& multiplier)
        : _view(&view),
          _global(global),
          _squads(squads),
          _prizes(prizes),
          _leagueSprites(leagueSprites),
          _clanSprites(clanSprites),
          _rankingSprites(rankingSprites),
          _multiplier(multiplier) {}

    void Setup();
    void FillGlobalRanking();
    void FillSquadRanking();
    void SelectGlobalTab();
    void SelectSquadTab();

private:
    Ref<PvpWeeklyCompetitionRankingView> _view;
    const PvpGlobalPlayerRankingProvider& _global;
    const PvpSquadRankingProvider& _squads;
    const IPrizesProviders& _prizes;
    const LeagueSpriteProvider& _leagueSprites;
    const ClanSpriteProvider& _clanSprites;
    const RankingSpriteProvider& _rankingSprites;
    const DiamondUiMultiplier& _multiplier;
    LeagueLocalization _leagueLocalization;
};

class PlayerElementPresenter {
public:
    PlayerElementPresenter(PvpWeeklyCompetitionPlayerElementView& view, const PvpGlobalPlayerRankingProvider& global,
                           const PvpSquadRankingProvider& squads, const ClanSpriteProvider& clanSprites)
        : _view(&view), _global(global), _squads(squads), _clanSprites(clanSprites) {}

    void Setup();
    void Fill();
    void SelectGlobalTab();
    void SelectSquadTab();

private:
    Ref<PvpWeeklyCompetitionPlayerElementView> _view;
    const PvpGlobalPlayerRankingProvider& _global;
    const PvpSquadRankingProvider& _squads;
    const ClanSpriteProvider& _clanSprites;
};

/// Builds the PvP hub's weekly competition tab: its six ranking fetchers as one batch, the providers, the lists, the
/// countdown, the player's own places, and the loading and connection-error handling.
class PvpWeeklyCompetitionTabComposer : public ui::Composer, public IPvpTab {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        MultiplayerManager* MultiplayerManager = nullptr;
        leaderboards::IPlayerRankingHandler* RankingHandler = nullptr;
        std::function<void()> MapScreenChanger;
        bool IsPvpLoadoutEnabled = false;
    };

    explicit PvpWeeklyCompetitionTabComposer(const CompositionInfo& info);
    ~PvpWeeklyCompetitionTabComposer() override;

    void ActivateTab() override;
    void DeactivateTab() override;

    PvpWeeklyCompetitionTabView& View() const { return *_view; }
    DataFetcherOrchestrator& Batch() { return _batch; }

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void WireBatch();
    void OnLoaded();

    CompositionInfo _info;
    Ref<PvpWeeklyCompetitionTabView> _view;
    GlobalMemberPlayerDataFetcher _globalMember;
    GlobalTopPlayersDataFetcher _globalTop;
    GlobalAroundPlayersDataFetcher _globalAround;
    PvpMemberSquadDataFetcher _memberSquad;
    PvpTopSquadsDataFetcher _topSquads;
    AroundSquadRankingDataFetcher _aroundSquads;
    DataFetcherOrchestrator _batch;
    std::unique_ptr<AsyncPresenterTrigger> _trigger;
    std::unique_ptr<PvPPrizeProvider> _prizes;
    std::unique_ptr<PvpSquadRankingProvider> _squadRanking;
    std::unique_ptr<PvpGlobalPlayerRankingProvider> _globalRanking;
    RankingSpriteProvider _rankingSprites;
    LeagueSpriteProvider _leagueSprites;
    ClanSpriteProvider _clanSprites;
    DiamondUiMultiplier _multiplier;
    std::unique_ptr<TimerPresenter> _timerPresenter;
    std::unique_ptr<TabsPresenter> _tabsPresenter;
    std::unique_ptr<RankingPresenter> _rankingPresenter;
    std::unique_ptr<PlayerElementPresenter> _playerElementPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    bool _disposed = false;
};

}  // namespace karvex::pvp
