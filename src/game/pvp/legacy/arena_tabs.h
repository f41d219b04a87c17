#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/time_span.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/legacy/arena_window.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::clans {
class ClanRankController;
class MultiplayerRankController;
}  // namespace karvex::clans

namespace karvex::profilehub {
class RankingView;
}

namespace karvex::pvp {

class MultiplayerLeagueView;
struct PvpRankData;

/// The players of the local player's league step for the older league tab: those in a promotion series, then the
/// others, each in the list's order.
class LeagueRankingController {
public:
    explicit LeagueRankingController(LeagueInteractor& interactor) : _interactor(interactor) {}

    using Callback = std::function<void(bool success)>;
    /// Asks the server again; the held lists answer at once when there are any.
    void Fetch(Callback callback);
    const std::vector<LeaguePlayerInfo>& BestOf() const { return _bestOf; }
    const std::vector<LeaguePlayerInfo>& Challengers() const { return _challengers; }
    LeagueInteractor& Interactor() const { return _interactor; }
    /// Splits the list by a running promotion series, keeping its order.
    void Split(const std::vector<LeaguePlayerInfo>& players);

private:
    LeagueInteractor& _interactor;
    std::vector<LeaguePlayerInfo> _bestOf;
    std::vector<LeaguePlayerInfo> _challengers;
};

/// Common ground of the three tab presenters: a view shown and hidden, filled once until reset.
class ArenaTabPresenterBase : public Component, public IArenaTabViewPresenter {
public:
    void Describe(Fields& fields) override;
    bool IsFilled() const override { return _isFilled; }
    void ShowTabView() override;
    void HideTabView() override;
    void ResetFill() override { _isFilled = false; }

protected:
    Ref<SceneObject> _view;
    bool _isFilled = false;
};

/// The league tab: the player's league and division, the players of his step.
class ArenaLeaguePresenter : public ArenaTabPresenterBase {
public:
    Signal<> LeagueInfoClicked;

    void Describe(Fields& fields) override;
    void Initialize(LeagueRankingController& controller);
    void FillTabView(std::function<void(bool success)> callback) override;

private:
    void Present();

    Ref<MultiplayerLeagueView> _leagueView;
    LeagueRankingController* _controller = nullptr;
};

/// What the two ranking tabs share: a ranking list that a pull or its retry button asks again, under the time left of
/// the event.
class ArenaRankingPresenter : public ArenaTabPresenterBase {
public:
    void Describe(Fields& fields) override;
    void Initialize(clans::MultiplayerRankController& controller);
    void OnPvpTimeUpdated(TimeSpan left);
    const Ref<profilehub::RankingView>& RankingView() const { return _rankingView; }

protected:
    /// A filled tab answers true and one without its controller false, at once; true when it did.
    bool AnsweredAtOnce(const std::function<void(bool success)>& callback) const;
    /// Empties the list for a new fetch: the loading row, the time left, no join button.
    void ShowLoading();
    /// The fetch's answer: a success fills the list, a failure offers the retry button.
    void ShowAnswer(bool success);
    virtual void Present() = 0;

    Ref<profilehub::RankingView> _rankingView;
    clans::MultiplayerRankController* _controller = nullptr;

private:
    void Reload();
};

/// The global ranking tab: the prize tiers, each with the players that earn it; pulled down, it asks again.
class ArenaGlobalRankingPresenter : public ArenaRankingPresenter {
public:
    void FillTabView(std::function<void(bool success)> callback) override;

private:
    void Present() override;

    RoutineHandle _fetch;
};

/// The squads ranking tab: the squad prize tiers, each followed by the squads that earn it, on the same list as the
/// players' tab; a player without a squad is asked to join one.
class ArenaClansRankingPresenter : public ArenaRankingPresenter {
public:
    void FillTabView(std::function<void(bool success)> callback) override;

private:
    void Present() override;

    std::function<void(bool)> _pending;
};

}  // namespace karvex::pvp
