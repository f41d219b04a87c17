/*
 * Passes clan calls on to a clan handler, and ranking and reward calls to a ranking and a prize
 * handler, any of which may be absent. Some arguments are checked first, and a refused call
 * answers its callback at once without sending anything. User ids taken by these methods are not
 * forwarded; requests name clans and players by clan id and public id. Ranking answers become
 * rows, and the rank of the given clan is picked out of them for the rank controller, which asks
 * for the top first and then for the clans around. The debug week day lives in the preferences,
 * apart from all requests.
 */
#include "game/clans/service/clans_client.h"

#include <utility>

#include "base/log.h"
#include "engine/device/preferences.h"
#include "framework/core/utils/preference_utils.h"
#include "game/app/holdings.h"
#include "game/clans/service/clan_handler.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::clans {
namespace {

/// A ranking row of a ranked squad. The ranking handler sends ranked squads, with their rank and tier, rather than
/// clan records with their prize, so a row is built from those.
ClanRankInfo RankRow(const leaderboards::RankedSquad& squad) {
    // Filled by position: clan, rank, tier. The rank controller keys its list by the row's rank,
    // so swapping the last two would file rows under their tier.
    return {ClanInfo(squad), squad.rank, squad.rankingTier};
}

// Appends one row for each squad and writes ownRank only on a match, so the caller must set its
// "no rank" value first. With ownRank at -1 and squads ranked 4, 5 and 6, the second being the
// given clan, three rows are added and ownRank becomes 5; without a match it stays -1.
void Rows(const std::vector<leaderboards::RankedSquad>& squads, const std::string& clanId,
          std::vector<ClanRankInfo>& rows, int& ownRank) {
    for (const auto& squad : squads) {
        rows.push_back(RankRow(squad));
        if (squad.clanId == clanId) ownRank = squad.rank;
    }
}

// Only the exact tournament name selects the first kind. Everything else falls to PvP:
// "clan-arena" and "clan-global" from GetArenaType, and the rank controller's plain "global" and
// "arena". A further ranking needs its own case here.
leaderboards::RankingKind KindOf(const std::string& rankingType) {
    return rankingType == ClansClient::GetTournamentType() ? leaderboards::RankingKind::ZivazAru
                                                           : leaderboards::RankingKind::PvP;
}

}  // namespace

// KindOf compares against this result, so callers should take the name from here rather than spell
// it themselves.
std::string ClansClient::GetTournamentType() {
    return std::string("clan-") + "tournament";
}

std::string ClansClient::GetArenaType() {
    // Looked up rather than asked of the app, whose getter throws: this static answer may be asked where no PvP manager
    // was made, and then the arena counts as off.
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    // The null test comes first, so the manager is asked only when there is one. The parentheses
    // are needed because + binds tighter than the conditional operator. The result is "clan-arena"
    // with the arena on, otherwise "clan-global".
    return std::string("clan-") + (pvp && pvp->IsPvpArenaEnabled() ? "arena" : "global");
}

// 0 when nothing was stored. The toggle is not looked at here, so a caller has to ask
// UseDebugIsoDay as well.
int ClansClient::DebugIsoWeekDay() {
    return Preferences::GetInt("isoWeekDay", 0);
}

// Writes the day alone; the toggle has its own key and keeps its state.
void ClansClient::SetDebugIsoWeekDay(int isoWeekDay) {
    Preferences::SetInt("isoWeekDay", isoWeekDay);
}

bool ClansClient::UseDebugIsoDay() {
    return core::KarvexUtils::PlayerPrefsGetBool("isoWeekDay_toggle", false);
}

// Uses the same utility class as the getter, so that both agree on how a bool is kept in the
// preferences.
void ClansClient::SetUseDebugIsoDay(bool use) {
    core::KarvexUtils::PlayerPrefsSetBool("isoWeekDay_toggle", use);
}

void ClansClient::SearchClans(const std::string& /*playerPublicId*/, const std::string& clanName,
                              const std::string& country, const std::string& autoJoin, int from, int limit,
                              bool fallbackOnMiss, bool useTre,
                              std::function<void(bool, std::vector<ClanInfo>)> callback) const {
    // The callback is moved on unchecked, since the clan handler itself skips an empty one.
    if (_clanHandler)
        _clanHandler->SearchClans(clanName, country, autoJoin, from, limit, fallbackOnMiss, useTre,
                                  std::move(callback));
}

void ClansClient::GetClanInfo(const std::string& clanId,
                              std::function<void(bool, std::shared_ptr<ClanInfoFull>)> callback) const {
    if (_clanHandler) _clanHandler->GetClanInfo(clanId, std::move(callback));
}

// A success can still bring an empty record, when the server's answer holds none, so the flag
// alone does not say that the player has clan data.
void ClansClient::GetPlayerInfo(const std::string& playerPublicId,
                                std::function<void(bool, ClanPlayerDataFull)> callback) const {
    if (_clanHandler) _clanHandler->GetPlayerClanInfo(playerPublicId, std::move(callback));
}

void ClansClient::CreateClan(const std::string& ownerUserId, const ClanInfo& newClan,
                             std::function<void(CreateClanResult)> callback) const {
    // The owner's id is only tested, never sent. The refusal runs the callback before this method
    // returns, so a caller must have its own state ready before the call.
    if (ownerUserId.empty()) {
        if (callback) callback(CreateClanResult{});
        return;
    }
    if (_clanHandler) _clanHandler->CreateClan(newClan, std::move(callback));
}

void ClansClient::UpdateClan(const std::string& ownerUserId, const std::string& clanId, const ClanInfo& newClan,
                             std::function<void(UpdateClanResult)> callback) const {
    // A missing owner, clan id or handler gets the same immediate answer, a default result. Past
    // this test the handler is known to exist, so the call below needs no check.
    if (ownerUserId.empty() || clanId.empty() || !_clanHandler) {
        if (callback) callback(UpdateClanResult{});
        return;
    }
    _clanHandler->UpdateClan(clanId, newClan, std::move(callback));
}

void ClansClient::ApplyForMembership(const std::string& clanId, const std::string& /*playerId*/,
                                     const std::string& message,
                                     std::function<void(bool, std::string)> callback) const {
    if (_clanHandler) _clanHandler->ApplyForMembership(clanId, message, std::move(callback));
}

void ClansClient::ResolveMembershipApplication(const std::string& clanId, const std::string& /*requestorUserId*/,
                                               const std::string& applicantPublicId, ClanMemberShipActions action,
                                               std::function<void(bool, std::string)> callback) const {
    // The enum also holds Promote and Demote, which mean nothing for an application: they are
    // answered with false and an empty text, and no request goes out.
    if (action != ClanMemberShipActions::Approve && action != ClanMemberShipActions::Deny) {
        Log::Warning("Membership approval can only be Approve or Deny");
        if (callback) callback(false, "");
        return;
    }
    // The handler takes the action before the applicant, the reverse of this method's order.
    if (_clanHandler) _clanHandler->ResolveApplication(clanId, action, applicantPublicId, std::move(callback));
}

void ClansClient::InvitePlayerToClan(const std::string& clanId, const std::string& /*requestorUserId*/,
                                     const std::string& playerPublicId, ClanRoles role,
                                     std::function<void(bool)> callback) const {
    if (_clanHandler) _clanHandler->InviteForMembership(clanId, playerPublicId, role, std::move(callback));
}

void ClansClient::ResolveInvitation(const std::string& /*clanId*/, const std::string& /*requestorUserId*/,
                                    ClanMemberShipActions /*action*/, std::function<void(bool)> callback) const {
    Log::Warning("Invitation approval can only be Approve or Deny");
    if (callback) callback(false);
}

void ClansClient::DeleteMembership(const std::string& clanId, const std::string& /*requestorUserId*/,
                                   const std::string& toBeRemovedPublicId, std::function<void(bool)> callback) const {
    // The requestor's user id is the player's login and chat password, so it stays out of the log.
    Log::Info("DeleteMembership request\n  clanId              {}\n  toBeRemovedPublicId {}", clanId,
              toBeRemovedPublicId);
    // The log entry is written before the handler is looked for, so it shows that a removal was
    // asked for, not that a request was sent.
    if (_clanHandler) _clanHandler->DeleteMembership(clanId, toBeRemovedPublicId, std::move(callback));
}

void ClansClient::ChangeUserRole(const std::string& clanId, const std::string& /*requestorUserId*/,
                                 const std::string& changeRolePublicId, ClanMemberShipActions action,
                                 std::function<void(bool)> callback) const {
    // The counterpart of the test for applications: Approve or Deny ends here with false, and
    // nothing is sent.
    if (action != ClanMemberShipActions::Promote && action != ClanMemberShipActions::Demote) {
        Log::Warning("User role change should receive onle Promote or Demote actions");
        if (callback) callback(false);
        return;
    }
    if (_clanHandler) _clanHandler->ChangeMemberRole(clanId, changeRolePublicId, action, std::move(callback));
}

void ClansClient::TransferOwnership(const std::string& clanId, const std::string& /*requestorUserId*/,
                                    const std::string& newOwnerPublicId, std::function<void(bool)> callback) const {
    if (_clanHandler) _clanHandler->TransferOwnership(clanId, newOwnerPublicId, std::move(callback));
}

// The rank controller waits for each page's answer before it ends its fetch and lets its screen go on, so without a
// ranking handler both pages answer a failure with no rows and no rank, as a refused answer does, rather than nothing.
void ClansClient::GetTop(const std::string& clanId, const std::string& rankingType, RankCallback callback) const {
    if (!_rankingHandler) {
        if (callback) callback(false, {}, -1);
        return;
    }
    // The clan id is copied and the callback moved into the lambda, because the answer may arrive
    // after this call has returned, when its reference parameters can no longer be used.
    _rankingHandler->GetSquadsTop(KindOf(rankingType), [clanId, callback = std::move(callback)](
                                                           const leaderboards::IGetSquadsTopResponse& answer) {
        std::vector<ClanRankInfo> rows;
        // -1 means that the clan is not in this page. The rank controller keeps the whole page for
        // a rank from 0 to 10 and otherwise its first three rows: rank 7 keeps them all, -1 or 12
        // keeps three.
        int ownRank = -1;
        Rows(answer.TopSquads(), clanId, rows, ownRank);
        // Rows and rank go along with a failure too; the rank controller reads them only on
        // success.
        if (callback) callback(answer.Success(), std::move(rows), ownRank);
    });
}

void ClansClient::GetRank(const std::string& clanId, const std::string& rankingType, RankCallback callback) const {
    if (!_rankingHandler) {
        if (callback) callback(false, {}, -1);
        return;
    }
    // The handler is asked by ranking kind alone; the clan id serves only to find the clan's rank
    // in the answer.
    _rankingHandler->GetSquadsAround(KindOf(rankingType), [clanId, callback = std::move(callback)](
                                                              const leaderboards::IGetSquadsAroundResponse& answer) {
        std::vector<ClanRankInfo> rows;
        // On success the rank controller replaces the rank from the top page with this one, even
        // when it is still -1.
        int ownRank = -1;
        Rows(answer.RankedSquads(), clanId, rows, ownRank);
        if (callback) callback(answer.Success(), std::move(rows), ownRank);
    });
}

// The callback comes first here, unlike in the other methods.
void ClansClient::GetRewards(RewardCallback callback, const std::string& tournamentType) const {
    // The squad's prize syncs wait for this answer before they hand anything out or let the screen go on, so without a
    // prize handler they hear a failure rather than nothing.
    if (!_prizeHandler) {
        if (callback) callback(false, false, std::nullopt);
        return;
    }
    _prizeHandler->Retrieve(tournamentType, [callback = std::move(callback)](
                                                bool success, const metagame::TournamentRewardResource& prize) {
        std::optional<metagame::TournamentRewardResource> held;
        // A prize without an id counts as none, so the callback can get a success with an empty
        // optional: the request worked, but there is nothing to hand out. Otherwise the prize is
        // copied, as the answer is only lent by const reference.
        if (!prize.Id.empty()) held = prize;
        if (callback) callback(success, false, std::move(held));
    });
}

}  // namespace karvex::clans
