#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/composer.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/screen_changers.h"

namespace karvex {
class RectTransform;
class Transform;
}  // namespace karvex
namespace karvex::app {
class IDataFetchStatusReport;
class RoutineRunner;
}  // namespace karvex::app
namespace karvex::home {
class DeziveModelProvider;
}
namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame
namespace karvex::profile {
class Profile;
}
namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class ArenaChallengeStarter;
class ArenaChallengeStateProvider;
class AsyncPresenterTrigger;
class ClanSpriteProvider;
class ConnectionChecker;
class DataFetcherOrchestrator;
class IDiamondUiMultiplier;
class IPvpAnalytics;
class LeagueProgressProvider;
class LegacyShowAndCollectRewards;
class LeagueSpriteProvider;
class MainViewPresentingQueue;
class MatchStarter;
class MultiplayerManager;
class PvpArenaChallengeTabComposer;
class PvpArenaStatusTabComposer;
class PvpBottomBarComposer;
class PvpBottomBarControl;
class PvpClient;
class PvpGearsTabComposer;
class IPvpMenuOnboarding;
class IPvpInfoService;
class PvpMatchStatusController;
class PvpViewFactory;
class PvpWeeklyCompetitionTabComposer;
class RouteFailedPopupPresenter;
class SoftCurrencyRewardMultiplier;
class ISquadWarsScreenChanger;
struct PlayerLoadoutProviders;

/// Shows the hub's window, and slides its bottom bar in once the hub is ready.
class PvpHubPresenter {
public:
    explicit PvpHubPresenter(PvpViewFactory& pvpViewFactory);

    /// The bar waits just below the screen.
    void PresentHub();
    void PresentBottomButtonsBar();
    void DismissHub();

private:
    /// The hub's views, which go with the menus' scene and may be gone when a late answer comes.
    Ref<PvpHubView> _hubView;
    Ref<RectTransform> _bottomButtonsBar;
    Tween _slide;
};

/// Puts the PvP hub together at each presentation of its screen: the bottom bar and the four tabs, switched by the
/// hub's view state, and its opening (loading text, the arena challenge's sync, the visit sent to the server, the
/// hub's data, the remembered tab). After a match of the player's that was still running when it opened has ended,
/// the screen rebuilds it in place.
class PvpHubComposer : public ui::Composer {
public:
    struct CompositionInfo {
        ui::ScreenViewPresenter* ScreenViewPresenter = nullptr;
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        PvpViewFactory* PvpViewFactory = nullptr;
        profile::Profile* UserProfile = nullptr;
        MultiplayerManager* MultiplayerManager = nullptr;
        metagame::IMetagameStatus* MetagameStatus = nullptr;
        metagame::IMetagameCommunication* MetagameCommunication = nullptr;
        /// The hub's container, under which the tabs place their views.
        Transform* PvpViewContainer = nullptr;
        IPlayerInfoScreenChanger* PlayerInfoScreenChanger = nullptr;
        IRankingScreenChanger* RankingScreenChanger = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        ISquadWarsScreenChanger* SquadWarsScreenChanger = nullptr;
        IArsenalScreenChanger* ArsenalScreenChanger = nullptr;
        ISearchClanScreenChanger* SearchClanScreenChanger = nullptr;
        ArenaChallengeStarter* ArenaChallengeStarter = nullptr;
        IDiamondUiMultiplier* DiamondUiMultiplier = nullptr;
        SoftCurrencyRewardMultiplier* SoftCurrencyRewardMultiplier = nullptr;
        PvpViewOptionProvider* PvpViewOptionProvider = nullptr;
        IPvpInfoService* PvpInfoService = nullptr;
        /// The arena's content.
        bundles::DownloaderHandle PvpBundleDownloader;
        /// Owned by the screen, which replaces it at each build.
        MatchStarter* MatchStarter = nullptr;
        ArenaChallengeStateProvider* ArenaChallengeStateProvider = nullptr;
        bool IsPvpLoadoutEnabled = false;
    };

    explicit PvpHubComposer(const CompositionInfo& info);
    ~PvpHubComposer() override;

    /// The hub has finished opening.
    Signal<> HubReady;

    /// Builds the hub again over a new match starter and arena challenge state, keeping this object and its handlers.
    void Rebuild(MatchStarter& matchStarter, ArenaChallengeStateProvider& arenaChallengeStateProvider);
    /// Switches to the tab unless it is the current one.
    void TryChangeView(PvpViewOption option);
    PvpViewState& ViewState() const { return *_pvpViewState; }
    bool IsReady() const { return _isReady; }

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void Build(const CompositionInfo& info);
    void ComposeRouteFailedPopupPresenter();
    void ComposeNoConnectionPopupPresenter();
    void ComposeLegacyShowAndCollectRewards();
    void Connect();
    void DataDependencyCheck();
    void HandleNoConnection();
    void HandleRouteError();
    void OnStartFeatureCallback(const ArenaChallengeDataPointer& data);
    void OnHubAsyncPresenterTriggerOnPresentLoadedState();
    void OnLegacyShowAndCollectRewardsOnFinishedPresentation();
    void OnHubDataFetcherOrchestratorStatusReportOnFetchFailed();
    void ScheduleSync(DateTime endOfMatch);
    /// Asks for the arena challenge and the squad war again and rebuilds the hub once the challenge is in.
    void RefreshScreen();
    void StartMatch();
    void OnMatchEnd();
    void UpdateScreenView(const ArenaChallengeDataPointer& data);
    void LogPvpTabChange(const PvpViewOptionChangedInfo& info);
    void ReleaseBuild();

    std::unique_ptr<PvpClient> _pvpClient;
    std::unique_ptr<PvpViewState> _pvpViewState;
    std::unique_ptr<home::DeziveModelProvider> _deziveModelProvider;
    std::unique_ptr<LoadingWindowPresenter> _loadingWindowPresenter;
    ArenaChallengeStateProvider* _arenaChallengeStateProvider = nullptr;
    std::unique_ptr<MainViewPresentingQueue> _mainViewPresentingQueue;
    std::unique_ptr<PvpBottomBarControl> _bottomBarBlockageControl;
    std::unique_ptr<ConnectionChecker> _connectionChecker;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    std::unique_ptr<NoConnectionPopupPresenter> _noConnectionPopupPresenter;
    IMapScreenChanger* _mapScreenChanger = nullptr;
    std::unique_ptr<IPvpAnalytics> _pvpAnalytics;
    std::unique_ptr<LegacyShowAndCollectRewards> _legacyShowAndCollectRewards;
    std::unique_ptr<PvpHubPresenter> _pvpHubPresenter;
    app::IDataFetchStatusReport* _hubDataFetcherOrchestratorStatusReport = nullptr;
    std::unique_ptr<AsyncPresenterTrigger> _hubAsyncPresenterTrigger;
    IPvpInfoService* _pvpInfoService = nullptr;
    std::unique_ptr<app::RoutineRunner> _routineRunner;
    std::unique_ptr<PvpMatchStatusController> _pvpMatchStatusController;
    MatchStarter* _matchStarter = nullptr;
    CompositionInfo _compositionInfo;

public:
    /// The screen rebuilds the hub with it, once a match that still ran at the opening has ended.
    std::function<void()> UpdateScreen;
    /// One `StartMatch` for each refused battle start still to be tried again; each call takes one off.
    Signal<> StartMatchIfWaiting;

private:
    // What the build makes for its tabs and bottom bar.
    std::unique_ptr<PlayerLoadoutProviders> _loadoutProviders;
    std::unique_ptr<LeagueSpriteProvider> _leagueSpriteProvider;
    std::unique_ptr<ClanSpriteProvider> _clanSpriteProvider;
    std::unique_ptr<GearsAvailabilityChecker> _gearsAvailabilityChecker;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _arenaChallengeAvailabilityChecker;
    std::unique_ptr<FeatureAvailabilityCheckerChecker> _weeklyCompetitionAvailabilityChecker;
    FeatureLockedInteraction _gearsFeatureLocked;
    FeatureLockedInteraction _arenaChallengeFeatureLocked;
    FeatureLockedInteraction _weeklyCompetitionFeatureLocked;
    FeatureUnlockedObserver _arenaChallengeFeatureUnlocked;
    FeatureUnlockedObserver _weeklyCompetitionFeatureUnlocked;
    std::unique_ptr<IPvpMenuOnboarding> _pvpMenuOnboarding;
    std::shared_ptr<PvpBottomBarComposer> _bottomBar;
    std::shared_ptr<PvpArenaStatusTabComposer> _arenaStatusTab;
    std::shared_ptr<PvpGearsTabComposer> _gearsTab;
    std::shared_ptr<PvpWeeklyCompetitionTabComposer> _weeklyCompetitionTab;
    std::shared_ptr<PvpArenaChallengeTabComposer> _arenaChallengeTab;
    std::vector<std::unique_ptr<PvpTabSelector>> _tabSelectors;
    bool _isReady = false;
    bool _disposed = false;
};

}  // namespace karvex::pvp
