/*
 * Keeps the local player's squad standing in step with the game server and carries out what he
 * asks for: founding, joining, running and leaving a squad, and collecting its prizes. After
 * `Start`, a connection seeds his record from the profile and the PvP data, and `RetrievePlayer`
 * then has `Reconcile` merge the server's record into it. Good answers from the client update that
 * record and, where they concern them, the cached squad and the PvP copy of its id and name,
 * before a save is asked for. Role changes and answered applications go out through `Tell`, which
 * also keeps them while no screen listens. A fetched prize stays pending, in the save too, until
 * it is collected.
 */
#include "game/clans/service/clans_interactor.h"

#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/clans/model/clan_utils.h"
#include "game/clans/service/clan_analytics.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"

namespace karvex::clans {
namespace {

using SaveTag = ClansInteractor::SaveTag;

// Null while no multiplayer manager is held, so callers test it first. The pointer leads to the
// manager's own player, so a write through it, as in `SetPvpClan`, changes the PvP data itself.
pvp::MultiplayerPlayerData* PvpPlayer() {
    auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    return pvp ? &pvp->Player() : nullptr;
}

// Before the application is initialised the request is dropped, not queued: the change stays in
// memory and reaches the save only with a later one.
void RequestSave() {
    if (app::App::IsInitialized()) app::App::SaveGame();
}

}  // namespace

// The environment is read once, here. `_production` then decides which of the two player records
// `ClanPlayer` returns, so a change of environment after construction is not noticed.
ClansInteractor::ClansInteractor(clans::ClansClient& client)
    : _client(client), _production(metagame::EnvironmentChooser::IsProduction()) {}

// Both sources are looked up afresh, since either may be gone by now. One that is still held has
// to drop this subscriber, or its next event would call into a destroyed object.
ClansInteractor::~ClansInteractor() {
    if (auto* status = app::Holdings::Find<metagame::IMetagameStatus>()) status->Connected.UnsubscribeAll(this);
    if (auto* user = app::Holdings::Find<profile::Profile>()) user->PlayerNameChanged().UnsubscribeAll(this);
}

// The reward tables are taken before the pending prizes are resolved, because resolving looks a
// prize's index up in them. A tournament manager that is not held here leaves its table unset, and
// a tournament prize is then matched with no reward.
void ClansInteractor::Start() {
    if (auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>()) _pvpRewardRepository = &pvp->RewardRepository();
    if (auto* tournament = app::Holdings::Find<challenges::TournamentManager>())
        _tournamentRewardRepository = &tournament->RewardRepository();
    // A prize read back from the save before the reward table was there is matched with its row now.
    if (_pendingPvpReward && !_currentRewardPvp) ResolveArenaReward();
    if (_pendingTournamentReward && !_currentRewardTournament) ResolveTournamentReward();
    auto& status = app::App::MetagameStatus();
    status.Connected.Subscribe(this, &ClansInteractor::OnConnected);
    // The connection may have come up before the service started; it is not raised again for a late subscriber.
    if (status.IsConnected()) OnConnected();
}

// Each environment has its own record, and `Save` writes both, so playing on one leaves the squad
// remembered from the other as it was.
ClanPlayerDataFull& ClansInteractor::ClanPlayer() {
    return _production ? _productionPlayer : _stagingPlayer;
}

const ClanPlayerDataFull& ClansInteractor::ClanPlayer() const {
    return _production ? _productionPlayer : _stagingPlayer;
}

bool ClansInteractor::IsEnabled() const {
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    return pvp && pvp->IsPvpArenaEnabled();
}

// Before the profile is held, or with a campaign of a single city, no region opens the squads, and they stay locked.
Ref<campaign::RegionData> ClansInteractor::RegionToUnlock() const {
    // The count is checked because index 1 names the second region: with two regions it is valid,
    // with one it would lie past the end.
    const auto* user = app::Holdings::Find<profile::Profile>();
    if (!user || user->Regions().Count() < 2) return {};
    return Ref<campaign::RegionData>(&user->Regions()[1]);
}

// Squads open when the arena is on and the number of the player's top region is at least that of
// the unlocking one. If that one is number 2, a top region numbered 1 keeps them locked, while 2
// or 3 opens them. A missing profile, unlocking region or top region counts as locked.
bool ClansInteractor::ClansEnabled() const {
    if (!IsEnabled()) return false;
    const auto* user = app::Holdings::Find<profile::Profile>();
    const Ref<campaign::RegionData> unlock = RegionToUnlock();
    if (!user || !unlock) return false;
    const Ref<campaign::RegionData> top = user->Regions().Top();
    return top && top->Number() >= unlock->Number();
}

// Both comparisons are strict and rest on the order of the `ClanRoles` values. A plain member
// fails the first whatever the other's role is, and nobody passes for a role equal to his own: an
// official cannot act on another official.
bool ClansInteractor::PlayerCanPromote(ClanRoles role) const {
    return LocalPlayerRole() > ClanRoles::Member && role < LocalPlayerRole();
}

// An unchanged answer from `GetPromotion` is read as the top of the ladder: there is no further
// role to give.
bool ClansInteractor::CanBePromoted(ClanRoles role) {
    return ClanUtils::GetPromotion(role) != role;
}

// The local sources are copied in before the server is asked, because `RetrievePlayer` needs the
// public id that is set here; with an empty one it answers a failure at once and sends nothing.
void ClansInteractor::OnConnected() {
    ClanPlayerDataFull& player = ClanPlayer();
    if (auto* user = app::Holdings::Find<profile::Profile>()) {
        player.name = user->PlayerName();
        // This method runs again at a reconnection. Dropping the old subscription first keeps it
        // at one; otherwise each reconnection would add another handler for the same event.
        user->PlayerNameChanged().UnsubscribeAll(this);
        user->PlayerNameChanged().Subscribe(this, [this] {
            if (auto* profile = app::Holdings::Find<profile::Profile>()) ClanPlayer().name = profile->PlayerName();
        });
    }
    if (const auto* pvpPlayer = PvpPlayer()) {
        player.publicId = pvpPlayer->publicId;
        player.userId = pvpPlayer->userId;
        const ClanInfoBrief saved = player.Clan();
        // A squad that the player had applied to and that his record already names took him in while he was away: the
        // read of his squad record below finds that and tells him, which taking the squad from here would not.
        const bool takenInAway =
            saved.id.empty() && !pvpPlayer->clanId.empty() && player.HasPendingApplication(pvpPlayer->clanId);
        if (!takenInAway) {
            // Name and id fall back separately: a saved value wins, and the PvP record fills in
            // only what is empty. With a saved id "a1" but no saved name, and "Foxes" in the PvP
            // record, the squad becomes "Foxes" with the id "a1".
            const std::string name = saved.Name().empty() ? pvpPlayer->clanName : saved.RawName();
            const std::string id = saved.id.empty() ? pvpPlayer->clanId : saved.id;
            player.SetClan({name, id});
        }
        // The country the player shows: the one he picked, else his device's region.
        player.countryFlag = GameCountries::GetFlagByCountryCode(pvpPlayer->Flag());
    }
    // Not forced: once the player's record has been read in this run, a reconnection is answered
    // from memory and goes straight on to refresh the squad itself.
    RetrievePlayer(Guard(this,
                         [this](bool success, const ClanPlayerDataFull& retrieved) {
                             if (success && retrieved.HasMembershipInClan()) GetClanInfo(retrieved.Clan().id);
                         }),
                   false);
}

// There are three ways to an answer: from memory when the record was read before and `force` is
// off, a failure at once without a public id, or the server's reply. In the first two the callback
// runs before this method returns. It is handed the local record in each case, even after a
// failure, so the flag has to be checked before the record is taken as fresh.
void ClansInteractor::RetrievePlayer(std::function<void(bool, const ClanPlayerDataFull&)> onRetrieved, bool force) {
    if (_playerRetrieved && !force) {
        if (onRetrieved) onRetrieved(true, ClanPlayer());
        return;
    }
    if (ClanPlayer().publicId.empty()) {
        // Before the first connection there is nobody to ask about; the caller hears that nothing was read.
        if (onRetrieved) onRetrieved(false, ClanPlayer());
        return;
    }
    _client.GetPlayerInfo(
        ClanPlayer().publicId,
        Guard(this, [this, onRetrieved = std::move(onRetrieved)](bool success, const ClanPlayerDataFull& answer) {
            if (success) {
                // Merged before the creation is settled and before the callback runs, since both
                // look at the local record and have to see the server's squad and role in it.
                Reconcile(answer);
                // The server's word on a squad creation that an earlier run paid for unanswered.
                if (auto* prices = app::Holdings::Find<ClanStoreItemsData>()) {
                    const ClanPlayerDataFull& player = ClanPlayer();
                    // True only for a member whose role is owner. Being in a squad is not enough:
                    // a player who has since joined somebody else's squad gives no proof that his
                    // own creation went through.
                    prices->SettleCreationLeftPending(player.HasMembershipInClan() && player.role == ClanRoles::Owner);
                }
            }
            if (onRetrieved) onRetrieved(success, ClanPlayer());
        }));
}

// The news lies in the difference between the old record and the answer: a pending application now
// denied or granted, or a role that changed. The comparisons therefore have to come before the
// fields are overwritten below; after that the two could no longer be told apart.
void ClansInteractor::Reconcile(const ClanPlayerDataFull& retrieved) {
    ClanPlayerDataFull& local = ClanPlayer();
    if (!local.HasMembershipInClan()) {
        if (!retrieved.HasMembershipInClan()) {
            for (const auto& denied : retrieved.DeniedApplications()) {
                // A denial counts as news only while the application is still pending in the local
                // record. One that the server goes on listing after that is passed over, so the
                // player does not hear of it twice.
                if (!local.HasPendingApplication(denied.id)) continue;
                local.RemovePendingApplication(denied.id);
                Tell({.resolution = true, .approved = false, .clanName = denied.Name(), .clanId = denied.id});
            }
        } else if (local.HasPendingApplication(retrieved.Clan().id)) {
            // Reached only when the squad named by the server is one the player had applied to. A
            // membership with no matching application is simply copied in below, without being
            // told as an acceptance.
            SyncLocalClan(retrieved.Clan().id, Guard(this, [this](std::shared_ptr<ClanInfoFull> clan) {
                              // A failed read brings no record to enter; the application stays pending, so the
                              // next read of the player's record finds the acceptance again.
                              if (clan) EnterClan(clan);
                          }));
        }
    } else if (local.role != ClanRoles::None && retrieved.role != local.role) {
        // A local role of `None` does not get here: the squad may have been filled in from the PvP
        // data with its role still unknown, and learning that role is not a promotion. The call
        // has to precede the assignment of `local.role` below, since it judges the change by the
        // old role.
        ChangeLocalRole(retrieved.role);
    }
    local.SetOwnedClan(retrieved.OwnedClan());
    // A record that names no public id or no flag leaves the player's own: the next request needs the id, and the
    // searches of squads near him need the flag.
    local.publicId = retrieved.publicId.empty() ? local.publicId : retrieved.publicId;
    // From here the server's word replaces the local one even where it is empty: a player whom the
    // server names in no squad ends up with none.
    local.SetClan(retrieved.Clan());
    local.role = retrieved.role;
    local.SetOwnedClan(retrieved.OwnedClan());
    local.SetClanInfoArrays(retrieved.PendingApplications(), retrieved.PendingInvites(), retrieved.DeniedApplications(),
                            retrieved.BannedFrom());
    if (retrieved.countryFlag && !retrieved.countryFlag->Code().empty()) local.countryFlag = retrieved.countryFlag;
    // Set only after a good answer has been merged, so after a failed read the next unforced call
    // asks the server again.
    _playerRetrieved = true;
}

// Forces a fresh read of the player and then, if he is in a squad, of that squad. The callback
// gets the result of the last step reached: no squad counts as a success, since nothing is left to
// read, while a failed read of either is a failure. While squads are locked it answers false
// without a request.
void ClansInteractor::Sync(std::function<void(bool)> callback) {
    if (!ClansEnabled()) {
        if (callback) callback(false);
        return;
    }
    RetrievePlayer(Guard(this,
                         [this, callback = std::move(callback)](bool success, const ClanPlayerDataFull& player) {
                             if (!success || !player.HasMembershipInClan()) {
                                 if (callback) callback(success);
                                 return;
                             }
                             GetClanInfo(player.Clan().id,
                                         [callback](bool fetched, const std::shared_ptr<ClanInfoFull>&) {
                                             if (callback) callback(fetched);
                                         });
                         }),
                   true);
}

// Serves for the player's own squad and for others alike. The caller gets the answer either way,
// but only the player's own squad touches the cache and his role, and that happens before the
// callback, which thus finds them up to date.
void ClansInteractor::GetClanInfo(const std::string& clanId, ClanCallback callback) {
    _client.GetClanInfo(clanId, Guard(this, [this, clanId, callback = std::move(callback)](
                                                bool success, std::shared_ptr<ClanInfoFull> clan) {
                            const ClanPlayerDataFull& player = ClanPlayer();
                            // Only a good answer replaces the player's squad: a refused one may carry a stale
                            // record, or none, and the squad he had stays. An empty id names no squad, so it is never
                            // taken for the squad of a player who has none.
                            if (success && !clanId.empty() && clanId == player.Clan().id) {
                                // A good answer is cached as it is, even when it brings no record.
                                // The role is compared only if the record bears the id asked for
                                // and lists the player; being absent from the list changes nothing
                                // and is not read as an expulsion.
                                _playerClanInfo = clan;
                                if (clan && clan->ClanId == clanId) {
                                    const ClanPlayerData* own = clan->GetMember(player.publicId);
                                    if (own && own->role != player.role) ChangeLocalRole(own->role);
                                }
                            }
                            if (callback) callback(success, clan);
                        }));
}

void ClansInteractor::SyncLocalClan(const std::string& clanId,
                                    std::function<void(std::shared_ptr<ClanInfoFull>)> callback) {
    GetClanInfo(clanId, Guard(this, [this, callback = std::move(callback)](bool, std::shared_ptr<ClanInfoFull> clan) {
                    // Runs ahead of the event and the save, so that both find what the callback
                    // put in place, such as the squad that `CreateClan` builds itself when the
                    // read brings none. The squad handed over may be null, so the callback has to
                    // test it.
                    if (callback) callback(clan);
                    OnPlayerRoleChanged(ClanPlayer().Clan().Name(), ClanRoles::Owner,
                                        PlayerRoleChangeStatus::CreatedClan);
                    RequestSave();
                }));
}

// `None` is tested first, so a lost membership is told as a kick and is not ranked against the old
// role. The comparison would count an equal role as a demotion, which is why both callers come
// here only when the roles differ.
void ClansInteractor::ChangeLocalRole(ClanRoles newRole) {
    ClanPlayerDataFull& player = ClanPlayer();
    const ClanRoles oldRole = player.role;
    player.role = newRole;
    const PlayerRoleChangeStatus status = newRole == ClanRoles::None ? PlayerRoleChangeStatus::Kicked
                                          : oldRole >= newRole       ? PlayerRoleChangeStatus::Demoted
                                                                     : PlayerRoleChangeStatus::Promoted;
    // Told before the squad is left, because `LeaveLocalClan` empties the brief that this name is
    // taken from.
    Tell({.clanName = player.Clan().Name(), .role = newRole, .status = status});
    if (newRole == ClanRoles::None) LeaveLocalClan();
    // The owned brief follows the role: a player raised to owner gets it from the squad he is in,
    // and `UpdateClan` and `TransferOwnership` look at it later.
    if (newRole == ClanRoles::Owner) player.SetOwnedClan(player.Clan());
    RequestSave();
}

// Clears the local state after a leave that is already settled, by the server's answer or by a
// role that became `None`. It does not ask the server to end the membership; its one request reads
// the squad for the analytics. Id, name and record are therefore copied before they are cleared.
void ClansInteractor::LeaveLocalClan() {
    ClanPlayerDataFull& player = ClanPlayer();
    const std::string clanId = player.Clan().id;
    // The callback below holds this shared pointer, which keeps the old record alive after
    // `_playerClanInfo` is reset, should the answer come later. It uses nothing else of the
    // service, so it goes without a `Guard`.
    std::shared_ptr<ClanInfoFull> before = _playerClanInfo;
    _leftClanName = player.Clan().Name();
    // Without a squad id there is nothing to read; the leave is then logged by nobody, as there was no squad.
    if (!clanId.empty()) {
        // A refused read may still carry a record, which is not the squad that was left.
        _client.GetClanInfo(clanId, [before](bool success, const std::shared_ptr<ClanInfoFull>& clan) {
            ClanAnalytics::LeaveClan(success ? clan.get() : before.get());
        });
    }
    _playerClanInfo.reset();
    player.SetClan({});
    player.SetOwnedClan({});
    // The PvP copy has to go as well: `OnConnected` fills an empty saved squad from it, so an id
    // left here would bring the old squad back at the next connection.
    SetPvpClan("", "");
    // Raised directly and not through `Tell`, so a leave is not kept for screens that open later.
    // A kick has already been told by `ChangeLocalRole`.
    OnPlayerRoleChanged("", ClanRoles::None, PlayerRoleChangeStatus::LeftClan);
    RequestSave();
}

// Reads the squad without a null test, so callers check it first, as `Reconcile` and
// `ApplyForMembership` do. The cache, brief, role, pending list and PvP copy are brought up to
// date before anything is announced, so listeners find a finished state.
void ClansInteractor::EnterClan(const std::shared_ptr<ClanInfoFull>& clan) {
    ClanPlayerDataFull& player = ClanPlayer();
    _playerClanInfo = clan;
    const std::string name = clan->Name();
    player.SetClan({name, clan->ClanId});
    // Somebody who has just joined is taken for a plain member. Should the squad's list give him
    // another role, the next good `GetClanInfo` corrects it through `ChangeLocalRole`.
    player.role = ClanRoles::Member;
    player.RemovePendingApplication(clan->ClanId);
    SetPvpClan(clan->ClanId, name);
    ClanAnalytics::JoinClan(*clan);
    Tell({.resolution = true, .approved = true, .clanName = name, .clanId = clan->ClanId});
    OnPlayerRoleChanged(name, ClanRoles::Member, PlayerRoleChangeStatus::EnteredClan);
    RequestSave();
}

// The event is raised in either case; while no screen listens the news is queued as well, so that
// it can still be shown later. `resolution` picks the event and with it the fields that count: the
// approval, name and id of an application, or the name, role and status of a role change.
void ClansInteractor::Tell(const StandingNews& news) {
    if (!_screensListening) _untoldNews.push_back(news);
    if (news.resolution)
        OnPlayerMembershipRequestResolved(news.approved, news.clanName, news.clanId);
    else
        OnPlayerRoleChanged(news.clanName, news.role, news.status);
}

// Switches the queueing only. News kept so far is neither replayed nor cleared here; it waits for
// `TakeUntoldNews`.
void ClansInteractor::SetScreensListening(bool listening) {
    _screensListening = listening;
}

// The queue is handed over and left empty in one step, so a piece of news is given out once.
std::vector<ClansInteractor::StandingNews> ClansInteractor::TakeUntoldNews() {
    return std::exchange(_untoldNews, {});
}

// Id and name are written together, and two empty strings stand for no squad. Without a PvP player
// nothing is written.
void ClansInteractor::SetPvpClan(const std::string& clanId, const std::string& clanName) {
    if (auto* pvpPlayer = PvpPlayer()) {
        pvpPlayer->clanId = clanId;
        pvpPlayer->clanName = clanName;
    }
}

// A message about a kick is treated as a hint. Only a good answer that no longer places the player
// in this squad ends the membership here; a failed read leaves everything as it was.
void ClansInteractor::OnLocalPlayerKickedFromClan() {
    const std::string clanId = ClanPlayer().Clan().id;
    if (clanId.empty()) return;
    // Anyone in the clan room can publish that a player left, so the server has the last word.
    _client.GetPlayerInfo(ClanPlayer().publicId,
                          Guard(this, [this, clanId](bool success, const ClanPlayerDataFull& answer) {
                              // The squad is compared again because the player may have left or
                              // changed it while the request was under way. The answer would then
                              // concern a squad he is no longer in, and acting on it would clear
                              // the wrong one.
                              if (!success || ClanPlayer().Clan().id != clanId) return;
                              if (answer.HasMembershipInClan() && answer.Clan().id == clanId) {
                                  Log::Warning("The clan room said that the player left, but the server keeps him");
                                  return;
                              }
                              const std::string publicId = ClanPlayer().publicId;
                              // The local state is cleared first, so that listeners to the event
                              // and the popup meet a player who is already without this squad.
                              LeaveLocalClan();
                              OnMemberLeftClan(publicId, clanId);
                              ShowMembershipRevogedPopup();
                          }));
}

// This and the two triggers below only raise their event: they change no record and save nothing.
void ClansInteractor::TriggerOnMembershipChanged(const std::string& publicId, const std::string& clanId,
                                                 const std::string& clanName) {
    OnMembershipChanged(publicId, clanId, clanName);
}

void ClansInteractor::TriggerOnLocalPlayerLeftClanEvent(bool kicked) {
    OnLocalPlayerLeftClanEvent(kicked);
}

void ClansInteractor::TriggerOnGetClanInfoFinished(bool success) {
    OnGetClanInfoFinished(success);
}

// Needs a pending prize, which it reads without a test. `Index` picks the row of the reward table
// and `Position` is then copied onto the row: with an index of 2 and a position of 14, the row for
// 2 is taken and carries 14. Without a table or a row the reward stays empty, while the prize
// itself remains pending.
void ClansInteractor::ResolveArenaReward() {
    const Ref<pvp::MultiplayerRewardRepository>& rewards = PvpRewardRepository();
    _currentRewardPvp =
        rewards ? rewards->RewardForClanPosition(_pendingPvpReward->Index) : Ref<profilehub::RankingReward>();
    if (_currentRewardPvp) _currentRewardPvp->Position = _pendingPvpReward->Position;
}

// A prize with an empty id counts as none. With none there is no mark and no save, so a week
// without a prize leaves no trace.
void ClansInteractor::HoldArenaPrize(std::optional<metagame::TournamentRewardResource> prize) {
    _pendingPvpReward = std::move(prize);
    if (_pendingPvpReward && _pendingPvpReward->Id.empty()) _pendingPvpReward.reset();
    if (!_pendingPvpReward) return;
    // Marks the moment of the hand-out. `Collect` relies on it later to tell whether a rebuild of
    // the profile has brought the prize in the meantime.
    _pendingPvpRewardHandOut.Mark();
    ResolveArenaReward();
    RequestSave();
}

// Three sources are tried in turn: the prize already pending, the one that the PvP data has
// fetched, and the client. The pending one has to come first, since another answer would overwrite
// a prize not yet collected. `done` gets the success, whether the prize is still being processed,
// and the position, with -1 for no prize.
void ClansInteractor::SyncCurrentArenaPrize(PrizeCallback done) {
    if (_pendingPvpReward) {
        if (done) done(true, false, _pendingPvpReward->Position);
        return;
    }
    // The server hands the week's prize out once: when the PvP data has already fetched it, that answer is the prize.
    if (App::IsValid()) {
        pvp::IWeeklyCompetitionPrizeAsyncData& fetched =
            App::ServicesProvider().GetPvpInfoService().GetClanWeeklyCompetitionPrizeAsyncData();
        if (fetched.HasPrize()) {
            // Copied by value before the source is marked as collected, so the prize does not
            // depend on what the marking does to the fetched data.
            const metagame::TournamentRewardResource prize = *fetched.GetTournamentRewardResource();
            fetched.SetPrizeAsCollected();
            HoldArenaPrize(prize);
            // The pending prize is tested again because `HoldArenaPrize` turns away one without an
            // id; the answer is then a success with position -1.
            if (done) done(true, false, _pendingPvpReward ? _pendingPvpReward->Position : -1);
            return;
        }
    }
    _client.GetRewards(Guard(this,
                             [this, done = std::move(done)](bool success, bool isProcessing,
                                                            std::optional<metagame::TournamentRewardResource> prize) {
                                 // A failed answer is held as no prize, even if one came with it.
                                 // Both flags still reach the caller as they came, so he can tell
                                 // a failure from a week without a prize.
                                 HoldArenaPrize(success ? std::move(prize) : std::nullopt);
                                 if (done)
                                     done(success, isProcessing, _pendingPvpReward ? _pendingPvpReward->Position : -1);
                             }),
                       std::string(tournamentClanArena));
}

// Only a prize matched with a reward row can be collected. One that is pending without a row
// answers false and stays pending, so it is not lost. After a collection both parts are empty, and
// a second call answers false and grants nothing.
void ClansInteractor::CollectCurrentArenaPrize(std::function<void(bool)> done) {
    const bool collected = static_cast<bool>(_currentRewardPvp);
    if (collected) {
        // Not always in full: the server put the prize into its balances as it handed it out, and a rebuild of the
        // profile since has brought them already.
        _pendingPvpRewardHandOut.Collect(*_currentRewardPvp);
        // Cleared before the save is asked for: a save that still held the prize would offer it
        // again after a restart.
        _currentRewardPvp = {};
        _pendingPvpReward.reset();
        RequestSave();
    }
    if (done) done(collected);
}

// Works as for the arena prize, but takes its table from the pointer that `Start` fills in. A
// prize loaded before that finds no table and is matched when `Start` runs.
void ClansInteractor::ResolveTournamentReward() {
    _currentRewardTournament = _tournamentRewardRepository
                                   ? _tournamentRewardRepository->RewardForClanPosition(_pendingTournamentReward->Index)
                                   : Ref<challenges::TournamentReward>();
    if (_currentRewardTournament) _currentRewardTournament->Position = _pendingTournamentReward->Position;
}

// A prize that is already pending is answered without a request, since a new answer would
// overwrite it. Otherwise the client is the one source, and a prize it brings is marked, matched
// with its row and saved before `done` hears the position, or -1 for none.
void ClansInteractor::SyncCurrentTournamentPrize(PrizeCallback done) {
    if (_pendingTournamentReward) {
        if (done) done(true, false, _pendingTournamentReward->Position);
        return;
    }
    _client.GetRewards(Guard(this,
                             [this, done = std::move(done)](bool success, bool isProcessing,
                                                            std::optional<metagame::TournamentRewardResource> prize) {
                                 _pendingTournamentReward = success ? std::move(prize) : std::nullopt;
                                 if (_pendingTournamentReward) {
                                     _pendingTournamentRewardHandOut.Mark();
                                     ResolveTournamentReward();
                                     RequestSave();
                                 }
                                 if (done)
                                     done(success, isProcessing,
                                          _pendingTournamentReward ? _pendingTournamentReward->Position : -1);
                             }),
                       std::string(tournamentClanTournament));
}

void ClansInteractor::CollectCurrentTournamentPrize(std::function<void(bool)> done) {
    // False also for a prize that is pending but has no reward row; it is then left as it is.
    const bool collected = static_cast<bool>(_currentRewardTournament);
    if (collected) {
        // As the squad's arena prize: what a rebuild since the hand-out has brought is not granted again.
        _pendingTournamentRewardHandOut.Collect(*_currentRewardTournament);
        _pendingTournamentReward.reset();
        _currentRewardTournament = {};
        RequestSave();
    }
    if (done) done(collected);
}

// `std::nullopt` tells the caller that squads are locked and no search was made. A search that ran
// hands on a list, perhaps an empty one, even when it failed. The search names no country and asks
// for no fallback when the name finds nothing.
void ClansInteractor::SearchClansByName(const std::string& playerPublicId, const std::string& clanName,
                                        const std::string& autoJoin, int from, int limit, SearchCallback callback) {
    if (!ClansEnabled()) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    _client.SearchClans(playerPublicId, clanName, "", autoJoin, from, limit, false, false,
                        [callback = std::move(callback)](bool success, std::vector<ClanInfo> clans) {
                            if (callback) callback(success, std::move(clans));
                        });
}

// The counterpart of the search by name: it gives no name but the code of the player's flag, or an
// empty string while he has none, and asks for the fallback when nothing matches.
void ClansInteractor::SearchClans(const std::string& playerPublicId, const std::string& autoJoin, int from, int limit,
                                  bool useTre, SearchCallback callback) {
    if (!ClansEnabled()) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    _client.SearchClans(playerPublicId, "", ClanPlayer().countryFlag ? ClanPlayer().countryFlag->Code() : std::string(),
                        autoJoin, from, limit, true, useTre,
                        [callback = std::move(callback)](bool success, std::vector<ClanInfo> clans) {
                            if (callback) callback(success, std::move(clans));
                        });
}

// Both refusals come before any request. Ownership is tested first, because an owner is normally a
// member as well and would otherwise get the more general message.
void ClansInteractor::CreateClan(const std::string& clanName, const std::string& clanCountry, ClanEmblem emblem,
                                 ClanColor color, const std::string& description, bool autoJoin, bool allowApplication,
                                 std::function<void(ClanActionMessages, std::shared_ptr<ClanInfoFull>)> callback) {
    if (LocalPlayerRole() == ClanRoles::Owner) {
        if (callback) callback(ClanActionMessages::AlreadyOwnClan, nullptr);
        return;
    }
    if (ClanPlayer().HasMembershipInClan()) {
        if (callback) callback(ClanActionMessages::AlreadyInClan, nullptr);
        return;
    }
    // The id is left empty because the server assigns it; it comes back in `result.ClanId`.
    const ClanInfo clan("", clanName, clanCountry, emblem, color, description, autoJoin, allowApplication);
    _client.CreateClan(ClanPlayer().userId, clan,
                       Guard(this, [this, clan, callback = std::move(callback)](const CreateClanResult& result) {
                           if (!result.Success) {
                               if (callback) callback(RefusalMessage(result), nullptr);
                               return;
                           }
                           ClanPlayer().SetOwnedClan({clan.name, result.ClanId});
                           SetPvpClan(result.ClanId, clan.name);
                           // Saved at once: the squad is the player's from the server's answer on, also should the
                           // game close before the squad's record comes back.
                           RequestSave();
                           SyncLocalClan(result.ClanId, Guard(this, [this, clan, result,
                                                                     callback](std::shared_ptr<ClanInfoFull> made) {
                                             if (!made) {
                                                 // The server made the squad: the player owns it whether or not this
                                                 // read came back, so he is told so, and his clan is asked for again.
                                                 made = std::make_shared<ClanInfoFull>();
                                                 // The cast assigns just the `ClanInfo` part, which
                                                 // holds what the player entered. The rest is filled
                                                 // in by hand: the server's id, as `clan` was built
                                                 // with an empty one, the player as owner, and a
                                                 // count of 1 for the founder alone.
                                                 static_cast<ClanInfo&>(*made) = clan;
                                                 made->ClanId = result.ClanId;
                                                 made->Owner = ClanPlayer();
                                                 made->Owner.role = ClanRoles::Owner;
                                                 made->MembersNum = 1;
                                                 _playerClanInfo = made;
                                                 GetClanInfo(result.ClanId);
                                             }
                                             if (callback) callback(ClanActionMessages::Success, made);
                                         }));
                       }));
}

// Nothing changes locally until the server agrees, so a refusal leaves the old squad untouched.
// After that the new name has to reach each place that holds a copy: the brief, the owned brief,
// the cached squad and the PvP player.
void ClansInteractor::UpdateClan(const std::string& clanId, const std::string& clanName, const std::string& clanCountry,
                                 ClanEmblem emblem, ClanColor color, const std::string& description, bool autoJoin,
                                 bool allowApplication,
                                 std::function<void(ClanActionMessages, std::optional<ClanInfo>)> callback) {
    // An empty id is refused too: it equals the id of a player with no squad, and names no squad to change.
    if (clanId.empty() || clanId != ClanPlayer().Clan().id) {
        if (callback) callback(ClanActionMessages::Failed, std::nullopt);
        return;
    }
    const ClanInfo clan(clanId, clanName, clanCountry, emblem, color, description, autoJoin, allowApplication);
    _client.UpdateClan(ClanPlayer().userId, clanId, clan,
                       Guard(this, [this, clan, callback = std::move(callback)](const UpdateClanResult& result) {
                           if (!result.Success) {
                               if (callback) callback(RefusalMessage(result), std::nullopt);
                               return;
                           }
                           ClanPlayerDataFull& player = ClanPlayer();
                           player.SetClan({clan.name, player.Clan().id});
                           // An officer who edits owns no squad: his empty owned brief stays empty, not a name
                           // without an id.
                           if (!player.OwnedClan().Empty()) player.SetOwnedClan({clan.name, player.OwnedClan().id});
                           // The cached squad can be missing, for instance when its read failed;
                           // the briefs and the PvP copy take the new name all the same.
                           if (_playerClanInfo)
                               _playerClanInfo->Update(clan.name, clan.CountryCode, clan.Emblem, clan.Color,
                                                       clan.Description, clan.AutoJoin);
                           // The arena shows the squad's name beside the player's, and the renamed briefs are kept:
                           // both would otherwise show the old name until the next read of the player's record.
                           SetPvpClan(clan.ClanId, clan.name);
                           RequestSave();
                           if (callback) callback(ClanActionMessages::Success, clan);
                       }));
}

// For a squad that takes players automatically, a good answer to the application does not yet say
// that he is in, so the squad is read and its member list decides. For other squads a good answer
// means that the application is waiting.
void ClansInteractor::ApplyForMembership(const std::shared_ptr<ClanInfoFull>& clan, const std::string& message,
                                         bool clanHasAutoJoin, ActionCallback callback) {
    if (LocalPlayerRole() == ClanRoles::Owner) {
        if (callback) callback(ClanActionMessages::AlreadyOwnClan);
        return;
    }
    if (ClanPlayer().HasMembershipInClan()) {
        if (callback) callback(ClanActionMessages::AlreadyInClan);
        return;
    }
    // No squad to apply to: a caller's slip, answered as a failure rather than followed.
    if (!clan) {
        if (callback) callback(ClanActionMessages::Failed);
        return;
    }
    const std::string clanId = clan->ClanId;
    const std::string clanName = clan->Name();
    // The callback runs before the record is changed, so code in it that reads the player's squad
    // or pending applications still finds the earlier state. The result itself has to come from
    // the argument.
    auto finish = Guard(
        this, [this, clanId, clanName, callback](ClanActionMessages result, std::shared_ptr<ClanInfoFull> fetched) {
            if (callback) callback(result);
            if (result == ClanActionMessages::MembershipApproved && fetched) {
                EnterClan(fetched);
            } else if (result == ClanActionMessages::MembershipRequested) {
                ClanPlayer().AddPendingApplication({clanName, clanId});
            }
        });
    _client.ApplyForMembership(
        clanId, ClanPlayer().userId, message,
        Guard(this, [this, clanId, clanHasAutoJoin, finish](bool success, const std::string& answer) {
            if (!success) {
                // The reason for a refusal is recognised by its text, lower-cased first so that
                // capitals do not matter: "Reached max members" becomes `ClanIsFull`. A text with
                // neither phrase becomes `Failed`.
                const std::string lower = ToLower(answer);
                finish(Contains(lower, "reached max clans")     ? ClanActionMessages::AlreadyInClan
                       : Contains(lower, "reached max members") ? ClanActionMessages::ClanIsFull
                                                                : ClanActionMessages::Failed,
                       nullptr);
                return;
            }
            if (!clanHasAutoJoin) {
                finish(ClanActionMessages::MembershipRequested, nullptr);
                return;
            }
            GetClanInfo(clanId, [this, finish](bool fetched, std::shared_ptr<ClanInfoFull> clan) {
                // A failed read is not a refusal, because the server has taken the application. It
                // is then noted as pending, and a later read of the player's record finds the
                // membership through `Reconcile`.
                const bool member = fetched && clan && clan->IsMember(ClanPlayer().publicId);
                finish(member ? ClanActionMessages::MembershipApproved : ClanActionMessages::MembershipRequested,
                       fetched ? clan : nullptr);
            });
        }));
}

// Refused without a request, and with an empty message, unless the player is an official or the
// owner of a squad. The callback is passed on as it is, so a caller whose callback uses the
// service wraps it himself, as `ResolveMembershipRequest` does.
void ClansInteractor::ResolveMembershipApplication(const std::string& applicantId, ClanMemberShipActions action,
                                                   std::function<void(bool, std::string)> callback) {
    const ClanRoles role = LocalPlayerRole();
    if (!ClanPlayer().HasMembershipInClan() || (role != ClanRoles::Official && role != ClanRoles::Owner)) {
        if (callback) callback(false, "");
        return;
    }
    _client.ResolveMembershipApplication(ClanPlayer().Clan().id, ClanPlayer().userId, applicantId, action,
                                         std::move(callback));
}

// Surrounds the request with two events, one before it and one with the outcome. A refusal made
// locally takes the same way, so the second event can come before this method returns.
void ClansInteractor::ResolveMembershipRequest(const std::string& applicantId, ClanMemberShipActions action,
                                               std::function<void(bool, std::string)> onResult) {
    OnBeforeHttpRequest();
    ResolveMembershipApplication(
        applicantId, action,
        Guard(this, [this, action, onResult = std::move(onResult)](bool success, const std::string& message) {
            // Raised for approvals alone, as a denial adds nobody. There is no record of the new
            // member at hand, so listeners get null with the squad's id.
            if (success && action == ClanMemberShipActions::Approve)
                OnMemberAddedOnClan(nullptr, ClanPlayer().Clan().id);
            if (onResult) onResult(success, message);
            std::string text;
            // The two known reasons are looked for first, and the general text serves for a
            // failure that matches neither. A local refusal has an empty message and so ends at
            // the general text, while a success with an ordinary message shows nothing.
            if (Contains(message, "reached max members")) {
                text = localization::Localization::Get("ClanApplicationClanIsFull");
            } else if (Contains(message, "membership that was already approved or denied")) {
                text = localization::Localization::Get("ClanRequestAlreadyAnswered");
            } else if (!success) {
                text = localization::Localization::Get("ClanGeneralRequestFailed");
            }
            if (!text.empty()) ShowDefaultMessage(text, {});
            OnHttpRequestResponse(success, false);
        }));
}

// Takes at least an official. The role offered is plain member whatever the inviter's own, so an
// invitation cannot hand out rank.
void ClansInteractor::InvitePlayerToClan(const std::string& playerPublicId, ActionCallback callback) {
    if (!ClanPlayer().HasMembershipInClan() || LocalPlayerRole() < ClanRoles::Official) {
        if (callback) callback(ClanActionMessages::Failed);
        return;
    }
    _client.InvitePlayerToClan(ClanPlayer().Clan().id, ClanPlayer().userId, playerPublicId, ClanRoles::Member,
                               Guard(this, [this, playerPublicId, callback = std::move(callback)](bool success) {
                                   if (success) ClanAnalytics::Invite(playerPublicId, _playerClanInfo.get());
                                   if (callback)
                                       callback(success ? ClanActionMessages::Success : ClanActionMessages::Failed);
                               }));
}

void ClansInteractor::ResolveInvitation(const std::string& clanId, const std::string& /*clanName*/,
                                        ClanMemberShipActions action, std::function<void(bool)> callback) {
    // The game has no invitations to answer, and the client's answer (false) is the only one: answering here as well
    // would call the screen back twice.
    _client.ResolveInvitation(clanId, ClanPlayer().userId, action, std::move(callback));
}

// The other player's role is the one the caller passes in; it is not looked up here. Nor does a
// success change the cached squad: the new role shows after the next read of it.
void ClansInteractor::ChangeUserRole(const std::string& userPublicId, ClanRoles userCurrentRole,
                                     ClanMemberShipActions action, std::function<void(bool)> callback) {
    const ClanPlayerDataFull& player = ClanPlayer();
    if (!player.HasMembershipInClan() || player.userId.empty() || !PlayerCanPromote(userCurrentRole) ||
        !CanBePromoted(userCurrentRole)) {
        if (callback) callback(false);
        return;
    }
    _client.ChangeUserRole(player.Clan().id, player.userId, userPublicId, action, std::move(callback));
}

// Leaving is the removal of one's own membership: the equal public id makes `DeleteMembership`
// treat it as a leave, which asks for no rank.
void ClansInteractor::LeaveClan(std::function<void(bool)> callback) {
    DeleteMembership(ClanPlayer().publicId, std::move(callback));
}

// The public id decides which rule applies: removing somebody else takes at least an official,
// while leaving takes only a squad to leave. Local data changes only after the server agrees.
void ClansInteractor::DeleteMembership(const std::string& publicId, std::function<void(bool)> callback) {
    const ClanPlayerDataFull& player = ClanPlayer();
    const bool self = publicId == player.publicId;
    if (!self && player.role < ClanRoles::Official) {
        Log::Warning("Local player role doesn't allow revoking memberships. UI shouldn't be showing this option");
        if (callback) callback(false);
        return;
    }
    if (self && !player.HasMembershipInClan()) {
        Log::Warning("Player has no membership in clan");
        if (callback) callback(false);
        return;
    }
    _client.DeleteMembership(player.Clan().id, player.userId, publicId,
                             Guard(this, [this, self, publicId, callback = std::move(callback)](bool success) {
                                 if (success) {
                                     if (self) {
                                         LeaveLocalClan();
                                     } else if (_playerClanInfo) {
                                         // The cached squad is edited in place, so its member list
                                         // is right without another read. When the player removes
                                         // himself, `LeaveLocalClan` drops the whole cache
                                         // instead.
                                         _playerClanInfo->RemoveMember(publicId);
                                     }
                                     RequestSave();
                                 }
                                 if (callback) callback(success);
                             }));
}

void ClansInteractor::TransferOwnership(const std::string& newOwnerPublicId, std::function<void(bool)> callback) {
    const ClanPlayerDataFull& player = ClanPlayer();
    if (!player.HasMembershipInClan() || player.userId.empty() || newOwnerPublicId.empty()) {
        if (callback) callback(false);
        return;
    }
    _client.TransferOwnership(player.Clan().id, player.userId, newOwnerPublicId,
                              Guard(this, [this, callback = std::move(callback)](bool success) {
                                  if (success) {
                                      ClanPlayerDataFull& local = ClanPlayer();
                                      // A record read before the owned squad was known holds only the squad; the
                                      // player stays in it either way, where an empty brief would drop him from it.
                                      const ClanInfoBrief owned =
                                          local.OwnedClan().Empty() ? local.Clan() : local.OwnedClan();
                                      // The former owner stays in the squad as an official. The
                                      // role is set directly and not through `ChangeLocalRole`, so
                                      // he is not told of a demotion that he brought about
                                      // himself.
                                      local.role = ClanRoles::Official;
                                      local.SetClan(owned);
                                      // `owned` is a copy, so emptying the owned brief now does
                                      // not touch the squad that was just set from it.
                                      local.SetOwnedClan({});
                                      RequestSave();
                                  }
                                  if (callback) callback(success);
                              }));
}

// Both environments' records are written, whichever is in use. Of a prize only the server's own
// data is kept, not the matched reward, which `Load` looks up anew in the reward table.
core::SaveValue ClansInteractor::Save(const core::SaveDocument& /*document*/) {
    core::SaveObject saved;
    saved.Set(SaveTag::PlayerStag, _stagingPlayer.Save());
    saved.Set(SaveTag::PlayerProd, _productionPlayer.Save());
    // The server hands the squad's prize out once, so a fetched prize waits in the save until it is collected.
    if (_pendingPvpReward) {
        saved.Set(SaveTag::PendingPvpReward, pvp::MultiplayerRewardRepository::SaveRewardResource(*_pendingPvpReward));
    }
    // The squad's tournament prize too: the server clears it when it hands it out.
    if (_pendingTournamentReward) {
        saved.Set(SaveTag::PendingTournamentReward,
                  pvp::MultiplayerRewardRepository::SaveRewardResource(*_pendingTournamentReward));
    }
    return saved;
}

// A value that is not an object leaves everything as it is, and a missing player entry leaves that
// record alone. Prizes are treated differently: they are cleared before reading, so loading a save
// without one drops a prize held until then.
void ClansInteractor::Load(const core::SaveValue& value, const core::SaveDocument& /*document*/) {
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    if (saved.Has(SaveTag::PlayerProd)) _productionPlayer.Load(saved[SaveTag::PlayerProd]);
    if (saved.Has(SaveTag::PlayerStag)) _stagingPlayer.Load(saved[SaveTag::PlayerStag]);
    _pendingPvpReward.reset();
    _currentRewardPvp = {};
    if (saved.Has(SaveTag::PendingPvpReward)) {
        _pendingPvpReward = pvp::MultiplayerRewardRepository::LoadRewardResource(saved[SaveTag::PendingPvpReward]);
        if (_pendingPvpReward) {
            // The mark is not part of the save, so it is made anew for a prize read back. It has
            // to be there before the prize can be collected.
            _pendingPvpRewardHandOut.Mark();
            ResolveArenaReward();
        }
    }
    _pendingTournamentReward.reset();
    _currentRewardTournament = {};
    if (saved.Has(SaveTag::PendingTournamentReward)) {
        _pendingTournamentReward =
            pvp::MultiplayerRewardRepository::LoadRewardResource(saved[SaveTag::PendingTournamentReward]);
        if (_pendingTournamentReward) {
            _pendingTournamentRewardHandOut.Mark();
            // May find no table yet; the prize then stays pending without a reward row until
            // `Start` resolves it.
            ResolveTournamentReward();
        }
    }
}

}  // namespace karvex::clans
