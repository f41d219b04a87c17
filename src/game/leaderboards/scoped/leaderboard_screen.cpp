/*
 * Runs a leaderboard screen with three tabs. The inner controller listens to the orchestrator, the
 * view and the tabs from its constructor on, keeps each answer by scope and redraws the chosen
 * tab. Its map tells three states apart: no entry means the scope is still awaited, a null entry
 * that it failed or came without a leaderboard, and any other entry holds rows. `Dismiss` ends the
 * controller for good, so the outer screen controller works with a new one at each presentation
 * and links its row clicks to the profile popup.
 */
#include "game/leaderboards/scoped/leaderboard_screen.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::leaderboards {

using localization::Localization;

ScopedLeaderboardsViewController::ScopedLeaderboardsViewController(core::TagLogger logger, std::string titleKey,
                                                                   ScopedLeaderboardsView& view,
                                                                   LeaderboardTabsView& tabsView,
                                                                   ScopedLeaderboardsOrchestrator* dataFetcher)
    : _logger(std::move(logger)),
      _titleKey(std::move(titleKey)),
      _view(&view),
      _tabsView(&tabsView),
      _dataFetcher(dataFetcher) {
    // A service disposed at shutdown holds no orchestrator: the screen then shows its loading panel and asks for
    // nothing.
    if (_dataFetcher) {
        // Each of these six subscriptions has its counterpart in `Dismiss`; a signal added here
        // must be added there too, or the orchestrator keeps a listener after the screen has
        // closed.
        _dataFetcher->GlobalFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalFetch);
        _dataFetcher->GlobalFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalError);
        _dataFetcher->LocalFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalFetch);
        _dataFetcher->LocalFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalError);
        _dataFetcher->SquadFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadFetch);
        _dataFetcher->SquadFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadError);
    }
    SetupViews();
}

// A controller dropped while its screen was still presented leaves no subscriber behind on the shared window, tabs or
// orchestrator.
ScopedLeaderboardsViewController::~ScopedLeaderboardsViewController() {
    Dismiss();
}

// Uses the view and the tabs unchecked, so it must run before `Dismiss`, which lets go of both.
void ScopedLeaderboardsViewController::SetupViews() {
    _view->Setup({.Logger = _logger,
                  .LeagueSpriteProvider = &_leagueSpriteProvider,
                  .LeagueLocalization = &_leagueLocalization,
                  .ClanSpriteProvider = &_clanSpriteProvider,
                  .RankingSpriteProvider = &_rankingSpriteProvider,
                  .Title = Localization::Get(_titleKey)});
    _view->PlayerProfileClick.Subscribe(this, &ScopedLeaderboardsViewController::OnPlayerProfileClick);
    _tabsView->Setup({.GlobalTabTitle = pvp::PvpRevampLocalization::GlobalRanking(),
                      .LocalTabTitle = pvp::PvpRevampLocalization::RegionRanking(),
                      .SquadTabTitle = pvp::PvpRevampLocalization::MySquadRanking()});
    _tabsView->GlobalTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalTabClick);
    _tabsView->LocalTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalTabClick);
    _tabsView->SquadTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadTabClick);
}

// Cannot follow a `Dismiss`, since the view is used unchecked.
void ScopedLeaderboardsViewController::Present() {
    if (_dataFetcher) _dataFetcher->Fetch();
    _view->Show();
    _view->ShowLoading();
}

// Each pointer is tested on its own: the orchestrator may be none from the start, and all three
// are none on a second call.
void ScopedLeaderboardsViewController::Dismiss() {
    if (_view) {
        // Row clicks are cut off before the view closes, so nothing that happens while it closes
        // comes back here as a click.
        _view->PlayerProfileClick.UnsubscribeAll(this);
        _view->Dismiss(false);
    }
    if (_dataFetcher) {
        _dataFetcher->GlobalFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->GlobalFetchFailed.UnsubscribeAll(this);
        _dataFetcher->LocalFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->LocalFetchFailed.UnsubscribeAll(this);
        _dataFetcher->SquadFetchSucceeded.UnsubscribeAll(this);
        _dataFetcher->SquadFetchFailed.UnsubscribeAll(this);
    }
    if (_tabsView) {
        _tabsView->GlobalTabClick.UnsubscribeAll(this);
        _tabsView->LocalTabClick.UnsubscribeAll(this);
        _tabsView->SquadTabClick.UnsubscribeAll(this);
    }
    // Forgotten, so that a second dismissal (the destructor's) leaves the reused window alone, and a late call shows
    // nothing.
    _view = nullptr;
    _dataFetcher = nullptr;
    _tabsView = nullptr;
}

void ScopedLeaderboardsViewController::OnTabClick(LeaderboardScope scope) {
    // Kept even when the scope has no answer yet. A click on Local before its answer shows the
    // loading panel, and `AddData` draws the rows once they come.
    _currentScope = scope;
    TryDisplayCurrentTab();
}

void ScopedLeaderboardsViewController::AddData(LeaderboardScope scope, std::shared_ptr<const LeaderboardPlayers> data) {
    // Assigned rather than inserted, so a later answer replaces the earlier one of its scope; a
    // later failure replaces its rows with null.
    _leaderboardsData[scope] = std::move(data);
    // The view gets the whole map, and before the redraw, so that `ShowRanking` works on the new
    // data.
    if (_view) _view->UpdateData(_leaderboardsData);
    // Runs for an answer of any scope. With Global on display, a Local answer draws Global again,
    // or the loading panel while Global is still awaited.
    TryDisplayCurrentTab();
}

void ScopedLeaderboardsViewController::TryDisplayCurrentTab() {
    if (!_view) return;
    const auto found = _leaderboardsData.find(_currentScope);
    if (found == _leaderboardsData.end()) {
        _view->ShowLoading();
        return;
    }
    _view->ShowRanking(_currentScope);
    // Comes after `ShowRanking`, so the chosen scope is already set in the view when the error is
    // shown.
    if (!found->second) ShowError();
}

void ScopedLeaderboardsViewController::ShowError() {
    // The text covers every scope that holds an error, not just the tab on display: if Global and
    // Local both failed, either tab shows both codes.
    ShowError(_dataFetcher ? _dataFetcher->GetError() : std::string());
}

void ScopedLeaderboardsViewController::ShowError(const std::string& text) {
    if (_view) _view->ShowError(text);
}

ScopedLeaderboardsScreenViewController::ScopedLeaderboardsScreenViewController(
    menus::MenusScreen screen, const ui::ScreenViewControllerInput& input, core::TagLogger logger)
    : MenuScreenViewController(screen, input), _logger(std::move(logger)) {
    AddTopBar();
    // Made once and kept as long as the screen, so every row click of every presentation opens the
    // same popup controller.
    _playerProfileViewController = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *input.ViewPresenter, input.ViewPresenter->SceneObjectsReferences(),
        input.ViewPresenter->PopupFactory().GetLazy<profilehub::PlayerProfileInfoPopup>());
}

// Defaulted here and not in the header, which only forward-declares the popup controller:
// `unique_ptr` needs the complete type to delete it.
ScopedLeaderboardsScreenViewController::~ScopedLeaderboardsScreenViewController() = default;

void ScopedLeaderboardsScreenViewController::PresentViewController(ScopedLeaderboardsViewController& viewController) {
    // Subscribed before `Present`, so no click is missed, and under `this`, the key by which
    // `OnDismiss` removes it.
    viewController.PlayerProfileClick.Subscribe(
        this, [this](const std::string& publicId) { PresentPlayerProfilePopup(publicId); });
    viewController.Present();
}

void ScopedLeaderboardsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    ScopedLeaderboardsViewController* viewController = CurrentViewController();
    // A screen can be dismissed before it has presented anything, and then has no view controller.
    if (!viewController) return;
    viewController->PlayerProfileClick.UnsubscribeAll(this);
    // Frees the shared view and tabs now, without waiting for the controller to be destroyed; the
    // destructor's own call then finds nothing left to do.
    viewController->Dismiss();
}

void ScopedLeaderboardsScreenViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

}  // namespace karvex::leaderboards
