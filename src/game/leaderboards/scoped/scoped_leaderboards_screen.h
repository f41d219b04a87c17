#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::leaderboards {

// The controller of one presentation of a leaderboard of three scopes, written once for the power leaderboards and
// the legendary trophies one; its bodies live in scoped_leaderboards_screen_impl.h. `Traits` gives the `Scope`,
// `Kind` and `Players` types, the `View` and `TabsView` of the window and the `Orchestrator` that fetches the scopes.

/// Shows one leaderboard in its three tabs for one presentation: it asks for every scope, keeps each answer, and
/// shows the tab on display as soon as its own answer is there.
template <class Traits>
class ScopedLeaderboardsViewController : public Tracked {
public:
    using Scope = typename Traits::Scope;
    using LeaderboardKind = typename Traits::Kind;
    using Players = typename Traits::Players;
    using View = typename Traits::View;
    using TabsView = typename Traits::TabsView;
    using Orchestrator = typename Traits::Orchestrator;

    /// `dataFetcher` may be none, as from a service disposed at shutdown: the screen then asks for nothing.
    ScopedLeaderboardsViewController(core::TagLogger logger, LeaderboardKind leaderboardKind, View& view,
                                     TabsView& tabsView, Orchestrator* dataFetcher);
    ~ScopedLeaderboardsViewController() override;

    Signal<const std::string&> PlayerProfileClick;

    /// The view's and the tabs' set-up of the constructor, again.
    void SetupViews();
    void Present();
    void Dismiss();
    void AddData(Scope scope, std::shared_ptr<const Players> data);
    void TryDisplayCurrentTab();
    void ShowError();
    void ShowError(const std::string& text);

    // The orchestrator's events: an answer or a failure of one scope.
    void OnGlobalFetch(const std::shared_ptr<const Players>& data) { AddData(Scope::Global, data); }
    void OnLocalFetch(const std::shared_ptr<const Players>& data) { AddData(Scope::Local, data); }
    void OnSquadFetch(const std::shared_ptr<const Players>& data) { AddData(Scope::Squad, data); }
    void OnGlobalError() { AddData(Scope::Global, nullptr); }
    void OnLocalError() { AddData(Scope::Local, nullptr); }
    void OnSquadError() { AddData(Scope::Squad, nullptr); }

    // The tabs: show the chosen scope, without asking again.
    void OnGlobalTabClick();
    void OnLocalTabClick();
    void OnSquadTabClick();
    void OnPlayerProfileClick(const std::string& publicId) { PlayerProfileClick(publicId); }

    /// The kind on display.
    LeaderboardKind Kind() const { return _leaderboardKind; }

private:
    void SetupView();
    void SetupTabs();

    /// Let go at `Dismiss`, so that an answer that comes after it shows nothing.
    Ref<View> _powerLeaderboardsView;
    Ref<TabsView> _powerLeaderboardsTabsView;
    core::TagLogger _logger;
    Ref<Orchestrator> _dataFetcher;
    LeaderboardKind _leaderboardKind;
    std::map<Scope, std::shared_ptr<const Players>> _leaderboardsData;
    Scope _currentScope = Scope::Global;
};

}  // namespace karvex::leaderboards
