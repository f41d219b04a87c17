#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/gradient.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_fetchers.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_providers.h"
#include "game/pvp/hub/data/data_fetcher_orchestrator.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/screens/screen_changers.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::pvp {

class AsyncPresenterTrigger;
class RouteFailedPopupPresenter;

namespace ranking {

enum class Tab { Global, Region, Squad };

/// The three tabs of the ranking screen.
class IRankingScreenTabsView {
public:
    struct ViewInfo {
        std::string GlobalTabTitle;
        std::string RegionTabTitle;
        std::string SquadTabTitle;
    };

    virtual ~IRankingScreenTabsView() = default;
    Signal<> GlobalTabClick;
    Signal<> RegionTabClick;
    Signal<> SquadTabClick;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    /// A value outside the three leaves every tab unselected.
    virtual void SetSelected(Tab tab) = 0;
};

class RankingScreenTabsView : public ui::ComponentView, public IRankingScreenTabsView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override;
    void SetSelected(Tab tab) override;

private:
    void OnCreate() override;
    void OnGlobalTabClick() { GlobalTabClick(); }
    void OnLocalTabClick() { RegionTabClick(); }
    void OnSquadTabClick() { SquadTabClick(); }

    Ref<Label> _globalTabText;
    Ref<Button> _globalTabButton;
    Ref<ui::CustomRotatedGradient> _globalTabGradient;
    Ref<SceneObject> _globalSelectionLineObject;
    Ref<Label> _regionTabText;
    Ref<Button> _regionButton;
    Ref<ui::CustomRotatedGradient> _regionTabGradient;
    Ref<SceneObject> _regionSelectionLineObject;
    Ref<Label> _squadTabText;
    Ref<Button> _squadButton;
    Ref<ui::CustomRotatedGradient> _squadTabGradient;
    Ref<SceneObject> _squadSelectionLineObject;
    Gradient _selectedTabGradient;
    Gradient _unselectedTabGradient;
};

/// The rows of the three rankings, one list for each tab.
class IRankingScreenRankingView {
public:
    struct ViewInfo {
        const ILeagueSpriteProvider* LeagueSpriteProvider = nullptr;
        const ILeagueLocalization* LeagueLocalization = nullptr;
        const IClanSpriteProvider* ClanSpriteProvider = nullptr;
        const IRankingSpriteProvider* RankingSpriteProvider = nullptr;
    };

    virtual ~IRankingScreenRankingView() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual bool IsGlobalFilled() const = 0;
    virtual bool IsRegionFilled() const = 0;
    virtual bool IsSquadFilled() const = 0;
    virtual void OnGlobalTabClick() = 0;
    virtual void OnRegionTabClick() = 0;
    virtual void OnSquadTabClick() = 0;
    virtual void ClearGlobalRank() = 0;
    virtual void SpawnGlobalTopRank(const std::vector<PlayerRank>& players) = 0;
    virtual void ClearRegionRank() = 0;
    virtual void SpawnRegionRank(const std::vector<PlayerRank>& players) = 0;
    virtual void ClearSquadRank() = 0;
    virtual void SpawnSquadRank(const std::vector<SquadRank>& squads) = 0;
};

class RankingScreenRankingView : public ui::ComponentView, public IRankingScreenRankingView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override;
    bool IsGlobalFilled() const override;
    bool IsRegionFilled() const override;
    bool IsSquadFilled() const override;
    void OnGlobalTabClick() override;
    void OnRegionTabClick() override;
    void OnSquadTabClick() override;
    void ClearGlobalRank() override;
    void SpawnGlobalTopRank(const std::vector<PlayerRank>& players) override;
    void ClearRegionRank() override;
    void SpawnRegionRank(const std::vector<PlayerRank>& players) override;
    void ClearSquadRank() override;
    void SpawnSquadRank(const std::vector<SquadRank>& squads) override;

private:
    void OnCreate() override;
    void SpawnPlayers(const Ref<SceneObject>& root, const std::vector<PlayerRank>& players);
    void ShowOnly(const Ref<SceneObject>& list);

    /// Each tab's rows root sits in a scrolling list of its own, and the three lists fill one area: a tab shows or
    /// hides its whole list, else the hidden tabs' lists would lie over the shown one.
    Ref<SceneObject> _globalList;
    Ref<SceneObject> _regionList;
    Ref<SceneObject> _squadList;
    Ref<SceneObject> _globalTabElementsRoot;
    Ref<SceneObject> _regionTabElementsRoot;
    Ref<SceneObject> _squadTabElementsRoot;
    Ref<SceneObject> _individualTemplate;
    Ref<SceneObject> _squadTemplate;
    /// Null until the setup gives them.
    const ILeagueSpriteProvider* _leagueSpriteProvider = nullptr;
    const ILeagueLocalization* _leagueLocalization = nullptr;
    const IClanSpriteProvider* _clanSpriteProvider = nullptr;
    const IRankingSpriteProvider* _rankingSpriteProvider = nullptr;
};

/// The player's own places at the foot of the screen: worldwide, in his region, and his squad's.
class IRankingScreenPlayerElementView {
public:
    struct ViewInfo {
        const ITopRankingsProvider* TopRankingsProvider = nullptr;
        const IClanSpriteProvider* ClanSpriteProvider = nullptr;
    };

    virtual ~IRankingScreenPlayerElementView() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    virtual void Fill() = 0;
    virtual void OnGlobalTabClick() = 0;
    virtual void OnLocalTabClick() = 0;
    virtual void OnSquadTabClick() = 0;
};

class RankingScreenPlayerElementView : public ui::ComponentView, public IRankingScreenPlayerElementView {
public:
    void Describe(Fields& fields) override;
    void Show() override { ComponentView::Show(); }
    void Dismiss() override { ComponentView::Dismiss(); }
    void Setup(const ViewInfo& info) override;
    void Fill() override;
    void OnGlobalTabClick() override;
    void OnLocalTabClick() override;
    void OnSquadTabClick() override;

private:
    Ref<SceneObject> _globalRank;
    Ref<Label> _globalPositionText;
    Ref<Image> _globalCountryIconImage;
    Ref<Label> _globalPlayerNameText;
    /// The squad's line beside the name, named rather than taken as the name label's first child: the block's row
    /// layout places only its own children, so the line is the label's sibling in the template.
    Ref<SceneObject> _globalSquadLine;
    Ref<Image> _globalSquadIconImage;
    Ref<Label> _globalSquadNameText;
    Ref<SceneObject> _localRank;
    Ref<Label> _localPositionText;
    Ref<Image> _localCountryIconImage;
    Ref<Label> _localPlayerNameText;
    Ref<SceneObject> _localSquadLine;
    Ref<Image> _localSquadIconImage;
    Ref<Label> _localSquadNameText;
    Ref<SceneObject> _squadRank;
    Ref<Label> _squadPositionText;
    Ref<Image> _squadCountryIconImage;
    Ref<Image> _squadIconImage;
    Ref<Label> _squadNameText;
    /// Null until the setup gives them.
    const ITopRankingsProvider* _topRankingsProvider = nullptr;
    const IClanSpriteProvider* _clanSpriteProvider = nullptr;
};

/// The ranking screen's window, a plain carrier with no behaviour of its own. A window view rather than a component
/// view: the window factory and the menu screen's controller show and dismiss it as a window.
class RankingScreenView : public ui::WindowView {};

/// Beside the window: its four parts, as the template places them.
class RankingScreenViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    IRankingScreenTabsView& GetTabsView() const { return *_tabsView; }
    IRankingScreenRankingView& GetRankingView() const { return *_rankingView; }
    IRankingScreenPlayerElementView& GetPlayerElementView() const { return *_playerElementView; }
    ILoadingWindowView& GetLoadingWindowView() const { return *_loadingWindowView; }

private:
    Ref<RankingScreenTabsView> _tabsView;
    Ref<RankingScreenRankingView> _rankingView;
    Ref<RankingScreenPlayerElementView> _playerElementView;
    Ref<LoadingWindowView> _loadingWindowView;
};

/// The tabs, as the composer sees them: their clicks, and the tab to show as selected.
class ITabsPresenter {
public:
    virtual ~ITabsPresenter() = default;
    Signal<> GlobalTabClick;
    Signal<> RegionTabClick;
    Signal<> SquadTabClick;
    virtual void Dispose() = 0;
    virtual void Setup() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectRegionTab() = 0;
    virtual void SelectSquadTab() = 0;
};

class TabsPresenter final : public Tracked, public ITabsPresenter {
public:
    explicit TabsPresenter(IRankingScreenTabsView& tabsView);
    ~TabsPresenter() override;

    void Dispose() override;
    void Setup() override;
    void SelectGlobalTab() override { _tabsView->SetSelected(Tab::Global); }
    void SelectRegionTab() override { _tabsView->SetSelected(Tab::Region); }
    void SelectSquadTab() override { _tabsView->SetSelected(Tab::Squad); }

private:
    Ref<IRankingScreenTabsView> _tabsView;
};

/// The three rankings' rows, as the composer sees them.
class IRankingPresenter {
public:
    virtual ~IRankingPresenter() = default;
    virtual bool IsGlobalFilled() const = 0;
    virtual bool IsRegionFilled() const = 0;
    virtual bool IsSquadFilled() const = 0;
    virtual void Setup() = 0;
    virtual void FillGlobalRanking() = 0;
    virtual void FillRegionRanking() = 0;
    virtual void FillSquadRanking() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectRegionTab() = 0;
    virtual void SelectSquadTab() = 0;
};

class RankingPresenter final : public IRankingPresenter {
public:
    RankingPresenter(const ITopRankingsProvider& topRankingsProvider, IRankingScreenRankingView& rankingView,
                     const ILeagueSpriteProvider& leagueSpriteProvider, const ILeagueLocalization& leagueLocalization,
                     const IClanSpriteProvider& clanSpriteProvider, const IRankingSpriteProvider& rankingSpriteProvider)
        : _topRankingsProvider(topRankingsProvider),
          _rankingView(&rankingView),
          _leagueSpriteProvider(leagueSpriteProvider),
          _leagueLocalization(leagueLocalization),
          _clanSpriteProvider(clanSpriteProvider),
          _rankingSpriteProvider(rankingSpriteProvider) {}

    bool IsGlobalFilled() const override { return _rankingView->IsGlobalFilled(); }
    bool IsRegionFilled() const override { return _rankingView->IsRegionFilled(); }
    bool IsSquadFilled() const override { return _rankingView->IsSquadFilled(); }
    void Setup() override;
    void FillGlobalRanking() override;
    void FillRegionRanking() override;
    void FillSquadRanking() override;
    void SelectGlobalTab() override { _rankingView->OnGlobalTabClick(); }
    void SelectRegionTab() override { _rankingView->OnRegionTabClick(); }
    void SelectSquadTab() override { _rankingView->OnSquadTabClick(); }

private:
    const ITopRankingsProvider& _topRankingsProvider;
    Ref<IRankingScreenRankingView> _rankingView;
    const ILeagueSpriteProvider& _leagueSpriteProvider;
    const ILeagueLocalization& _leagueLocalization;
    const IClanSpriteProvider& _clanSpriteProvider;
    const IRankingSpriteProvider& _rankingSpriteProvider;
};

/// The player's own places, as the composer sees them.
class IPlayerElementPresenter {
public:
    virtual ~IPlayerElementPresenter() = default;
    virtual void Setup() = 0;
    virtual void Fill() = 0;
    virtual void SelectGlobalTab() = 0;
    virtual void SelectRegionTab() = 0;
    virtual void SelectSquadTab() = 0;
};

class PlayerElementPresenter final : public IPlayerElementPresenter {
public:
    PlayerElementPresenter(IRankingScreenPlayerElementView& playerElementView,
                           const ITopRankingsProvider& topRankingsProvider,
                           const IClanSpriteProvider& clanSpriteProvider)
        : _playerElementView(&playerElementView),
          _topRankingsProvider(topRankingsProvider),
          _clanSpriteProvider(clanSpriteProvider) {}

    void Setup() override;
    void Fill() override { _playerElementView->Fill(); }
    void SelectGlobalTab() override { _playerElementView->OnGlobalTabClick(); }
    void SelectRegionTab() override { _playerElementView->OnLocalTabClick(); }
    void SelectSquadTab() override { _playerElementView->OnSquadTabClick(); }

private:
    Ref<IRankingScreenPlayerElementView> _playerElementView;
    const ITopRankingsProvider& _topRankingsProvider;
    const IClanSpriteProvider& _clanSpriteProvider;
};

/// Builds the ranking screen: its six ranking fetches as one batch, the loading text while they run, the rows once
/// they are in, and the connection-error dialog, whose closing leaves for the map, when one fails.
class RankingViewComposer : public ui::Composer {
public:
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        /// What the six ranking fetchers ask.
        ::karvex::pvp::AbstractMultiplayerClient* AbstractMultiplayerClient = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        const ILeagueSpriteProvider* LeagueSpriteProvider = nullptr;
        const IClanSpriteProvider* ClanSpriteProvider = nullptr;
        const IRankingSpriteProvider* RankingSpriteProvider = nullptr;
    };

    /// Every member of the record is given.
    explicit RankingViewComposer(const CompositionInfo& info);
    ~RankingViewComposer() override;

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void OnLoadedState();

    Ref<RankingScreenView> _rankingScreenView;
    std::unique_ptr<AsyncPresenterTrigger> _asyncPresenterTrigger;
    DataFetcherOrchestrator _dataFetcherOrchestrator;
    std::unique_ptr<LoadingWindowPresenter> _loadingWindowPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPopupPresenter;
    std::unique_ptr<IRankingPresenter> _rankingPresenter;
    std::unique_ptr<ITabsPresenter> _tabsPresenter;
    std::unique_ptr<IPlayerElementPresenter> _playerElementPresenter;

    // What the composition keeps beside them: its record, the view's factory of sub-views, the six fetchers of the
    // batch with the provider over them, and the league names.
    CompositionInfo _info;
    Ref<RankingScreenViewFactory> _rankingScreenViewFactory;
    GlobalTopPlayersDataFetcher _globalTop;
    GlobalMemberPlayerDataFetcher _globalMember;
    LocalTopPlayersDataFetcher _localTop;
    LocalMemberPlayerDataFetcher _localMember;
    PvpTopSquadsDataFetcher _topSquads;
    PvpMemberSquadDataFetcher _memberSquad;
    std::unique_ptr<TopRankingsProvider> _topRankings;
    LeagueLocalization _leagueLocalization;
};

}  // namespace ranking

/// The PvP ranking screen ("Ranking"), opened from the arena status's ranking button.
class RankingScreenViewController : public menus::MenuScreenViewController {
public:
    explicit RankingScreenViewController(const ui::ScreenViewControllerInput& input);
    ~RankingScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

private:
    /// Before the composer, which keeps them.
    MapScreenChanger _mapScreenChanger{Input().ViewPresenter};
    LeagueSpriteProvider _leagueSpriteProvider;
    ClanSpriteProvider _clanSpriteProvider;
    RankingSpriteProvider _rankingSpriteProvider;
    /// Built at each presentation, and none in a game without PvP.
    std::unique_ptr<ranking::RankingViewComposer> _rankingViewComposer;
};

}  // namespace karvex::pvp
