#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/service/clans_client.h"
#include "game/profilehub/ranking_reward.h"

namespace karvex::campaign {
class RegionData;
}
namespace karvex::challenges {
class TournamentReward;
class TournamentRewardRepository;
struct TournamentRewardResource;
}  // namespace karvex::challenges
namespace karvex::pvp {
class MultiplayerRewardRepository;
}
namespace karvex::profilehub {
class RankingReward;
}

namespace karvex::clans {

/// The game's clans service (`App::ClansInteractor`): the local player's clan state and his clan's full record, kept in
/// line with the game server on connection and when a clan screen asks; every clan action of the player; the pending
/// clan prizes; and the events by which the rest of the game hears of membership and role changes. Save section
/// `ClansInteractor`.
class ClansInteractor : public Tracked, public core::ISaveable {
public:
    static constexpr std::string_view tournamentClanArena = "clan-arena";
    static constexpr std::string_view tournamentClanTournament = "clan-tournament";
    /// The keys of the save section: the two environments' records, then the prizes handed out and not yet collected.
    KARVEX_ENUM(SaveTag, PlayerStag, PlayerProd, PendingPvpReward, PendingTournamentReward);

    using ActionCallback = std::function<void(ClanActionMessages)>;
    using ClanCallback = std::function<void(bool success, std::shared_ptr<ClanInfoFull>)>;
    using SearchCallback = std::function<void(bool success, std::optional<std::vector<ClanInfo>>)>;
    using PrizeCallback = std::function<void(bool success, bool isProcessingReward, int position)>;

    /// (approved, clan name, clan id): the local player's own application was answered.
    Signal<bool, const std::string&, const std::string&> OnPlayerMembershipRequestResolved;
    /// (clan name, new role, how): the local player's role changed, he entered, created or left a clan.
    Signal<const std::string&, ClanRoles, PlayerRoleChangeStatus> OnPlayerRoleChanged;
    /// Before an application decision of the clan room's buttons.
    Signal<> OnBeforeHttpRequest;
    /// (member, clan id); the member is null after an approved application.
    Signal<const ClanPlayerData*, const std::string&> OnMemberAddedOnClan;
    /// A localised text to show, and what to run when it is closed.
    Signal<const std::string&, const std::function<void()>&> ShowDefaultMessage;
    /// After an application decision of the clan room's buttons.
    Signal<bool, bool> OnHttpRequestResponse;
    /// (public id, clan id): the local player was removed from his clan.
    Signal<const std::string&, const std::string&> OnMemberLeftClan;
    Signal<> ShowMembershipRevogedPopup;
    /// (public id, clan id, clan name), relayed from the clan screens.
    Signal<const std::string&, const std::string&, const std::string&> OnMembershipChanged;
    /// (kicked), relayed from the clan screens.
    Signal<bool> OnLocalPlayerLeftClanEvent;
    /// (success), relayed from the clan screens.
    Signal<bool> OnGetClanInfoFinished;
    /// Never raised by this service.
    Signal<> ClanNameChanged;

    /// What the clan screens tell the player of his own standing: his application answered, or his role changed by
    /// others (promoted, demoted, removed).
    struct StandingNews {
        bool resolution = false;
        bool approved = false;
        std::string clanName;
        std::string clanId;
        ClanRoles role = ClanRoles::None;
        PlayerRoleChangeStatus status = PlayerRoleChangeStatus::EnteredClan;
    };

    /// The client is the application's, given to the service rather than made by it.
    explicit ClansInteractor(clans::ClansClient& client);
    ~ClansInteractor() override;

    /// Takes the PvP and tournament prize tables and subscribes to the game server's connection; called once the
    /// application's parts exist.
    void Start();

    /// The record of the current backend environment: production's, or staging's otherwise. Both are saved.
    ClanPlayerDataFull& ClanPlayer();
    const ClanPlayerDataFull& ClanPlayer() const;
    /// The last full record of the local clan; null without one.
    const std::shared_ptr<ClanInfoFull>& PlayerClanInfo() const { return _playerClanInfo; }
    /// No screen calls it yet: the service replaces the record with every read of the player's squad itself.
    void SetPlayerClanInfo(std::shared_ptr<ClanInfoFull> clan) { _playerClanInfo = std::move(clan); }
    clans::ClansClient& ClansClient() { return _client; }
    /// The PvP prize table of the clan ranking, taken when the service starts; null before.
    const Ref<pvp::MultiplayerRewardRepository>& PvpRewardRepository() const { return _pvpRewardRepository; }
    /// The tournament's prize table of the clan ranking, taken when the service starts; null before.
    const Ref<challenges::TournamentRewardRepository>& TournamentRewardRepository() const {
        return _tournamentRewardRepository;
    }
    ClanRoles LocalPlayerRole() const { return ClanPlayer().role; }
    /// The name of the squad that the player last left or was removed from; empty before.
    const std::string& LeftClanName() const { return _leftClanName; }

    /// The player reached the region that unlocks clans, and the PvP arena is on.
    bool ClansEnabled() const;
    /// The PvP arena's switch alone.
    bool IsEnabled() const;
    bool ClansEnabledOnConfig() const { return IsEnabled(); }
    /// The second region of the player's list; null before the profile exists.
    Ref<campaign::RegionData> RegionToUnlock() const;
    static const ClanConfig& GetConfig() { return ClanConfig::Get(); }
    /// The local role is above `Member` and above the other's.
    bool PlayerCanPromote(ClanRoles role) const;
    static bool CanBePromoted(ClanRoles role);

    /// A full refresh for a clan screen: the player's record (forced), then his clan's.
    void Sync(std::function<void(bool)> callback);
    /// The player's record from the server unless it was read already and `force` is false.
    void RetrievePlayer(std::function<void(bool, const ClanPlayerDataFull&)> onRetrieved, bool force);
    /// Any clan's full record; the local clan's also becomes `PlayerClanInfo`.
    void GetClanInfo(const std::string& clanId, ClanCallback callback = {});
    void SyncLocalClan(const std::string& clanId, std::function<void(std::shared_ptr<ClanInfoFull>)> callback = {});
    /// The clan room's word that the local player is no longer a member; confirmed with the server before leaving.
    void OnLocalPlayerKickedFromClan();
    /// The clan screens listen from the menus' start to their end. While they do not (before the menus are up, which
    /// is when the first connection reads the player's record, or during a level), the news that they would have told
    /// the player waits for them here.
    void SetScreensListening(bool listening);
    /// The news told to nobody yet, oldest first; emptied by the call.
    std::vector<StandingNews> TakeUntoldNews();
    void TriggerOnMembershipChanged(const std::string& publicId, const std::string& clanId,
                                    const std::string& clanName);
    void TriggerOnLocalPlayerLeftClanEvent(bool kicked);
    void TriggerOnGetClanInfoFinished(bool success);

    // Clan prizes of the rankings.
    void SyncCurrentArenaPrize(PrizeCallback done);
    /// Keeps a clan-arena prize that the server has handed out as the pending one and saves it; an empty id is no
    /// prize. The pending prize is saved until it is collected, since the server does not hand it out again.
    void HoldArenaPrize(std::optional<metagame::TournamentRewardResource> prize);
    void CollectCurrentArenaPrize(std::function<void(bool)> done);
    void SyncCurrentTournamentPrize(PrizeCallback done);
    void CollectCurrentTournamentPrize(std::function<void(bool)> done);
    const Ref<profilehub::RankingReward>& CurrentRewardPvp() const { return _currentRewardPvp; }
    /// No screen calls it yet: the service sets the row itself when it syncs or loads a prize.
    void SetCurrentRewardPvp(Ref<profilehub::RankingReward> reward) { _currentRewardPvp = std::move(reward); }
    const std::optional<metagame::TournamentRewardResource>& PendingArenaPrize() const { return _pendingPvpReward; }
    const Ref<challenges::TournamentReward>& CurrentRewardTournament() const { return _currentRewardTournament; }
    /// As `SetCurrentRewardPvp`: nothing but the service's own sync and load sets it yet.
    void SetCurrentRewardTournament(Ref<challenges::TournamentReward> reward) {
        _currentRewardTournament = std::move(reward);
    }

    // Clan and membership actions.
    void SearchClansByName(const std::string& playerPublicId, const std::string& clanName, const std::string& autoJoin,
                           int from, int limit, SearchCallback callback = {});
    /// The recommended clans of the player's country.
    void SearchClans(const std::string& playerPublicId, const std::string& autoJoin, int from, int limit, bool useTre,
                     SearchCallback callback = {});
    void CreateClan(const std::string& clanName, const std::string& clanCountry, ClanEmblem emblem, ClanColor color,
                    const std::string& description, bool autoJoin, bool allowApplication,
                    std::function<void(ClanActionMessages, std::shared_ptr<ClanInfoFull>)> callback = {});
    void UpdateClan(const std::string& clanId, const std::string& clanName, const std::string& clanCountry,
                    ClanEmblem emblem, ClanColor color, const std::string& description, bool autoJoin,
                    bool allowApplication,
                    std::function<void(ClanActionMessages, std::optional<ClanInfo>)> callback = {});
    void ApplyForMembership(const std::shared_ptr<ClanInfoFull>& clan, const std::string& message, bool clanHasAutoJoin,
                            ActionCallback callback = {});
    void ResolveMembershipApplication(const std::string& applicantId, ClanMemberShipActions action,
                                      std::function<void(bool, std::string)> callback = {});
    /// The clan room's accept and deny buttons: also raises the events around it and shows what the answer says.
    void ResolveMembershipRequest(const std::string& applicantId, ClanMemberShipActions action,
                                  std::function<void(bool, std::string)> onResult = {});
    void InvitePlayerToClan(const std::string& playerPublicId, ActionCallback callback = {});
    void ResolveInvitation(const std::string& clanId, const std::string& clanName, ClanMemberShipActions action,
                           std::function<void(bool)> callback = {});
    void ChangeUserRole(const std::string& userPublicId, ClanRoles userCurrentRole, ClanMemberShipActions action,
                        std::function<void(bool)> callback = {});
    void LeaveClan(std::function<void(bool)> callback = {});
    void DeleteMembership(const std::string& publicId, std::function<void(bool)> callback = {});
    void TransferOwnership(const std::string& newOwnerPublicId, std::function<void(bool)> callback = {});

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// Matches the pending clan-arena prize with its row of the squad's reward table.
    void ResolveArenaReward();
    /// Matches the pending clan-tournament prize with its row of the squad's prize table.
    void ResolveTournamentReward();
    void OnConnected();
    void Reconcile(const ClanPlayerDataFull& retrieved);
    void ChangeLocalRole(ClanRoles newRole);
    void LeaveLocalClan();
    void EnterClan(const std::shared_ptr<ClanInfoFull>& clan);
    void SetPvpClan(const std::string& clanId, const std::string& clanName);
    /// Raises the news, and keeps it for the clan screens while they are not there to hear it.
    void Tell(const StandingNews& news);

    std::optional<metagame::TournamentRewardResource> _pendingTournamentReward;
    std::optional<metagame::TournamentRewardResource> _pendingPvpReward;
    Ref<profilehub::RankingReward> _currentRewardPvp;
    Ref<challenges::TournamentReward> _currentRewardTournament;
    clans::ClansClient& _client;
    /// The backend environment is chosen once a run.
    bool _production = true;
    ClanPlayerDataFull _stagingPlayer;
    ClanPlayerDataFull _productionPlayer;
    std::shared_ptr<ClanInfoFull> _playerClanInfo;
    bool _playerRetrieved = false;
    Ref<pvp::MultiplayerRewardRepository> _pvpRewardRepository;
    Ref<challenges::TournamentRewardRepository> _tournamentRewardRepository;
    /// When each pending prize was handed out, so that collecting it grants what a rebuild of the profile from the
    /// server since then has not already brought.
    profilehub::PrizeHandOut _pendingPvpRewardHandOut;
    profilehub::PrizeHandOut _pendingTournamentRewardHandOut;
    bool _screensListening = false;
    std::string _leftClanName;
    std::vector<StandingNews> _untoldNews;
};

}  // namespace karvex::clans
