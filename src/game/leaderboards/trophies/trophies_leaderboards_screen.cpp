#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::leaderboards::trophies {

LegendaryTrophiesLeaderboardsViewController::LegendaryTrophiesLeaderboardsViewController(
    core::TagLogger logger, LeaderboardKind leaderboardKind, LegendaryTrophiesLeaderboardsView& view,
    LegendaryTrophiesLeaderboardsTabsView& tabsView, LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* dataFetcher)
    : _powerLeaderboardsView(&view),
      _powerLeaderboardsTabsView(&tabsView),
      _logger(std::move(logger)),
      _dataFetcher(dataFetcher),
      _leaderboardKind(leaderboardKind) {
    // A service disposed at shutdown holds no orchestrator: the screen then shows its loading panel and asks for
    // nothing.
    if (_dataFetcher) {
        _dataFetcher->GlobalFetchSucceeded.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnGlobalFetch);
        _dataFetcher->GlobalFetchFailed.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnGlobalError);
        _dataFetcher->LocalFetchSucceeded.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnLocalFetch);
        _dataFetcher->LocalFetchFailed.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnLocalError);
        _dataFetcher->SquadFetchSucceeded.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnSquadFetch);
        _dataFetcher->SquadFetchFailed.Subscribe(this, &LegendaryTrophiesLeaderboardsViewController::OnSquadError);
    }
    SetupView();
    SetupTabs();
}

LegendaryTrophiesLeaderboardsViewController::~LegendaryTrophiesLeaderboardsViewController() = default;

void LegendaryTrophiesLeaderboardsViewController::SetupViews() {
    SetupView();
    SetupTabs();
}

void LegendaryTrophiesLeaderboardsViewController::SetupView() {
    _powerLeaderboardsView->Setup({.Logger = _logger,
                                   .LeagueSpriteProvider = std::make_shared<pvp::LeagueSpriteProvider>(),
                                   .LeagueLocalization = std::make_shared<pvp::LeagueLocalization>(),
                                   .ClanSpriteProvider = std::make_shared<pvp::ClanSpriteProvider>(),
                                   .RankingSpriteProvider = std::make_shared<pvp::RankingSpriteProvider>(),
                                   .LeaderboardKind = _leaderboardKind});
    _powerLeaderboardsView->PlayerProfileClick.Subscribe(
        this, &LegendaryTrophiesLeaderboardsViewController::OnPlayerProfileClick);
}

void LegendaryTrophiesLeaderboardsViewController::SetupTabs() {
    _powerLeaderboardsTabsView->Setup({.GlobalTabTitle = pvp::PvpRevampLocalization::GlobalRanking(),
                                       .LocalTabTitle = pvp::PvpRevampLocalization::RegionRanking(),
                                       .SquadTabTitle = pvp::PvpRevampLocalization::MySquadRanking()});
    _powerLeaderboardsTabsView->GlobalTabClick.Subscribe(
        this, &LegendaryTrophiesLeaderboardsViewController::OnGlobalTabClick);
    _powerLeaderboardsTabsView->LocalTabClick.Subscribe(this,
                                                        &LegendaryTrophiesLeaderboardsViewController::OnLocalTabClick);
    _powerLeaderboardsTabsView->SquadTabClick.Subscribe(this,
                                                        &LegendaryTrophiesLeaderboardsViewController::OnSquadTabClick);
}

void LegendaryTrophiesLeaderboardsViewController::Present() {
    if (_dataFetcher) _dataFetcher->Fetch();
    _powerLeaderboardsView->Show();
    _powerLeaderboardsView->ShowLoading();
}

void LegendaryTrophiesLeaderboardsViewController::Dismiss() {
    if (_powerLeaderboardsView) {
        _powerLeaderboardsView->PlayerProfileClick.UnsubscribeAll(this);
        _powerLeaderboardsView->Dismiss(false);
    }
    if (_dataFetcher) {
        _dataFetcher->GlobalFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->GlobalFetchFailed.UnsubscribeAll(this);
        _dataFetcher->LocalFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->LocalFetchFailed.UnsubscribeAll(this);
        _dataFetcher->SquadFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->SquadFetchFailed.UnsubscribeAll(this);
    }
    if (_powerLeaderboardsTabsView) {
        _powerLeaderboardsTabsView->GlobalTabClick.UnsubscribeAll(this);
        _powerLeaderboardsTabsView->LocalTabClick.UnsubscribeAll(this);
        _powerLeaderboardsTabsView->SquadTabClick.UnsubscribeAll(this);
    }
    // Forgotten, so that an answer or a tap that comes later leaves the reused window alone.
    _powerLeaderboardsView = nullptr;
    _dataFetcher = nullptr;
    _powerLeaderboardsTabsView = nullptr;
}

void LegendaryTrophiesLeaderboardsViewController::OnGlobalTabClick() {
    _currentScope = LeaderboardScope::Global;
    TryDisplayCurrentTab();
}

void LegendaryTrophiesLeaderboardsViewController::OnLocalTabClick() {
    _currentScope = LeaderboardScope::Local;
    TryDisplayCurrentTab();
}

void LegendaryTrophiesLeaderboardsViewController::OnSquadTabClick() {
    _currentScope = LeaderboardScope::Squad;
    TryDisplayCurrentTab();
}

void LegendaryTrophiesLeaderboardsViewController::AddData(LeaderboardScope scope,
                                                          std::shared_ptr<const LeaderboardPlayers> data) {
    _leaderboardsData[scope] = std::move(data);
    // Dismissed, the controller no longer has the view: see Dismiss.
    if (_powerLeaderboardsView) _powerLeaderboardsView->UpdateData(_leaderboardsData);
    TryDisplayCurrentTab();
}

void LegendaryTrophiesLeaderboardsViewController::TryDisplayCurrentTab() {
    if (!_powerLeaderboardsView) return;
    const auto found = _leaderboardsData.find(_currentScope);
    if (found == _leaderboardsData.end()) {
        _powerLeaderboardsView->ShowLoading();
        return;
    }
    _powerLeaderboardsView->ShowRanking(_currentScope);
    if (!found->second) ShowError();
}

void LegendaryTrophiesLeaderboardsViewController::ShowError() {
    ShowError(_dataFetcher ? _dataFetcher->GetError() : std::string());
}

void LegendaryTrophiesLeaderboardsViewController::ShowError(const std::string& text) {
    if (_powerLeaderboardsView) _powerLeaderboardsView->ShowError(text);
}

LegendaryTrophiesLeaderboardsScreenViewController::LegendaryTrophiesLeaderboardsScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::LegendaryTrophiesLeaderboards, input) {
    AddTopBar();
    _playerProfileViewController = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *input.ViewPresenter, input.ViewPresenter->SceneObjectsReferences(),
        input.ViewPresenter->PopupFactory().GetLazy<profilehub::PlayerProfileInfoPopup>());
}

LegendaryTrophiesLeaderboardsScreenViewController::~LegendaryTrophiesLeaderboardsScreenViewController() = default;

void LegendaryTrophiesLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    const Ref<LegendaryTrophiesLeaderboardsView> view =
        Input().WindowRepository()->Get<LegendaryTrophiesLeaderboardsView>();
    LegendaryTrophiesLeaderboardsTabsView& tabsView =
        *view->GetSceneObject().GetComponentInChildren<LegendaryTrophiesLeaderboardsTabsView>(true);
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider()
            .GetLegendaryTrophiesLeaderboardsService()
            .GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(_leaderboardKind);
    AddWindowView(view);
    _legendaryTrophiesLeaderboardsViewController = std::make_unique<LegendaryTrophiesLeaderboardsViewController>(
        _logger, _leaderboardKind, *view, tabsView, orchestrator);
    _legendaryTrophiesLeaderboardsViewController->PlayerProfileClick.Subscribe(
        this, &LegendaryTrophiesLeaderboardsScreenViewController::PresentPlayerProfilePopup);
    _legendaryTrophiesLeaderboardsViewController->Present();
}

void LegendaryTrophiesLeaderboardsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (!_legendaryTrophiesLeaderboardsViewController) return;
    _legendaryTrophiesLeaderboardsViewController->PlayerProfileClick.UnsubscribeAll(this);
    _legendaryTrophiesLeaderboardsViewController->Dismiss();
}

void LegendaryTrophiesLeaderboardsScreenViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

}  // namespace karvex::leaderboards::trophies
