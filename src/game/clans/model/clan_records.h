#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/enum.h"
#include "base/fields.h"
#include "base/json.h"
#include "framework/core/save/save_value.h"
#include "framework/core/utils/enum_utils.h"
#include "game/clans/game_countries.h"

namespace karvex::leaderboards {
struct RankedSquad;
}

namespace karvex::clans {

/// A member's standing in a clan, and the wire names ("member", "official") in lower case.
KARVEX_ENUM(ClanRoles, None, Member, Official, Owner);
/// What an officer or the player does to a membership.
KARVEX_ENUM(ClanMemberShipActions, Approve, Deny, Delete, Promote, Demote);
KARVEX_ENUM(ClanColor, Red, Blue);
/// The answers of the clan actions.
KARVEX_ENUM(ClanActionMessages, Success, Failed, AlreadyInClan, AlreadyOwnClan, ClanIsFull, MembershipApproved,
            MembershipDenied, MembershipRequested, MembershipRevoged, NotAuthorized, NameNotAllowed,
            DescriptionNotAllowed, NameAndDescriptionNotAllowed);
/// How the local player's role changed.
KARVEX_ENUM(PlayerRoleChangeStatus, Promoted, Demoted, CreatedClan, EnteredClan, LeftClan, Kicked);

/// An enumeration's value from its name, ignoring case; an empty or unknown name gives the first value. A number
/// names no value here: the server sends these by name.
template <NamedEnum E>
E EnumFromText(std::string_view text) {
    return core::KarvexUtils::GetEnumValues<E>()[core::KarvexUtils::StringToEnum<E>(text)];
}
/// The name in lower case, as roles and actions travel.
std::string LowerName(ClanRoles role);
std::string LowerName(ClanMemberShipActions action);

struct ClanActionMessagesExtensions {
    /// `Failed` and the three refusals of a name or description.
    static constexpr std::array<ClanActionMessages, 4> creationFailureMessages{
        ClanActionMessages::Failed, ClanActionMessages::NameNotAllowed, ClanActionMessages::DescriptionNotAllowed,
        ClanActionMessages::NameAndDescriptionNotAllowed};
    static bool IsCreationFailure(ClanActionMessages message);
};

// The records of the game server's clan handler, by its own keys.

struct ClanNameAndPublicIDForMessage {
    /// The clan's id.
    std::string publicID;
    std::string name;

    void Describe(Fields& fields);
};

struct ClanPlayerMembershipForMessage {
    std::string clanId;
    std::string role;

    void Describe(Fields& fields);
};

struct ClansRelationshipsForMessage {
    std::vector<ClanNameAndPublicIDForMessage> owned;
    std::vector<ClanNameAndPublicIDForMessage> approved;
    std::vector<ClanNameAndPublicIDForMessage> banned;
    std::vector<ClanNameAndPublicIDForMessage> denied;
    std::vector<ClanNameAndPublicIDForMessage> pendingApplications;
    std::vector<ClanNameAndPublicIDForMessage> pendingInvites;

    void Describe(Fields& fields);
};

struct ClanPlayerDataForMessage {
    std::string publicId;
    std::string name;
    std::string countryCode;
    int pvpScore = 0;
    int zivazAruScore = 0;
    int currentPatent = 0;
    std::string role;
    std::string currentWeapon;
    int currentWeaponDamage = 0;
    std::int64_t currentGearRating = 0;
    int level = 0;
    double mu = 0;
    std::optional<ClanPlayerMembershipForMessage> membership;
    std::optional<ClansRelationshipsForMessage> clans;

    void Describe(Fields& fields);
};

struct ClanInfoForMessage {
    std::string name;
    std::string clan_id;
    bool auto_join = false;
    bool allow_application = false;
    int pvp_score = 0;
    int zivazaru_score = 0;
    std::string country;
    std::string emblem;
    std::string color;
    std::string description;
    int activeMembersNumber = 0;
    ClanPlayerDataForMessage owner;
    std::vector<ClanPlayerDataForMessage> players;

    void Describe(Fields& fields);
};

/// A ranked clan with its place and prize band.
struct ClanInfoForMessageWithPrizeInfo {
    ClanInfoForMessage clanInfo;
    int rank = 0;
    int rewardIndex = 0;

    void Describe(Fields& fields);
};

/// A clan of a search answer.
struct ClanSummary {
    std::string id;
    std::string name;
    std::string emblem;
    std::string country;
    std::string color;
    std::string description;
    int pvpScore = 0;
    int zivazaruScore = 0;
    bool autoJoin = false;
    bool allowApplication = false;
    int membershipCount = 0;

    void Describe(Fields& fields);
};

// The records as the game holds them.

/// A clan member as a list shows them.
struct ClanPlayerBrief {
    std::string publicId;
    std::string name;
    ClanRoles role = ClanRoles::None;

    /// Through the regional name policy.
    std::string Name() const;
};

struct ClanPlayerData : ClanPlayerBrief {
    /// The weapon's unique id; not saved.
    std::string currentWeapon;
    int patent = 0;
    int pvpScore = 0;
    int zivazAruScore = 0;
    int clanWarScore = 0;
    /// Null without the PvP manager, which holds the flags.
    Ref<FlagData> countryFlag;
    int WeaponDamage = 0;
    std::int64_t GearRating = 0;
    int Level = 0;
    double Mu = 0;

    ClanPlayerData() = default;
    explicit ClanPlayerData(const ClanPlayerDataForMessage& message);
    /// From a loose key-value object ("public_id", "name", "role", the scores and the rest): numbers missing are 0,
    /// a missing weapon is the player's first, and the flag is looked up by "country_code".
    explicit ClanPlayerData(const JsonValue& map);

    /// Never below 0.
    int PvpScore() const { return pvpScore > 0 ? pvpScore : 0; }
    int ZivazAruScore() const { return zivazAruScore > 0 ? zivazAruScore : 0; }
    int TotalScore() const { return PvpScore() + ZivazAruScore(); }
};

/// A clan's name and id; an empty id is no clan. It is a save object of its own, which mirrors the two into its entries
/// as it is built; the entries are not written again when a field changes afterwards.
struct ClanInfoBrief : core::SaveObject {
    /// The keys of its save object.
    KARVEX_ENUM(SaveTags, Name, Id);

    std::string name;
    std::string id;

    ClanInfoBrief() { SaveParameters(); }
    ClanInfoBrief(std::string clanName, std::string clanId) : name(std::move(clanName)), id(std::move(clanId)) {
        SaveParameters();
    }
    explicit ClanInfoBrief(const ClanNameAndPublicIDForMessage& reference)
        : name(reference.name), id(reference.publicID) {
        SaveParameters();
    }

    const std::string& RawName() const { return name; }
    /// Through the regional name policy.
    std::string Name() const;
    const std::string& Id() const { return id; }
    bool Empty() const { return id.empty(); }

    /// The brief's own save object.
    core::SaveValue Save() const { return static_cast<const core::SaveObject&>(*this); }
    /// An empty brief for anything but a save object.
    static ClanInfoBrief FromSaveObj(const core::SaveValue& value);

private:
    /// Writes the name and the id into the brief's own entries.
    void SaveParameters();
};

/// The local player's own clan state, which the save keeps. Each list is held twice: as briefs for use, and as the save
/// array of the same briefs that the save writes; every change of a list rebuilds its save array.
class ClanPlayerDataFull : public ClanPlayerData {
public:
    /// The keys of its save object.
    KARVEX_ENUM(SaveTag, UserId, PublicId, Clan, Name, Role, PvpScore, ZivazAruScore, Patent, OwnedClan,
                PendingApplications, DeniedApplications, PendingInvites, BannedFrom, CountryCode, WeaponDamage,
                GearRating, Level, Mu);

    std::string userId;

    /// The empty record (`InitializeEmpty`): no clan, no owned clan and four empty lists.
    ClanPlayerDataFull() = default;
    /// From a player-info answer; none gives the empty record.
    explicit ClanPlayerDataFull(const std::optional<ClanPlayerDataForMessage>& message);

    const ClanInfoBrief& Clan() const { return _clan; }
    /// An empty id also makes the role `None`.
    void SetClan(ClanInfoBrief clan);
    const ClanInfoBrief& OwnedClan() const { return _ownedClan; }
    /// A clan with an id also becomes the player's clan, with the role `Owner`.
    void SetOwnedClan(ClanInfoBrief clan);
    bool HasMembershipInClan() const { return !_clan.id.empty(); }

    const std::vector<ClanInfoBrief>& PendingApplications() const { return _pendingApplications; }
    const std::vector<ClanInfoBrief>& DeniedApplications() const { return _deniedApplications; }
    const std::vector<ClanInfoBrief>& PendingInvites() const { return _pendingInvites; }
    const std::vector<ClanInfoBrief>& BannedFrom() const { return _bannedFrom; }
    /// Each list given replaces the held one, its save array with it; none keeps it.
    void SetClanInfoArrays(std::optional<std::vector<ClanInfoBrief>> pendingApplications,
                           std::optional<std::vector<ClanInfoBrief>> pendingInvites,
                           std::optional<std::vector<ClanInfoBrief>> deniedApplications,
                           std::optional<std::vector<ClanInfoBrief>> clansBannedFrom);
    /// Adds the clan unless it is pending already, and requests a save.
    void AddPendingApplication(const ClanInfoBrief& clan);
    /// Removes the first pending application to the clan, if any, and requests a save.
    void RemovePendingApplication(const std::string& clanId);
    bool HasPendingApplication(const std::string& clanId) const;

    core::SaveValue Save() const;
    /// Nothing for anything but a save object; missing entries take their defaults.
    void Load(const core::SaveValue& value);

    /// The squads that a key of a loose key-value object lists, each a map of "name" and "publicID", as the save array
    /// of their briefs; empty when the key is missing.
    static core::SaveArray ExtractClanInfoArray(const JsonValue& map, std::string_view key);

private:
    ClanInfoBrief _clan;
    ClanInfoBrief _ownedClan;
    std::vector<ClanInfoBrief> _pendingApplications;
    std::vector<ClanInfoBrief> _deniedApplications;
    std::vector<ClanInfoBrief> _pendingInvites;
    std::vector<ClanInfoBrief> _bannedFrom;
    core::SaveArray _pendingApplicationsSave;
    core::SaveArray _deniedApplicationsSave;
    core::SaveArray _pendingInvitesSave;
    core::SaveArray _bannedFromSave;
};

/// A clan, as a search or a ranking gives it, or as a loose key-value object does, the only form that carries the war
/// score.
class ClanInfo {
public:
    static constexpr int CLAN_MAX_MEMBERS = 50;

    /// As stored; shown through `Name`.
    std::string name;
    std::string ClanId;
    int PvpScore = 0;
    int ZivazAruScore = 0;
    int WarScore = 0;
    bool AutoJoin = false;
    bool AllowApplication = false;
    std::string CountryCode;
    clans::ClanEmblem Emblem = clans::ClanEmblem::None;
    ClanColor Color = ClanColor::Red;
    std::string Description;
    /// The owner included.
    int MembersNum = 0;

    ClanInfo() = default;
    ClanInfo(std::string clanId, std::string name, std::string countryCode, clans::ClanEmblem emblem, ClanColor color,
             std::string description, bool autoJoin, bool allowApplication);
    ClanInfo(std::string clanId, std::string name);
    explicit ClanInfo(const ClanInfoForMessage& message);
    explicit ClanInfo(const ClanSummary& summary);
    /// A ranking row: its one score stands for both of the clan's.
    explicit ClanInfo(const leaderboards::RankedSquad& squad);
    /// From a loose key-value object: the flags false and the numbers 0 when missing, the numbers truncated, and the
    /// country "WM" unless named.
    explicit ClanInfo(const JsonValue& map);
    virtual ~ClanInfo() = default;

    // The scores and the emblem are the fields above, read directly: a field cannot be overridden, and a method may not
    // share its name with one.
    /// Through the regional name policy.
    virtual std::string Name() const;
    /// `Name` for the canvas's texts: the widgets' colour tags in it become the canvas's rich text.
    std::string NameForCanvas() const;
    /// The first 8 characters of the id: the squad's tag.
    std::string ClanIdShort() const;
    virtual Ref<FlagData> CountryFlag() const;

    /// One more or one fewer in the count, where the members themselves are not known.
    virtual void AddMember() { ++MembersNum; }
    virtual void RemoveMember() { --MembersNum; }
    /// Replaces these six; the applications flag, scores and counts stay.
    void Update(std::string name, std::string country, clans::ClanEmblem emblem, ClanColor color,
                std::string description, bool autoJoin);
    /// The emblem and the colour go by their names, as the server writes them.
    JsonValue GetJsonMetadata() const;
};

/// A clan with its owner and members, from a clan-info answer.
class ClanInfoFull : public ClanInfo {
public:
    ClanPlayerData Owner;
    /// In the server's order; the owner is not among them.
    std::vector<ClanPlayerData> Members;
    int ActiveMembersNum = 0;

    ClanInfoFull() = default;
    /// A player listed twice, or the owner listed among the players, is kept once.
    explicit ClanInfoFull(const ClanInfoForMessage& message);

    /// The owner or a member; null when none has that id. Both build the lookup table first when there is none.
    const ClanPlayerData* GetMember(std::string_view publicId) const;
    ClanPlayerData* GetMember(std::string_view publicId);
    bool IsMember(std::string_view publicId) const { return GetMember(publicId) != nullptr; }
    /// The owner and members by total score, then the owner, then the local player (the local PvP player's public
    /// id), then the patent.
    std::vector<ClanPlayerData> GetOrderedMembers() const;
    /// The count follows the member list here: these two change nothing and warn.
    void AddMember() override;
    void RemoveMember() override;
    /// Skips the owner and members already listed; adds the member's positive scores to the clan's.
    void AddMember(const ClanPlayerData& member);
    /// Takes the member's positive scores from the clan's, never below 0.
    void RemoveMember(std::string_view publicId);
    /// The member becomes the owner and the former owner an official in its place.
    void SetOwner(std::string_view newOwnerPublicId);

private:
    /// From public id to the owner or a member: their places, the owner's being -1.
    using MemberTable = std::unordered_map<std::string, int>;
    void BuildMemberTable() const;
    const ClanPlayerData* MemberAt(int place) const;

    mutable std::optional<MemberTable> _memberTable;
};

/// A ranking row: a ranked squad of the ranking handler with its rank and tier, or a ranked clan with its rank and
/// prize band.
class ClanRankInfo : public ClanInfo {
public:
    int Rank = 0;
    int RewardIndex = 0;

    ClanRankInfo() = default;
    ClanRankInfo(const ClanInfo& clan, int rank, int rewardIndex)
        : ClanInfo(clan), Rank(rank), RewardIndex(rewardIndex) {}
    explicit ClanRankInfo(const ClanInfoForMessageWithPrizeInfo& ranked)
        : ClanInfo(ranked.clanInfo), Rank(ranked.rank), RewardIndex(ranked.rewardIndex) {}
};

/// What the server said of a new or changed clan. Both flags are true unless the server named the name or the
/// description as refused.
struct CreateClanResult {
    bool Success = false;
    std::string ClanId;
    bool NameAllowed = true;
    bool DescriptionAllowed = true;
};
using UpdateClanResult = CreateClanResult;

/// The answer of a refused creation or update, from the server's flags.
ClanActionMessages RefusalMessage(const CreateClanResult& result);

}  // namespace karvex::clans
