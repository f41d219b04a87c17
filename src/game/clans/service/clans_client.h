#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/clans/model/clan_records.h"
#include "game/metagame/handlers/progress_handlers.h"

namespace karvex::leaderboards {
class IPlayerRankingHandler;
}

namespace karvex::clans {

class ClanHandler;

/// The client remote configuration "ClanConfig"; it has no fields yet.
struct ClanConfig : remoteconfig::ClientConfig<ClanConfig, "ClanConfig"> {
    void Describe(Fields&) {}
};

/// The thin client through which the clans service reaches the game server: the clan handler, the rankings for clans
/// and the prize handler. The application makes it among its parts and hands it to the clans service; the metagame
/// initializer hands it the handlers; an operation that needs one that is not set does nothing. No operation asks the
/// REST client, so it keeps none for its owner. The three handlers are set through their setters, since a member
/// named after the clan handler's class would hide that class here. An operation without its handler is dropped with
/// no answer, except the guards that answer at once and `GetRewards`, which answers a failure. It is one of the
/// application's parts rather than a component on a scene object: it has no frame work and must outlive every scene,
/// as the clans service that holds it does.
class ClansClient {
public:
    using RankCallback = std::function<void(bool success, std::vector<ClanRankInfo> clans, int ownRank)>;
    using RewardCallback =
        std::function<void(bool success, bool isProcessingReward, std::optional<metagame::TournamentRewardResource>)>;

    void SetClanHandler(std::shared_ptr<ClanHandler> handler) { _clanHandler = std::move(handler); }
    void SetRankingHandler(leaderboards::IPlayerRankingHandler* handler) { _rankingHandler = handler; }
    void InjectPrizeHandler(std::shared_ptr<metagame::PrizeHandler> handler) { _prizeHandler = std::move(handler); }

    /// "clan-tournament".
    static std::string GetTournamentType();
    /// "clan-arena" while the PvP arena is on, else "clan-global".
    static std::string GetArenaType();

    /// A developer's switch: while it is on, the search for a PvP match names this ISO week day (1 Monday to 7
    /// Sunday) as today, so that a week's squad-war days can be tried on any day. Preferences "isoWeekDay" and
    /// "isoWeekDay_toggle".
    static int DebugIsoWeekDay();
    static void SetDebugIsoWeekDay(int isoWeekDay);
    static bool UseDebugIsoDay();
    static void SetUseDebugIsoDay(bool use);

    void SearchClans(const std::string& playerPublicId, const std::string& clanName, const std::string& country,
                     const std::string& autoJoin, int from, int limit, bool fallbackOnMiss, bool useTre,
                     std::function<void(bool, std::vector<ClanInfo>)> callback) const;
    void GetClanInfo(const std::string& clanId,
                     std::function<void(bool, std::shared_ptr<ClanInfoFull>)> callback) const;
    void GetPlayerInfo(const std::string& playerPublicId, std::function<void(bool, ClanPlayerDataFull)> callback) const;
    /// Fails at once without an owner.
    void CreateClan(const std::string& ownerUserId, const ClanInfo& newClan,
                    std::function<void(CreateClanResult)> callback) const;
    /// Fails at once without an owner, a clan id or a handler.
    void UpdateClan(const std::string& ownerUserId, const std::string& clanId, const ClanInfo& newClan,
                    std::function<void(UpdateClanResult)> callback) const;
    void ApplyForMembership(const std::string& clanId, const std::string& playerId, const std::string& message,
                            std::function<void(bool, std::string)> callback) const;
    /// Only `Approve` or `Deny`.
    void ResolveMembershipApplication(const std::string& clanId, const std::string& requestorUserId,
                                      const std::string& applicantPublicId, ClanMemberShipActions action,
                                      std::function<void(bool, std::string)> callback) const;
    void InvitePlayerToClan(const std::string& clanId, const std::string& requestorUserId,
                            const std::string& playerPublicId, ClanRoles role,
                            std::function<void(bool)> callback) const;
    /// Nothing in the game accepts invitations: it answers false and sends nothing.
    void ResolveInvitation(const std::string& clanId, const std::string& requestorUserId, ClanMemberShipActions action,
                           std::function<void(bool)> callback) const;
    void DeleteMembership(const std::string& clanId, const std::string& requestorUserId,
                          const std::string& toBeRemovedPublicId, std::function<void(bool)> callback) const;
    /// Only `Promote` or `Demote`.
    void ChangeUserRole(const std::string& clanId, const std::string& requestorUserId,
                        const std::string& changeRolePublicId, ClanMemberShipActions action,
                        std::function<void(bool)> callback) const;
    void TransferOwnership(const std::string& clanId, const std::string& requestorUserId,
                           const std::string& newOwnerPublicId, std::function<void(bool)> callback) const;
    /// The top clans; the rank is that of `clanId` among them, or -1.
    void GetTop(const std::string& clanId, const std::string& rankingType, RankCallback callback) const;
    /// The clans around the player's.
    void GetRank(const std::string& clanId, const std::string& rankingType, RankCallback callback) const;
    /// The clan prize of a finished ranking; none when the server's prize has no id. Without a prize handler it answers
    /// (false, false, none) at once.
    void GetRewards(RewardCallback callback, const std::string& tournamentType) const;

private:
    std::shared_ptr<metagame::PrizeHandler> _prizeHandler;
    /// Unset until the metagame initializer hands it over; a request made before then does nothing and never calls
    /// back.
    std::shared_ptr<ClanHandler> _clanHandler;
    /// Handed over by the metagame initializer once the game server's handlers are made; a ranking asked before then
    /// gets no answer.
    leaderboards::IPlayerRankingHandler* _rankingHandler = nullptr;
};

}  // namespace karvex::clans
