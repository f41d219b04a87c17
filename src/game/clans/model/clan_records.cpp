/*
 * Converts what the server, loose key-value objects and the save say about clans and players into
 * the records that the game holds, and writes the local player's state back as a save object.
 * Names of roles, emblems and colours become enumeration values on the way in, and country codes
 * are resolved to flags through `GameCountries`. The player's clan lists and their save arrays
 * must change together, as saving reads the arrays and the game reads the lists. A full clan
 * likewise keeps a table from public id to place, which is rebuilt after its methods change the
 * owner or the members. Stored names stay raw, and the regional name policy is applied only when a
 * name is read for display.
 */
#include "game/clans/model/clan_records.h"

#include <algorithm>
#include <unordered_set>

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "framework/ui/text/colour_markup.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/compliance/china_name_override.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::clans {
namespace {

using BriefTag = ClanInfoBrief::SaveTags;
using PlayerTag = ClanPlayerDataFull::SaveTag;

// Every brief writes its own save entries while it is constructed, so the result can go to
// `SaveBriefs` without further preparation.
std::vector<ClanInfoBrief> Briefs(const std::vector<ClanNameAndPublicIDForMessage>& references) {
    std::vector<ClanInfoBrief> briefs;
    briefs.reserve(references.size());
    for (const auto& reference : references) briefs.emplace_back(reference);
    return briefs;
}

// The same briefs as save objects, each its own mirror.
core::SaveArray SaveBriefs(const std::vector<ClanInfoBrief>& briefs) {
    // Starts from an empty array at each call, so the entries have the same order and number as
    // the list.
    core::SaveArray array;
    for (const auto& brief : briefs) array.Add(brief.Save());
    return array;
}

void RequestSave() {
    // A record read outside a running game (the clans client's answers in their tests) has no save to ask for.
    if (app::App::IsInitialized()) app::App::SaveGame();
}

// A missing or damaged list comes back empty rather than as "none", so `Load` clears the held list
// instead of keeping it. An entry that is not an object still takes its place, as an empty brief.
std::vector<ClanInfoBrief> LoadBriefs(const core::SaveValue& value) {
    std::vector<ClanInfoBrief> briefs;
    if (!value.IsArray()) return briefs;
    for (const auto& entry : value.AsArray()) briefs.push_back(ClanInfoBrief::FromSaveObj(entry));
    return briefs;
}

/// A number of a loose key-value object, truncated; 0 when missing.
int WholeNumber(const JsonValue& value) {
    // Reading through a double accepts fractions: 12.7 gives 12. A plain cast would not do, since
    // converting a double outside the range of int is undefined in C++.
    return SaturatingCast<int>(value.AsDouble());
}

}  // namespace

// The text can be read back with `EnumFromText`, which ignores case.
std::string LowerName(ClanRoles role) {
    return ToLower(EnumName(role));
}

std::string LowerName(ClanMemberShipActions action) {
    return ToLower(EnumName(action));
}

bool ClanActionMessagesExtensions::IsCreationFailure(ClanActionMessages message) {
    // False does not mean success: `AlreadyInClan` or `ClanIsFull`, for example, is not in the
    // list either.
    return std::find(creationFailureMessages.begin(), creationFailureMessages.end(), message) !=
           creationFailureMessages.end();
}

ClanActionMessages RefusalMessage(const CreateClanResult& result) {
    // Reached with both texts accepted, the refusal had another cause, so the general failure is
    // given. `Success` is not read here: call this only for a result already known to be refused,
    // as a successful one would give `Failed` too.
    if (result.NameAllowed && result.DescriptionAllowed) return ClanActionMessages::Failed;
    if (result.NameAllowed) return ClanActionMessages::DescriptionNotAllowed;
    if (result.DescriptionAllowed) return ClanActionMessages::NameNotAllowed;
    return ClanActionMessages::NameAndDescriptionNotAllowed;
}

// The id's key ends in "ID" here and in `ExtractClanInfoArray`, while a player's own record uses
// "publicId"; the two spellings are different keys.
void ClanNameAndPublicIDForMessage::Describe(Fields& fields) {
    fields("publicID", publicID);
    fields("name", name);
}

void ClanPlayerMembershipForMessage::Describe(Fields& fields) {
    fields("clanId", clanId);
    fields("role", role);
}

void ClansRelationshipsForMessage::Describe(Fields& fields) {
    fields("owned", owned);
    fields("approved", approved);
    fields("banned", banned);
    fields("denied", denied);
    fields("pendingApplications", pendingApplications);
    fields("pendingInvites", pendingInvites);
}

// `membership` and `clans` are optional, and `ClanPlayerDataFull` treats their absence as no
// stated role and no relationships.
void ClanPlayerDataForMessage::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
    fields("countryCode", countryCode);
    fields("pvpScore", pvpScore);
    fields("zivazAruScore", zivazAruScore);
    fields("currentPatent", currentPatent);
    fields("role", role);
    fields("currentWeapon", currentWeapon);
    fields("currentWeaponDamage", currentWeaponDamage);
    fields("currentGearRating", currentGearRating);
    fields("level", level);
    fields("mu", mu);
    fields("membership", membership);
    fields("clans", clans);
}

void ClanInfoForMessageWithPrizeInfo::Describe(Fields& fields) {
    fields("clanInfo", clanInfo);
    fields("rank", rank);
    fields("rewardIndex", rewardIndex);
}

// These keys are mostly in snake case, while `ClanSummary` names the same facts "id", "pvpScore"
// and "autoJoin". The two lists cannot be exchanged.
void ClanInfoForMessage::Describe(Fields& fields) {
    fields("name", name);
    fields("clan_id", clan_id);
    fields("auto_join", auto_join);
    fields("allow_application", allow_application);
    fields("pvp_score", pvp_score);
    fields("zivazaru_score", zivazaru_score);
    fields("country", country);
    fields("emblem", emblem);
    fields("color", color);
    fields("description", description);
    fields("activeMembersNumber", activeMembersNumber);
    fields("owner", owner);
    fields("players", players);
}

void ClanSummary::Describe(Fields& fields) {
    fields("id", id);
    fields("name", name);
    fields("emblem", emblem);
    fields("country", country);
    fields("color", color);
    fields("description", description);
    fields("pvpScore", pvpScore);
    fields("zivazaruScore", zivazaruScore);
    fields("autoJoin", autoJoin);
    fields("allowApplication", allowApplication);
    fields("membershipCount", membershipCount);
}

// The policy goes by the public id and gets the stored name as well; the field itself is not
// changed, so saving keeps the raw name.
std::string ClanPlayerBrief::Name() const {
    return compliance::ChinaNameOverride::PlayerNameFromPublicId(publicId, name);
}

// The message carries no war score, which therefore stays 0. Scores are copied as sent, even if
// negative; `PvpScore` and `ZivazAruScore` raise them to 0 when read.
ClanPlayerData::ClanPlayerData(const ClanPlayerDataForMessage& message) {
    publicId = message.publicId;
    name = message.name;
    // An empty or unknown role name gives `None`, the first value of the enumeration.
    role = EnumFromText<ClanRoles>(message.role);
    pvpScore = message.pvpScore;
    zivazAruScore = message.zivazAruScore;
    countryFlag = GameCountries::GetFlagByCountryCode(message.countryCode);
    currentWeapon = message.currentWeapon;
    patent = message.currentPatent;
    WeaponDamage = message.currentWeaponDamage;
    GearRating = message.currentGearRating;
    Level = message.level;
    Mu = message.mu;
}

ClanPlayerData::ClanPlayerData(const JsonValue& map) {
    publicId = map["public_id"].AsString();
    name = map["name"].AsString();
    role = EnumFromText<ClanRoles>(map["role"].AsString());
    pvpScore = WholeNumber(map["pvp_score"]);
    zivazAruScore = WholeNumber(map["zivazaru_score"]);
    clanWarScore = WholeNumber(map["war_score"]);
    patent = WholeNumber(map["current_patent"]);
    WeaponDamage = WholeNumber(map["currentWeaponDamage"]);
    Level = WholeNumber(map["level"]);
    // The fallback needs the running game's user, so without a valid app the weapon id simply
    // stays empty.
    if (const std::optional<std::string> weapon = map["current_weapon"].TryString())
        currentWeapon = *weapon;
    else if (app::App::IsValid())
        currentWeapon = app::App::User().FirstWeapon().UniqueId();
    // Has its own cast because the rating is 64 bits wide and `WholeNumber` would narrow it to
    // int. Passing through a double keeps whole numbers exact up to 2 to the power of 53.
    GearRating = SaturatingCast<std::int64_t>(map["currentGearRating"].AsDouble());
    Mu = map["mu"].AsDouble();
    countryFlag = GameCountries::GetFlagByCountryCode(map["country_code"].AsString());
}

std::string ClanInfoBrief::Name() const {
    return compliance::ChinaNameOverride::ClanNameFromClanId(id, name);
}

// Runs from the constructors. Assigning a whole brief, as `SetClan` does, carries the entries
// along with the two fields, so replace a brief rather than edit its fields.
void ClanInfoBrief::SaveParameters() {
    Set(BriefTag::Name, name);
    Set(BriefTag::Id, id);
}

ClanInfoBrief ClanInfoBrief::FromSaveObj(const core::SaveValue& value) {
    if (!value.IsObject()) return {};
    const core::SaveObject& saved = value.AsObject();
    // Going through the constructor writes the entries anew from the two strings, so other keys of
    // the saved object are not carried over.
    return {saved[BriefTag::Name].AsString(), saved[BriefTag::Id].AsString()};
}

ClanPlayerDataFull::ClanPlayerDataFull(const std::optional<ClanPlayerDataForMessage>& message) {
    if (!message) return;
    // Assigns just the base part; the clans and lists of this class are filled in below.
    static_cast<ClanPlayerData&>(*this) = ClanPlayerData(*message);
    // The message has a single id, which serves as both the user id and the public id.
    userId = message->publicId;
    // Missing relationships count as six empty lists, so the code below needs no separate case for
    // them.
    const ClansRelationshipsForMessage relationships = message->clans.value_or(ClansRelationshipsForMessage{});
    // Only the first owned and the first approved clan are used; further entries are ignored.
    _ownedClan = relationships.owned.empty() ? ClanInfoBrief() : ClanInfoBrief(relationships.owned.front());
    _clan = relationships.approved.empty() ? ClanInfoBrief() : ClanInfoBrief(relationships.approved.front());
    // All four parameters have the same type, so a swap would compile unnoticed. The order is
    // applications, invites, denied, banned, which differs from the order of the fields.
    SetClanInfoArrays(Briefs(relationships.pendingApplications), Briefs(relationships.pendingInvites),
                      Briefs(relationships.denied), Briefs(relationships.banned));
    // Ownership outranks the rest: with owned clan "a", approved clan "b" and membership role
    // "member", the player ends in "a" as `Owner`. Without an owned clan the membership's role
    // replaces the one read from the message, and without a membership that earlier role stands.
    if (!_ownedClan.id.empty()) {
        _clan = _ownedClan;
        role = ClanRoles::Owner;
    } else if (message->membership) {
        role = EnumFromText<ClanRoles>(message->membership->role);
    }
}

void ClanPlayerDataFull::SetClan(ClanInfoBrief clan) {
    _clan = std::move(clan);
    // Only clearing the clan touches the role. For a clan with an id the role stays as it was, and
    // setting it is up to the caller.
    if (_clan.id.empty()) role = ClanRoles::None;
}

void ClanPlayerDataFull::SetOwnedClan(ClanInfoBrief clan) {
    _ownedClan = std::move(clan);
    // Tests the field because the parameter has been moved from. An empty brief clears just the
    // owned clan and leaves the current clan and role alone.
    if (!_ownedClan.id.empty()) {
        _clan = _ownedClan;
        role = ClanRoles::Owner;
    }
}

// An empty list clears the held one, while an absent list leaves it as it is. No save is requested
// here: `Load` also comes this way, and it is only reading one.
void ClanPlayerDataFull::SetClanInfoArrays(std::optional<std::vector<ClanInfoBrief>> pendingApplications,
                                           std::optional<std::vector<ClanInfoBrief>> pendingInvites,
                                           std::optional<std::vector<ClanInfoBrief>> deniedApplications,
                                           std::optional<std::vector<ClanInfoBrief>> clansBannedFrom) {
    if (pendingApplications) {
        _pendingApplications = std::move(*pendingApplications);
        // Built from the field, since the parameter's contents have just been moved out.
        _pendingApplicationsSave = SaveBriefs(_pendingApplications);
    }
    if (pendingInvites) {
        _pendingInvites = std::move(*pendingInvites);
        _pendingInvitesSave = SaveBriefs(_pendingInvites);
    }
    if (deniedApplications) {
        _deniedApplications = std::move(*deniedApplications);
        _deniedApplicationsSave = SaveBriefs(_deniedApplications);
    }
    if (clansBannedFrom) {
        _bannedFrom = std::move(*clansBannedFrom);
        _bannedFromSave = SaveBriefs(_bannedFrom);
    }
}

void ClanPlayerDataFull::AddPendingApplication(const ClanInfoBrief& clan) {
    // Compared by id alone, so the same clan under a new name is still a duplicate, and no save is
    // requested for it.
    if (HasPendingApplication(clan.id)) return;
    _pendingApplications.push_back(clan);
    // Appending to both keeps list and array in the same order without a rebuild.
    _pendingApplicationsSave.Add(clan.Save());
    RequestSave();
}

void ClanPlayerDataFull::RemovePendingApplication(const std::string& clanId) {
    const auto found = std::find_if(_pendingApplications.begin(), _pendingApplications.end(),
                                    [&](const ClanInfoBrief& brief) { return brief.id == clanId; });
    if (found == _pendingApplications.end()) return;
    _pendingApplications.erase(found);
    // The whole array is rebuilt from the shortened list, which keeps the two in step without
    // having to find the matching entry in the array.
    _pendingApplicationsSave = SaveBriefs(_pendingApplications);
    RequestSave();
}

bool ClanPlayerDataFull::HasPendingApplication(const std::string& clanId) const {
    return std::any_of(_pendingApplications.begin(), _pendingApplications.end(),
                       [&](const ClanInfoBrief& brief) { return brief.id == clanId; });
}

// The name is written raw, so a name replaced by the regional policy never reaches the save. The
// war score has no key here, and `Load` does not touch it.
core::SaveValue ClanPlayerDataFull::Save() const {
    core::SaveObject saved;
    saved.Set(PlayerTag::UserId, userId);
    saved.Set(PlayerTag::PublicId, publicId);
    saved.Set(PlayerTag::Clan, _clan.Save());
    saved.Set(PlayerTag::Name, name);
    // Stored as a number: reordering the roles, or inserting one before the last, would change
    // what existing saves mean.
    saved.Set(PlayerTag::Role, static_cast<int>(role));
    saved.Set(PlayerTag::PvpScore, pvpScore);
    saved.Set(PlayerTag::ZivazAruScore, zivazAruScore);
    saved.Set(PlayerTag::Patent, patent);
    saved.Set(PlayerTag::OwnedClan, _ownedClan.Save());
    // The four lists are written from their prepared arrays, not from the briefs. A change made to
    // a list alone would be missing from the save.
    saved.Set(PlayerTag::PendingApplications, _pendingApplicationsSave);
    saved.Set(PlayerTag::DeniedApplications, _deniedApplicationsSave);
    saved.Set(PlayerTag::PendingInvites, _pendingInvitesSave);
    saved.Set(PlayerTag::BannedFrom, _bannedFromSave);
    // The flag may be null, which is saved as an empty code. Otherwise the code is that of the
    // flag found, so a player whose code was unknown is saved with the default flag's code.
    saved.Set(PlayerTag::CountryCode, countryFlag ? countryFlag->Code() : std::string());
    saved.Set(PlayerTag::WeaponDamage, WeaponDamage);
    saved.Set(PlayerTag::GearRating, GearRating);
    saved.Set(PlayerTag::Level, Level);
    saved.Set(PlayerTag::Mu, Mu);
    return saved;
}

void ClanPlayerDataFull::Load(const core::SaveValue& value) {
    // A save whose record is not an object (damaged, or from elsewhere) leaves the record as it stands.
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    userId = saved[PlayerTag::UserId].AsString();
    publicId = saved[PlayerTag::PublicId].AsString();
    _clan = ClanInfoBrief::FromSaveObj(saved[PlayerTag::Clan]);
    name = saved[PlayerTag::Name].AsString();
    // A number that names no role, from a damaged save, reads as no role.
    const int savedRole = saved[PlayerTag::Role].AsInt();
    role = IsDefined(static_cast<ClanRoles>(savedRole)) ? static_cast<ClanRoles>(savedRole) : ClanRoles::None;
    // A missing score reads as -1, not 0. Totals are not affected: -1 and 250 add up to 250,
    // because the score methods never go below 0.
    pvpScore = saved.Get(PlayerTag::PvpScore, -1).AsInt();
    zivazAruScore = saved.Get(PlayerTag::ZivazAruScore, -1).AsInt();
    patent = saved[PlayerTag::Patent].AsInt();
    // Assigned directly, as `SetOwnedClan` would overwrite the clan and the role that were just
    // read.
    _ownedClan = ClanInfoBrief::FromSaveObj(saved[PlayerTag::OwnedClan]);
    // `LoadBriefs` always returns a list, so all four held lists are replaced, with empty ones
    // where the save has no entry.
    SetClanInfoArrays(LoadBriefs(saved[PlayerTag::PendingApplications]), LoadBriefs(saved[PlayerTag::PendingInvites]),
                      LoadBriefs(saved[PlayerTag::DeniedApplications]), LoadBriefs(saved[PlayerTag::BannedFrom]));
    // Resolved at load time, so the flag is null if the PvP manager does not exist yet.
    countryFlag = GameCountries::GetFlagByCountryCode(saved[PlayerTag::CountryCode].AsString());
    WeaponDamage = saved[PlayerTag::WeaponDamage].AsInt();
    GearRating = saved[PlayerTag::GearRating].AsLong();
    Level = saved[PlayerTag::Level].AsInt();
    Mu = static_cast<float>(saved[PlayerTag::Mu].AsDouble());
}

core::SaveArray ClanPlayerDataFull::ExtractClanInfoArray(const JsonValue& map, std::string_view key) {
    std::vector<ClanInfoBrief> briefs;
    // The constructor of a brief takes the name first and the id second, the reverse of
    // `ClanInfo`. Both are strings, so the compiler would not catch a mix-up.
    for (const JsonValue& reference : map[key].Items())
        briefs.emplace_back(reference["name"].AsString(), reference["publicID"].AsString());
    return SaveBriefs(briefs);
}

// Scores and member count stay 0; a caller that knows them sets them afterwards, as the
// constructor from a ranked squad does. In `name(std::move(name))` the inner name is the
// parameter, which hides the field.
ClanInfo::ClanInfo(std::string clanId, std::string name, std::string countryCode, clans::ClanEmblem emblem,
                   ClanColor color, std::string description, bool autoJoin, bool allowApplication)
    : name(std::move(name)),
      ClanId(std::move(clanId)),
      AutoJoin(autoJoin),
      AllowApplication(allowApplication),
      CountryCode(std::move(countryCode)),
      Emblem(emblem),
      Color(color),
      Description(std::move(description)) {}

ClanInfo::ClanInfo(std::string clanId, std::string name) : name(std::move(name)), ClanId(std::move(clanId)) {}

// An unknown or missing emblem gives `None` and a colour `Red`, the first value of each
// enumeration.
ClanInfo::ClanInfo(const JsonValue& map)
    : name(map["name"].AsString()),
      ClanId(map["clan_id"].AsString()),
      PvpScore(WholeNumber(map["pvp_score"])),
      ZivazAruScore(WholeNumber(map["zivazaru_score"])),
      WarScore(WholeNumber(map["war_score"])),
      AutoJoin(map["auto_join"].AsBool()),
      AllowApplication(map["allow_application"].AsBool()),
      CountryCode(map["country"].AsString("WM")),
      Emblem(EnumFromText<clans::ClanEmblem>(map["emblem"].AsString())),
      Color(EnumFromText<ClanColor>(map["color"].AsString())),
      Description(map["description"].AsString()),
      MembersNum(WholeNumber(map["membership_count"])) {}

// The member count is not set here: `ClanInfoFull` works it out from the player list once
// duplicates are gone.
ClanInfo::ClanInfo(const ClanInfoForMessage& message)
    : name(message.name),
      ClanId(message.clan_id),
      PvpScore(message.pvp_score),
      ZivazAruScore(message.zivazaru_score),
      AutoJoin(message.auto_join),
      AllowApplication(message.allow_application),
      CountryCode(message.country),
      Emblem(EnumFromText<clans::ClanEmblem>(message.emblem)),
      Color(EnumFromText<ClanColor>(message.color)),
      Description(message.description) {}

// A search answer lists no players, so the server's count is taken as it is.
ClanInfo::ClanInfo(const ClanSummary& summary)
    : name(summary.name),
      ClanId(summary.id),
      PvpScore(summary.pvpScore),
      ZivazAruScore(summary.zivazaruScore),
      AutoJoin(summary.autoJoin),
      AllowApplication(summary.allowApplication),
      CountryCode(summary.country),
      Emblem(EnumFromText<clans::ClanEmblem>(summary.emblem)),
      Color(EnumFromText<ClanColor>(summary.color)),
      Description(summary.description),
      MembersNum(summary.membershipCount) {}

ClanInfo::ClanInfo(const leaderboards::RankedSquad& squad)
    : ClanInfo(squad.clanId, squad.name, squad.country, EnumFromText<clans::ClanEmblem>(squad.emblem),
               EnumFromText<ClanColor>(squad.color), squad.description, squad.autoJoin, squad.allowApplication) {
    // Set in the body because a constructor that delegates to another may not initialize members
    // itself.
    MembersNum = squad.membershipCount;
    // A row with score 300 gets 300 in both fields, so their sum of 600 is not the ranking score.
    PvpScore = squad.score;
    ZivazAruScore = squad.score;
}

std::string ClanInfo::Name() const {
    return compliance::ChinaNameOverride::ClanNameFromClanId(ClanId, name);
}

std::string ClanInfo::NameForCanvas() const {
    // `Name` is virtual and runs first, so the markup conversion applies to the name that the
    // policy returned.
    return ui::ToCanvasColourMarkup(Name());
}

std::string ClanInfo::ClanIdShort() const {
    // A shorter id is returned whole and an empty one stays empty.
    return ClanId.substr(0, std::min<std::size_t>(8, ClanId.size()));
}

Ref<FlagData> ClanInfo::CountryFlag() const {
    // Looked up on every read, without keeping a "WM" flag once found: a kept flag would go on showing the old
    // country after the owner picks another.
    return GameCountries::GetFlagByCountryCode(CountryCode);
}

void ClanInfo::Update(std::string newName, std::string country, clans::ClanEmblem emblem, ClanColor color,
                      std::string description, bool autoJoin) {
    name = std::move(newName);
    CountryCode = std::move(country);
    Emblem = emblem;
    Color = color;
    Description = std::move(description);
    AutoJoin = autoJoin;
}

// The keys match those that the constructor from a key-value object reads, and emblem and colour
// names survive the round trip. The clan's name, id and joining flags are not part of it.
JsonValue ClanInfo::GetJsonMetadata() const {
    return JsonValue::Object({{"country", CountryCode},
                              {"emblem", EnumName(Emblem)},
                              {"color", EnumName(Color)},
                              {"description", Description},
                              {"pvp_score", PvpScore},
                              {"zivazaru_score", ZivazAruScore}});
}

ClanInfoFull::ClanInfoFull(const ClanInfoForMessage& message)
    : ClanInfo(message), Owner(message.owner), ActiveMembersNum(message.activeMembersNumber) {
    // A server's list that also names the owner among the players, or one player twice, would count him twice in
    // the squad's size and show him twice: each is kept once.
    std::unordered_set<std::string> seen{Owner.publicId};
    for (const auto& player : message.players) {
        // The set starts with the owner's id. With owner A and players A, B, B, C, the members
        // become B and C and the size 3.
        if (!seen.insert(player.publicId).second) continue;
        Members.emplace_back(player);
    }
    // The added one is the owner, who is not in `Members`.
    MembersNum = static_cast<int>(Members.size()) + 1;
    BuildMemberTable();
}

// Stores places rather than pointers, so the table stays right when the clan is copied or the
// vector reallocates. It is mutable and can be built during a const read, so reads from several
// threads need a lock outside.
void ClanInfoFull::BuildMemberTable() const {
    MemberTable table;
    // The owner first, then each member; an id listed twice keeps its first place.
    table.emplace(Owner.publicId, -1);
    for (int place = 0; place < static_cast<int>(Members.size()); ++place)
        table.emplace(Members[static_cast<std::size_t>(place)].publicId, place);
    _memberTable = std::move(table);
}

const ClanPlayerData* ClanInfoFull::MemberAt(int place) const {
    if (place < 0) return &Owner;
    // A table built before `Members` shrank can hold a place past the end; null then tells
    // `GetMember` to rebuild.
    return place < static_cast<int>(Members.size()) ? &Members[static_cast<std::size_t>(place)] : nullptr;
}

const ClanPlayerData* ClanInfoFull::GetMember(std::string_view publicId) const {
    if (!_memberTable) BuildMemberTable();
    auto found = _memberTable->find(std::string(publicId));
    // The owner and the members are public fields: a table that no longer matches them (a member set by hand) is
    // built again rather than answer with another player.
    const ClanPlayerData* member = found == _memberTable->end() ? nullptr : MemberAt(found->second);
    // Suppose the table has B at 0 and C at 1, and B is erased from `Members` directly. Looking up
    // C finds place 1 past the end, the rebuild puts C at 0, and the second lookup succeeds.
    if (found != _memberTable->end() && (!member || member->publicId != publicId)) {
        BuildMemberTable();
        found = _memberTable->find(std::string(publicId));
        member = found == _memberTable->end() ? nullptr : MemberAt(found->second);
    }
    // Points at `Owner` or into `Members`, so adding or removing a member can leave it dangling;
    // do not keep it across such calls.
    return member;
}

ClanPlayerData* ClanInfoFull::GetMember(std::string_view publicId) {
    // `as_const` selects the const overload, without which this would call itself forever. Casting
    // the const away is sound because this object is not const here.
    return const_cast<ClanPlayerData*>(std::as_const(*this).GetMember(publicId));
}

std::vector<ClanPlayerData> ClanInfoFull::GetOrderedMembers() const {
    // No PvP player (before the first connection) marks no one as the local player, where an empty id would
    // otherwise lift a member whose id is missing.
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    const std::string localPublicId = pvp ? pvp->Player().publicId : std::string();
    // Sorts a copy: reordering `Members` itself would make the places in the table wrong.
    std::vector<ClanPlayerData> ordered = Members;
    ordered.push_back(Owner);
    const std::string& ownerId = Owner.publicId;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const ClanPlayerData& left, const ClanPlayerData& right) {
        // Each step decides only when the two sides differ, so equal players compare false both
        // ways, as the sort requires. With X at 120 and the owner and Y both at 100, the order is
        // X, owner, Y. Players equal in every step keep their order in the list.
        if (left.TotalScore() != right.TotalScore()) return left.TotalScore() > right.TotalScore();
        const bool leftOwner = left.publicId == ownerId;
        const bool rightOwner = right.publicId == ownerId;
        if (leftOwner != rightOwner) return leftOwner;
        const bool leftLocal = !localPublicId.empty() && left.publicId == localPublicId;
        const bool rightLocal = !localPublicId.empty() && right.publicId == localPublicId;
        if (leftLocal != rightLocal) return leftLocal;
        return left.patent > right.patent;
    });
    return ordered;
}

// Being virtual, this also catches calls made through a `ClanInfo` reference, where the inherited
// version would raise the count without a member to match.
void ClanInfoFull::AddMember() {
    Log::Warning("Empty funciton, please call AddMember(ClanPlayerData) on ClanInfoFull classes");
}

void ClanInfoFull::RemoveMember() {
    Log::Warning("Empty funciton, please call Remove(ClanPlayerData) on ClanInfoFull classes");
}

void ClanInfoFull::AddMember(const ClanPlayerData& member) {
    // The owner counts as a member here, so the owner cannot be added a second time.
    if (IsMember(member.publicId)) return;
    Members.push_back(member);
    // A score of -1, as `Load` gives for a missing one, must not lower the clan's: 500 stays 500.
    if (member.pvpScore > 0) PvpScore += member.pvpScore;
    if (member.zivazAruScore > 0) ZivazAruScore += member.zivazAruScore;
    MembersNum = static_cast<int>(Members.size()) + 1;
    BuildMemberTable();
}

void ClanInfoFull::RemoveMember(std::string_view publicId) {
    // Searches `Members` alone, so the owner's id is not found and the owner cannot be removed
    // this way.
    const auto found = std::find_if(Members.begin(), Members.end(),
                                    [&](const ClanPlayerData& member) { return member.publicId == publicId; });
    if (found == Members.end()) return;
    // The floor matters when the clan's score is lower than the member's share: 30 less 50 gives
    // 0, not -20.
    if (found->pvpScore > 0) PvpScore = std::max(0, PvpScore - found->pvpScore);
    if (found->zivazAruScore > 0) ZivazAruScore = std::max(0, ZivazAruScore - found->zivazAruScore);
    // Comes after the scores are taken, as erasing invalidates `found`. The passed id may be a
    // view of the erased member's own string, so it must not be read from here on.
    Members.erase(found);
    MembersNum = static_cast<int>(Members.size()) + 1;
    BuildMemberTable();
}

void ClanInfoFull::SetOwner(std::string_view newOwnerPublicId) {
    const auto found = std::find_if(Members.begin(), Members.end(),
                                    [&](const ClanPlayerData& member) { return member.publicId == newOwnerPublicId; });
    // An unknown id, or that of the current owner, changes nothing: a new owner has to be a listed
    // member first.
    if (found == Members.end()) return;
    // Copied before `Owner` is overwritten. With owner A and members B and C, choosing C makes C
    // the owner and the members B and A, with A as `Official`. The people stay the same, so scores
    // and count need no update.
    ClanPlayerData formerOwner = Owner;
    formerOwner.role = ClanRoles::Official;
    Owner = *found;
    Owner.role = ClanRoles::Owner;
    *found = std::move(formerOwner);
    // Both players changed places, so the table must follow: in that example C moves to -1 and A
    // to 1.
    BuildMemberTable();
}

}  // namespace karvex::clans
