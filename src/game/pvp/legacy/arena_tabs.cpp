/*
 * Fills the tabs of the older arena: the league, the global ranking and the squads' ranking. A
 * fill answers at once when the tab is already filled or has no controller; otherwise it fetches,
 * marks the tab filled on success, presents the rows and then calls back. The filled flag is what
 * prevents repeated requests, and a reload clears it first. The league tab reads its lists from a
 * controller that splits the league's players in two, while both ranking tabs share one base and
 * take their data from the rank controller.
 */
#include "game/pvp/legacy/arena_tabs.h"

#include <limits>
#include <memory>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_interactor.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking/ranking_list.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/legacy/league_emblems.h"
#include "game/pvp/legacy/league_view.h"
#include "game/pvp/legacy/pvp_rank_data.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaLeaguePresenter);
KARVEX_COMPONENT(ArenaGlobalRankingPresenter);
KARVEX_COMPONENT(ArenaClansRankingPresenter);

// A player's row carries no squad emblem. His ranking tier goes where a squad's row has its reward
// index.
PvpRankData PvpRankData::FromRankedPlayer(const leaderboards::RankedPlayer& player) {
    return PvpRankData(player.name, player.score, player.rank, player.rankingTier, clans::ClanEmblem::None,
                       clans::GameCountries::GetFlagByCountryCode(player.countryCode));
}

// Replaces both lists, keeping the order of the answer within each. A player with a streak of 3
// goes to the best-of list, one with 0 to the challengers.
void LeagueRankingController::Split(const std::vector<LeaguePlayerInfo>& players) {
    _bestOf.clear();
    _challengers.clear();
    for (const LeaguePlayerInfo& player : players)
        (player.StreakMatchesCount() > 0 ? _bestOf : _challengers).push_back(player);
}

void LeagueRankingController::Fetch(Callback callback) {
    // The interactor answers a held list at once and again with the server's: the tab takes the first answer, and a
    // later one only refreshes the lists.
    auto answered = std::make_shared<bool>(false);
    _interactor.GetOtherPlayersInLeague(
        [this, callback = std::move(callback), answered](bool success, const std::vector<LeaguePlayerInfo>* players) {
            // Split before the callback runs, since the tab's `Present` reads the lists from here.
            // A failed answer leaves the earlier lists as they were.
            if (success && players) Split(*players);
            // The exchange returns false for the first answer, which goes on to the callback, and
            // true for any later one, which stops here.
            if (std::exchange(*answered, true)) return;
            if (callback) callback(success && players);
        },
        true);
}

// The field is declared required because showing and hiding use it without a null check.
void ArenaTabPresenterBase::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_view", _view);
}

void ArenaTabPresenterBase::ShowTabView() {
    _view->SetActive(true);
}

void ArenaTabPresenterBase::HideTabView() {
    _view->SetActive(false);
}

void ArenaLeaguePresenter::Describe(Fields& fields) {
    ArenaTabPresenterBase::Describe(fields);
    fields.Required("_leagueView", _leagueView);
}

void ArenaLeaguePresenter::Initialize(LeagueRankingController& controller) {
    _controller = &controller;
    // Removing the old subscription first lets `Initialize` run again without one click being
    // handled twice.
    _leagueView->LeagueButtonClicked.UnsubscribeAll(this);
    _leagueView->LeagueButtonClicked.Subscribe(this, [this] { LeagueInfoClicked(); });
}

void ArenaLeaguePresenter::FillTabView(std::function<void(bool success)> callback) {
    if (_isFilled) {
        if (callback) callback(true);
        return;
    }
    if (!_controller) {
        if (callback) callback(false);
        return;
    }
    // Stays off until the list has been built; the routine started by `Present` turns it on again.
    _leagueView->SetLeagueInfoButtonEnabled(false);
    _controller->Fetch(Guard(this, [this, callback = std::move(callback)](bool success) {
        if (success) {
            // Set on success only, so a failed fill is requested again the next time the tab is
            // asked for.
            _isFilled = true;
            Present();
        }
        if (callback) callback(success);
    }));
}

void ArenaLeaguePresenter::Present() {
    const std::optional<LeaguePlayerInfo>& local = _controller->Interactor().PlayerLeague();
    // A player whose league is not known yet is shown in Steel V.
    const PvpLeague league = local ? local->CurrentLeague() : PvpLeague::Steel_V;
    const LeagueEmblem emblem = LeagueEmblemOf(league);
    std::string name = Localization::Get(emblem.baseName);
    _leagueView->SetLocalPlayerLeagueInfo(ToUpper(name), LeagueUtils::GetLocalizedDivision(league),
                                          emblem.leagueTexture, emblem.divisionTexture, emblem.tint);
    _leagueView->SetLeagueInfo(league, name, LeagueUtils::GetLocalizedDivision(league));
    // The lambda captures nothing and takes its data as parameters: a coroutine keeps its
    // parameters in its own frame, whereas captures would go with the temporary lambda at the
    // first suspension. The lists are copies, so a later answer that splits the players again
    // cannot change them while the view is being built.
    StartRoutine([](Ref<ArenaLeaguePresenter> self, std::vector<LeaguePlayerInfo> bestOf,
                    std::vector<LeaguePlayerInfo> challengers, std::string text) -> Routine {
        // The view may still be hidden while its tab fills: the list is built on the presenter's own object, whose
        // routines stop with it, so it is still there when the list is done.
        co_await self->StartRoutine(
            self->_leagueView->PopulateLeagueRanking(std::move(bestOf), std::move(challengers), std::move(text)));
        self->_leagueView->SetLeagueInfoButtonEnabled(true);
    }(Ref(this), _controller->BestOf(), _controller->Challengers(), LeagueUtils::GetLocalizedBestOf(league)));
}

void ArenaRankingPresenter::Describe(Fields& fields) {
    ArenaTabPresenterBase::Describe(fields);
    fields.Required("_rankingView", _rankingView);
}

void ArenaRankingPresenter::Initialize(clans::MultiplayerRankController& controller) {
    _controller = &controller;
    // The squad tiers mark no current or next tier, so the players' controller serves both lists.
    _rankingView->InjectController(controller);
    _rankingView->SetJoinClanEnabled(false);
    _rankingView->OnDragUpdateList.UnsubscribeAll(this);
    _rankingView->OnDragUpdateList.Subscribe(this, &ArenaRankingPresenter::Reload);
    // The view may have no retry button; dragging the list then remains the way to reload.
    if (const Ref<Button> retry = _rankingView->RetryButton()) {
        retry->Clicked.UnsubscribeAll(this);
        retry->Clicked.Subscribe(this, &ArenaRankingPresenter::Reload);
    }
}

// The flag has to be cleared first, or the fill would answer at once and fetch nothing. No one
// waits for this fill, so its callback is empty.
void ArenaRankingPresenter::Reload() {
    _isFilled = false;
    FillTabView({});
}

// Deals with the fills that need no request. A filled tab reports true and a tab without a
// controller reports false, and in both cases the caller must stop. A return of false means that
// nothing was reported and the caller has to fetch.
bool ArenaRankingPresenter::AnsweredAtOnce(const std::function<void(bool success)>& callback) const {
    if (!_isFilled && _controller) return false;
    if (callback) callback(_isFilled);
    return true;
}

void ArenaRankingPresenter::ShowLoading() {
    _rankingView->SetJoinClanEnabled(false);
    _rankingView->ClearList();
    _rankingView->ShowLoadingItem();
    // Gives the time left a first value, which `OnPvpTimeUpdated` then replaces using the same
    // text.
    _rankingView->SetTimeLeft(Localization::Format(
        "ArenaEventEndsIn", ui::WidgetUtils::FormatTimeSpan(App::PvpManager().PvpEventTimeLeft())));
}

// Takes the loading item away on either outcome. A failure leaves the tab unfilled and offers the
// update button, so the next fill makes a new request.
void ArenaRankingPresenter::ShowAnswer(bool success) {
    _rankingView->RemoveLoadingItem();
    if (success) {
        _isFilled = true;
        Present();
    } else {
        _rankingView->ShowUpdateButton(true);
    }
}

void ArenaRankingPresenter::OnPvpTimeUpdated(TimeSpan left) {
    _rankingView->SetTimeLeft(Localization::Format("ArenaEventEndsIn", ui::WidgetUtils::FormatTimeSpan(left)));
}

void ArenaGlobalRankingPresenter::FillTabView(std::function<void(bool success)> callback) {
    if (AnsweredAtOnce(callback)) return;
    // A reload can come while a fetch is still running; stopping that one leaves a single routine
    // to answer.
    _fetch.Stop();
    ShowLoading();
    _fetch = StartRoutine([](Ref<ArenaGlobalRankingPresenter> self, std::function<void(bool)> done) -> Routine {
        co_await self->_controller->FetchPlayersRank();
        // The presenter may have been destroyed during the wait, so it is checked before its
        // members are touched.
        if (!self) co_return;
        // The clan requests keep the success flag; the player fetch sets none of its own.
        const bool success = self->_controller->LastRequestSuccess();
        self->ShowAnswer(success);
        if (done) done(success);
    }(Ref(this), std::move(callback)));
}

// Empty entries are passed on as empty rows, so the list keeps its places. The player's own row is
// the entry at his rank: with rank 12, the one whose position is 12. A rank of 0 or less means he
// has none and matches nothing.
void ArenaGlobalRankingPresenter::Present() {
    MultiplayerManager& manager = App::PvpManager();
    const int playerRank = manager.PlayerRank();
    std::vector<std::optional<PvpRankData>> rows;
    std::optional<PvpRankData> player;
    for (const auto& [key, entry] : _controller->ListRank()) {
        rows.push_back(entry);
        if (entry && playerRank > 0 && entry->rankPosition == playerRank) player = entry;
    }
    if (!player) {
        // Built when the list does not hold the player. With rank 340 outside the fetched entries
        // he keeps position 340 with a score of 0; without a rank his position is -1.
        player = PvpRankData(App::User().PlayerName(), 0, playerRank > 0 ? playerRank : -1, -1, clans::ClanEmblem::None,
                             clans::GameCountries::GetFlagByCountryCode(manager.Player().countryCode));
    }
    _rankingView->_playerRank = player->rankPosition;
    // Run here: the tab shows its view only once this fill has answered.
    StartRoutine(
        _rankingView->PopulateRewardsList(manager.RewardRepository().Rewards(), std::move(rows), *player, false));
}

// The squads' ranking answers through a signal and not through a routine that can be awaited, so
// the callback is held in `_pending` until then. A newer fill replaces both the callback and the
// subscription.
void ArenaClansRankingPresenter::FillTabView(std::function<void(bool success)> callback) {
    if (AnsweredAtOnce(callback)) return;
    _pending = std::move(callback);
    ShowLoading();
    _controller->OnClanRankListFetchFinished.UnsubscribeAll(this);
    _controller->OnClanRankListFetchFinished.Subscribe(this, [this](const clans::ClanRankController::RankList&) {
        // One answer serves one fill; staying subscribed would let a later fetch on the shared
        // controller fill this tab again.
        _controller->OnClanRankListFetchFinished.UnsubscribeAll(this);
        const bool success = _controller->LastRequestSuccess();
        ShowAnswer(success);
        // Emptied before the call, so a callback that starts another fill can store its own
        // without having it wiped afterwards.
        if (auto pending = std::exchange(_pending, {})) pending(success);
    });
    // Comes after subscribing, so an answer raised during this very call is not missed.
    _controller->FetchClanRanking();
}

void ArenaClansRankingPresenter::Present() {
    const int ownRank = _controller->ClanRank();
    std::vector<std::optional<PvpRankData>> rows;
    std::optional<PvpRankData> own;
    for (const auto& [rank, clan] : _controller->ClanListRank()) {
        if (!clan) {
            // A place without a squad record still takes up a row, so the squads after it do not
            // move up.
            rows.emplace_back();
            continue;
        }
        rows.emplace_back(PvpRankData(clan->Name(), clan->PvpScore, clan->Rank, clan->RewardIndex, clan->Emblem,
                                      clans::GameCountries::GetFlagByCountryCode(clan->CountryCode)));
        if (ownRank > 0 && clan->Rank == ownRank) own = rows.back();
    }
    // The squads' service comes from the menus' resolver: without it the player counts as squadless. A squad whose
    // record has not come yet gets an empty row.
    const clans::ClansInteractor* squads = _controller->GetDependency();
    const bool hasSquad = squads && squads->ClanPlayer().HasMembershipInClan();
    // A squadless player is asked to join one over the list; a squad without a place comes last, with its score.
    _rankingView->SetJoinClanEnabled(!hasSquad);
    // Reached when the player's squad is not among the rows. A known squad gets position -1 with
    // its real score; a squadless player, or one whose record is missing, gets the largest int as
    // position, an empty name and a score of 0. Neither has a reward index.
    if (!own) {
        const std::shared_ptr<clans::ClanInfoFull>& squad = squads ? squads->PlayerClanInfo() : nullptr;
        own = hasSquad && squad
                  ? PvpRankData(squad->Name(), squad->PvpScore, -1, -1, squad->Emblem,
                                clans::GameCountries::GetFlagByCountryCode(squad->CountryCode))
                  : PvpRankData(std::string(), 0, std::numeric_limits<int>::max(), -1, clans::ClanEmblem::None, {});
    }
    _rankingView->_playerRank = own->rankPosition;
    StartRoutine(_rankingView->PopulateRewardsList(App::PvpManager().RewardRepository().ClanRewards(), std::move(rows),
                                                   *own, true));
}

}  // namespace karvex::pvp
