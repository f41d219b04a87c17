#include "game/leaderboards/power/power_leaderboards_screen.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::leaderboards::power {

PowerLeaderboardsViewController::PowerLeaderboardsViewController(core::TagLogger logger,
                                                                 LeaderboardKind leaderboardKind,
                                                                 PowerLeaderboardsView& view,
                                                                 PowerLeaderboardsTabsView& tabsView,
                                                                 PowerLeaderboardsDataFetcherOrchestrator* dataFetcher)
    : _powerLeaderboardsView(&view),
      _powerLeaderboardsTabsView(&tabsView),
      _logger(std::move(logger)),
      _dataFetcher(dataFetcher),
      _leaderboardKind(leaderboardKind) {
    // A service disposed at shutdown holds no orchestrator: the screen then shows its loading panel and asks for
    // nothing.
    if (_dataFetcher) {
        _dataFetcher->GlobalFetchSucceeded.Subscribe(this, &PowerLeaderboardsViewController::OnGlobalFetch);
        _dataFetcher->GlobalFetchFailed.Subscribe(this, &PowerLeaderboardsViewController::OnGlobalError);
        _dataFetcher->LocalFetchSucceeded.Subscribe(this, &PowerLeaderboardsViewController::OnLocalFetch);
        _dataFetcher->LocalFetchFailed.Subscribe(this, &PowerLeaderboardsViewController::OnLocalError);
        _dataFetcher->SquadFetchSucceeded.Subscribe(this, &PowerLeaderboardsViewController::OnSquadFetch);
        _dataFetcher->SquadFetchFailed.Subscribe(this, &PowerLeaderboardsViewController::OnSquadError);
    }
    SetupView();
    SetupTabs();
}

PowerLeaderboardsViewController::~PowerLeaderboardsViewController() = default;

void PowerLeaderboardsViewController::SetupViews() {
    SetupView();
    SetupTabs();
}

void PowerLeaderboardsViewController::SetupView() {
    _powerLeaderboardsView->Setup({.Logger = _logger,
                                   .LeagueSpriteProvider = std::make_shared<pvp::LeagueSpriteProvider>(),
                                   .LeagueLocalization = std::make_shared<pvp::LeagueLocalization>(),
                                   .ClanSpriteProvider = std::make_shared<pvp::ClanSpriteProvider>(),
                                   .RankingSpriteProvider = std::make_shared<pvp::RankingSpriteProvider>(),
                                   .LeaderboardKind = _leaderboardKind});
    _powerLeaderboardsView->PlayerProfileClick.Subscribe(this, &PowerLeaderboardsViewController::OnPlayerProfileClick);
}

void PowerLeaderboardsViewController::SetupTabs() {
    _powerLeaderboardsTabsView->Setup({.GlobalTabTitle = pvp::PvpRevampLocalization::GlobalRanking(),
                                       .LocalTabTitle = pvp::PvpRevampLocalization::RegionRanking(),
                                       .SquadTabTitle = pvp::PvpRevampLocalization::MySquadRanking()});
    _powerLeaderboardsTabsView->GlobalTabClick.Subscribe(this, &PowerLeaderboardsViewController::OnGlobalTabClick);
    _powerLeaderboardsTabsView->LocalTabClick.Subscribe(this, &PowerLeaderboardsViewController::OnLocalTabClick);
    _powerLeaderboardsTabsView->SquadTabClick.Subscribe(this, &PowerLeaderboardsViewController::OnSquadTabClick);
}

void PowerLeaderboardsViewController::Present() {
    if (_dataFetcher) _dataFetcher->Fetch();
    _powerLeaderboardsView->Show();
    _powerLeaderboardsView->ShowLoading();
}

void PowerLeaderboardsViewController::Dismiss() {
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

void PowerLeaderboardsViewController::OnGlobalTabClick() {
    _currentScope = LeaderboardScope::Global;
    TryDisplayCurrentTab();
}

void PowerLeaderboardsViewController::OnLocalTabClick() {
    _currentScope = LeaderboardScope::Local;
    TryDisplayCurrentTab();
}

void PowerLeaderboardsViewController::OnSquadTabClick() {
    _currentScope = LeaderboardScope::Squad;
    TryDisplayCurrentTab();
}

void PowerLeaderboardsViewController::AddData(LeaderboardScope scope, std::shared_ptr<const LeaderboardPlayers> data) {
    _leaderboardsData[scope] = std::move(data);
    // Dismissed, the controller no longer has the view: see Dismiss.
    if (_powerLeaderboardsView) _powerLeaderboardsView->UpdateData(_leaderboardsData);
    TryDisplayCurrentTab();
}

void PowerLeaderboardsViewController::TryDisplayCurrentTab() {
    if (!_powerLeaderboardsView) return;
    const auto found = _leaderboardsData.find(_currentScope);
    if (found == _leaderboardsData.end()) {
        _powerLeaderboardsView->ShowLoading();
        return;
    }
    _powerLeaderboardsView->ShowRanking(_currentScope);
    if (!found->second) ShowError();
}

void PowerLeaderboardsViewController::ShowError() {
    ShowError(_dataFetcher ? _dataFetcher->GetError() : std::string());
}

void PowerLeaderboardsViewController::ShowError(const std::string& text) {
    if (_powerLeaderboardsView) _powerLeaderboardsView->ShowError(text);
}

PowerLeaderboardsScreenViewController::PowerLeaderboardsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PowerLeaderboards, input) {
    AddTopBar();
    _playerProfileViewController = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *input.ViewPresenter, input.ViewPresenter->SceneObjectsReferences(),
        input.ViewPresenter->PopupFactory().GetLazy<profilehub::PlayerProfileInfoPopup>());
}

PowerLeaderboardsScreenViewController::~PowerLeaderboardsScreenViewController() = default;

void PowerLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    const Ref<PowerLeaderboardsView> view = Input().WindowRepository()->Get<PowerLeaderboardsView>();
    PowerLeaderboardsTabsView& tabsView =
        *view->GetSceneObject().GetComponentInChildren<PowerLeaderboardsTabsView>(true);
    PowerLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider().GetPowerLeaderboardsService().GetPowerLeaderboardsDataFetcherOrchestrator(
            _leaderboardKind);
    AddWindowView(view);
    _powerLeaderboardsViewController =
        std::make_unique<PowerLeaderboardsViewController>(_logger, _leaderboardKind, *view, tabsView, orchestrator);
    _powerLeaderboardsViewController->PlayerProfileClick.Subscribe(
        this, &PowerLeaderboardsScreenViewController::PresentPlayerProfilePopup);
    _powerLeaderboardsViewController->Present();
}

void PowerLeaderboardsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (!_powerLeaderboardsViewController) return;
    _powerLeaderboardsViewController->PlayerProfileClick.UnsubscribeAll(this);
    _powerLeaderboardsViewController->Dismiss();
}

void PowerLeaderboardsScreenViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

}  // namespace karvex::leaderboards::power
