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
#include "game/pvp/hub/screens/screen_changers.h"

namespace karvex {
class Transform;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class ITabsPresenter {
public:
    virtual ~ITabsPresenter() = default;
    Signal<> GlobalTabClick;
    Signal<> SquadTabClick;
    virtual void Dispose() = 0;
    virtual void Setup() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectSquadTab() = 0;
};

class ITimerPresenter {
public:
    virtual ~ITimerPresenter() = default;
    virtual void Setup() = 0;
    virtual void Fill() = 0;
};

class IRankingPresenter {
public:
    virtual ~IRankingPresenter() = default;
    virtual void Setup() = 0;
    virtual void FillGlobalRanking() = 0;
    virtual void FillSquadRanking() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectSquadTab() = 0;
};

class IPlayerElementPresenter {
public:
    virtual ~IPlayerElementPresenter() = default;
    virtual void Setup() = 0;
    virtual void Fill() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectSquadTab() = 0;
};

/// Passes the tab buttons' clicks on, and marks the chosen one.
class TabsPresenter final : public Tracked, public ITabsPresenter {
public:
    explicit TabsPresenter(IPvpWeeklyCompetitionTabsView& view);
    ~TabsPresenter() override;

    void Setup() override;
    void SelectGlobalTab() override;
    void SelectSquadTab() override;
    void Dispose() override;

private:
    /// The tab's view goes with the hub's scene, which may end before the presenter.
    Ref<IPvpWeeklyCompetitionTabsView> _view;
};

class TimerPresenter final : public ITimerPresenter {
public:
    explicit TimerPresenter(IPvpWeeklyCompetitionTimerView& view) : _view(&view) {}
    void Setup() override;
    void Fill() override;

private:
    Ref<IPvpWeeklyCompetitionTimerView> _view;
};

/// Lays each list out around the player's own prize tier: the top places, the prize groups down to the player's, the
/// rows of the player's tier, then the groups below.
class RankingPresenter final : public IRankingPresenter {
public:
    RankingPresenter(IPvpWeeklyCompetitionRankingView& view, const IPvpGlobalPlayerRankingProvider& global,
                     const IPvpSquadRankingProvider& squads, const IPrizesProviders& prizes,
                     const ILeagueSpriteProvider& leagueSprites, const IClanSpriteProvider& clanSprites,
                     const IRankingSpriteProvider& rankingSprites, const IDiamondUiMultiplier& multiplier)
        : _view(&view),
          _global(global),
          _squads(squads),
          _prizes(prizes),
          _leagueSprites(leagueSprites),
          _clanSprites(clanSprites),
          _rankingSprites(rankingSprites),
          _multiplier(multiplier) {}

    void Setup() override;
    void FillGlobalRanking() override;
    void FillSquadRanking() override;
    void SelectGlobalTab() override;
    void SelectSquadTab() override;

private:
    Ref<IPvpWeeklyCompetitionRankingView> _view;
    const IPvpGlobalPlayerRankingProvider& _global;
    const IPvpSquadRankingProvider& _squads;
    const IPrizesProviders& _prizes;
    const ILeagueSpriteProvider& _leagueSprites;
    const IClanSpriteProvider& _clanSprites;
    const IRankingSpriteProvider& _rankingSprites;
    const IDiamondUiMultiplier& _multiplier;
    LeagueLocalization _leagueLocalization;
};

class PlayerElementPresenter final : public IPlayerElementPresenter {
public:
    PlayerElementPresenter(IPvpWeeklyCompetitionPlayerElementView& view, const IPvpGlobalPlayerRankingProvider& global,
                           const IPvpSquadRankingProvider& squads, const IClanSpriteProvider& clanSprites)
        : _view(&view), _global(global), _squads(squads), _clanSprites(clanSprites) {}

    void Setup() override;
    void Fill() override;
    void SelectGlobalTab() override;
    void SelectSquadTab() override;

private:
    Ref<IPvpWeeklyCompetitionPlayerElementView> _view;
    const IPvpGlobalPlayerRankingProvider& _global;
    const IPvpSquadRankingProvider& _squads;
    const IClanSpriteProvider& _clanSprites;
};

/// Builds the PvP hub's weekly competition tab: its six ranking fetchers as one batch, the providers, the lists, the
/// countdown, the player's own places, and the loading and connection-error handling.
class PvpWeeklyCompetitionTabComposer : public ui::Composer, public IPvpTab {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        /// The hub's views: its loading window covers the tab while the lists are on their way.
        const PvpViewFactory* PvpViewFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        /// Its client asks for the rankings; its reward tables give the prizes.
        MultiplayerManager* MultiplayerManager = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        /// The hub's: the lists' league and squad pictures, and its diamonds as the player reads them.
        const ILeagueSpriteProvider* LeagueSpriteProvider = nullptr;
        const IClanSpriteProvider* ClanSpriteProvider = nullptr;
        const IDiamondUiMultiplier* DiamondUiMultiplier = nullptr;
        bool IsPvpLoadoutEnabled = false;
    };

    explicit PvpWeeklyCompetitionTabComposer(const CompositionInfo& info);
    ~PvpWeeklyCompetitionTabComposer() override;

    void ActivateTab() override;
    void DeactivateTab() override;

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void WireBatch();
    void OnLoading();
    void OnLoaded();
    void HideLoading();

    CompositionInfo _info;
    /// The tab's view goes with the hub's scene, which may end before the composer is disposed: the deactivation and
    /// the disposal check it.
    Ref<PvpWeeklyCompetitionTabView> _weeklyCompetitionView;
    Ref<PvpWeeklyCompetitionViewFactory> _viewFactory;
    std::unique_ptr<GlobalMemberPlayerDataFetcher> _globalMember;
    std::unique_ptr<GlobalTopPlayersDataFetcher> _globalTop;
    std::unique_ptr<GlobalAroundPlayersDataFetcher> _globalAround;
    std::unique_ptr<PvpMemberSquadDataFetcher> _memberSquad;
    std::unique_ptr<PvpTopSquadsDataFetcher> _topSquads;
    std::unique_ptr<AroundSquadRankingDataFetcher> _aroundSquads;
    DataFetcherOrchestrator _localDataFetcherOrchestrator;
    std::unique_ptr<AsyncPresenterTrigger> _asyncPresenterTrigger;
    std::unique_ptr<LoadingWindowPresenter> _loadingWindowPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    std::unique_ptr<PvPPrizeProvider> _prizes;
    std::unique_ptr<PvpSquadRankingProvider> _squadRanking;
    std::unique_ptr<PvpGlobalPlayerRankingProvider> _globalRanking;
    std::unique_ptr<RankingSpriteProvider> _rankingSprites;
    std::unique_ptr<ITimerPresenter> _timerPresenter;
    std::unique_ptr<ITabsPresenter> _tabsPresenter;
    std::unique_ptr<IRankingPresenter> _rankingPresenter;
    std::unique_ptr<IPlayerElementPresenter> _playerElementPresenter;
    /// The hub's loading window is up for this tab; it is the hub's, so the tab takes away only what it put up.
    bool _loadingShown = false;
    bool _disposed = false;
};

}  // namespace karvex::pvp
