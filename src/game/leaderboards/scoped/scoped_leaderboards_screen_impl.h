/*
 * Connects a leaderboard window and its tabs to the orchestrator that fetches the three scopes.
 * Every answer or failure ends in `AddData`, which records it under its scope and redraws the tab
 * on display; a tab click only changes the current scope and redraws from what is recorded. In
 * that record a scope without an entry is still awaited, while a null entry means a failure or an
 * answer without a leaderboard. `Present` starts the fetch, and `Dismiss` ends the controller's
 * use of the window, after which late events find no view to change.
 */
#pragma once

// The bodies of the shared leaderboard view controller, included only by the sources that instantiate it for their own
// leaderboard.

#include "game/leaderboards/scoped/scoped_leaderboards_screen.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::leaderboards {

template <class Traits>
ScopedLeaderboardsViewController<Traits>::ScopedLeaderboardsViewController(core::TagLogger logger,
                                                                           LeaderboardKind leaderboardKind, View& view,
                                                                           TabsView& tabsView,
                                                                           Orchestrator* dataFetcher)
    : _powerLeaderboardsView(&view),
      _powerLeaderboardsTabsView(&tabsView),
      _logger(std::move(logger)),
      _dataFetcher(dataFetcher),
      _leaderboardKind(leaderboardKind) {
    // A service disposed at shutdown holds no orchestrator: the screen then shows its loading panel and asks for
    // nothing.
    if (_dataFetcher) {
        // A success brings the scope's board and a failure becomes a null one, so both reach the
        // screen by the same path. The subscriptions are made here, before `Present` fetches, so
        // that no outcome is missed.
        _dataFetcher->GlobalFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalFetch);
        _dataFetcher->GlobalFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalError);
        _dataFetcher->LocalFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalFetch);
        _dataFetcher->LocalFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalError);
        _dataFetcher->SquadFetchSucceeded.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadFetch);
        _dataFetcher->SquadFetchFailed.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadError);
    }
    SetupView();
    SetupTabs();
}

template <class Traits>
ScopedLeaderboardsViewController<Traits>::~ScopedLeaderboardsViewController() = default;

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::SetupViews() {
    SetupView();
    SetupTabs();
}

// The window is reused between presentations, so it is given this controller's logger, providers
// and kind. The click subscription made here is taken back in `Dismiss`.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::SetupView() {
    _powerLeaderboardsView->Setup({.Logger = _logger,
                                   .LeagueSpriteProvider = std::make_shared<pvp::LeagueSpriteProvider>(),
                                   .LeagueLocalization = std::make_shared<pvp::LeagueLocalization>(),
                                   .ClanSpriteProvider = std::make_shared<pvp::ClanSpriteProvider>(),
                                   .RankingSpriteProvider = std::make_shared<pvp::RankingSpriteProvider>(),
                                   .LeaderboardKind = _leaderboardKind});
    _powerLeaderboardsView->PlayerProfileClick.Subscribe(this, &ScopedLeaderboardsViewController::OnPlayerProfileClick);
}

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::SetupTabs() {
    _powerLeaderboardsTabsView->Setup({.GlobalTabTitle = pvp::PvpRevampLocalization::GlobalRanking(),
                                       .LocalTabTitle = pvp::PvpRevampLocalization::RegionRanking(),
                                       .SquadTabTitle = pvp::PvpRevampLocalization::MySquadRanking()});
    _powerLeaderboardsTabsView->GlobalTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnGlobalTabClick);
    _powerLeaderboardsTabsView->LocalTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnLocalTabClick);
    _powerLeaderboardsTabsView->SquadTabClick.Subscribe(this, &ScopedLeaderboardsViewController::OnSquadTabClick);
}

// Belongs before `Dismiss`, since the view is used without a check. Without an orchestrator the
// loading panel simply stays.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::Present() {
    if (_dataFetcher) _dataFetcher->Fetch();
    _powerLeaderboardsView->Show();
    _powerLeaderboardsView->ShowLoading();
}

// Each reference is checked first, so a second call does nothing. The orchestrator is only
// unsubscribed from, not disposed: a fetch under way goes on and its fetchers still keep the
// answer.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::Dismiss() {
    if (_powerLeaderboardsView) {
        // Unsubscribed before the view is dismissed, so a profile click raised while it closes is
        // not passed on.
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

// The scope is switched even if its answer is still missing; the tab then shows the loading panel
// until `AddData` brings the answer.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::OnGlobalTabClick() {
    _currentScope = Scope::Global;
    TryDisplayCurrentTab();
}

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::OnLocalTabClick() {
    _currentScope = Scope::Local;
    TryDisplayCurrentTab();
}

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::OnSquadTabClick() {
    _currentScope = Scope::Squad;
    TryDisplayCurrentTab();
}

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::AddData(Scope scope, std::shared_ptr<const Players> data) {
    // Recorded before the redraw, which looks the scope up in this map. A newer outcome replaces
    // the older one, so a failed refetch puts null over a board shown before, although the fetcher
    // itself still keeps that board.
    _leaderboardsData[scope] = std::move(data);
    // Dismissed, the controller no longer has the view: see Dismiss.
    if (_powerLeaderboardsView) _powerLeaderboardsView->UpdateData(_leaderboardsData);
    // The tab on display is redrawn whichever scope answered. If Local arrives while Global is on
    // display and still awaited, Global has no entry and the loading panel is shown again.
    TryDisplayCurrentTab();
}

template <class Traits>
void ScopedLeaderboardsViewController<Traits>::TryDisplayCurrentTab() {
    if (!_powerLeaderboardsView) return;
    // `find` rather than `operator[]`, which would insert a null entry and turn a scope still
    // awaited into a failed one.
    const auto found = _leaderboardsData.find(_currentScope);
    if (found == _leaderboardsData.end()) {
        _powerLeaderboardsView->ShowLoading();
        return;
    }
    _powerLeaderboardsView->ShowRanking(_currentScope);
    // The error comes after `ShowRanking`, so it is the last thing the view is told for this
    // scope.
    if (!found->second) ShowError();
}

// The text is the orchestrator's and lists the codes of all failed scopes, not just the one on
// display: with Global and Local failed, either tab shows two lines. It is empty when the null
// came from a successful answer without a leaderboard and no other scope holds a code.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::ShowError() {
    ShowError(_dataFetcher ? _dataFetcher->GetError() : std::string());
}

// Does nothing after `Dismiss`, when the view has been let go.
template <class Traits>
void ScopedLeaderboardsViewController<Traits>::ShowError(const std::string& text) {
    if (_powerLeaderboardsView) _powerLeaderboardsView->ShowError(text);
}

}  // namespace karvex::leaderboards
