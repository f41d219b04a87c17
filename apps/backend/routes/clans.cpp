// The clans ("squads") of the world: search, a clan's members, a player's standing, creation and editing, and the
// membership actions with the server's rules: at most 50 members, one clan a player, auto-joining clans, applications
// that officers answer, and who may promote, demote, remove or hand the clan over.
#include <algorithm>
#include <string>

#include "backend/routes.h"
#include "backend/routes/chat.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

// Checked before a player becomes a member by auto-join, by an approved application or by an
// accepted invitation, and before an application is taken at all. A clan at 50 is full, since the
// checks use >=.
constexpr int MaxMembers = 50;
// Both lengths are compared with CodePointCount, so an accented letter that takes two bytes in
// UTF-8 still counts once.
constexpr std::size_t MaxNameLength = 24;
constexpr std::size_t MaxDescriptionLength = 200;

const char* RoleName(ClanRole role) {
    switch (role) {
        case ClanRole::Member: return "member";
        case ClanRole::Official: return "official";
        case ClanRole::Owner: return "owner";
        case ClanRole::None: break;
    }
    // Reached for ClanRole::None, and for a value outside the enum. GetPlayerClanInfo writes the
    // same text for a player who is in no clan.
    return "none";
}

// Accepts "None" or "Emblem" followed by a number from 1 to 44, in either case of letters.
// "Emblem44" and "emblem07" pass; "Emblem0" and "Emblem45" do not.
bool IsEmblem(const std::string& emblem) {
    if (EqualsIgnoreCase(emblem, "None")) return true;
    // The size check turns away a bare "Emblem": its number would be empty, which all_of accepts
    // and std::stoi answers with an exception.
    if (!StartsWithIgnoreCase(emblem, "Emblem") || emblem.size() <= 6) return false;
    const std::string number = emblem.substr(6);
    // std::stoi alone would take a leading sign or space and would read "12x" as 12, so the text
    // must be digits throughout.
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int value = std::stoi(number);
    return value >= 1 && value <= 44;
}

std::int64_t ScoreOf(const Call& call, const std::string& userId, const char* kind) {
    // A user or clan without a score is shown with 0 here and in the clan scores below, so the
    // answers always carry a number.
    return call.world.rankings.Score(userId, kind).value_or(0);
}

// Builds the entry from the membership record and the rankings first, and then adds what only the
// player's profile knows. The score keys are spelled differently from answer to answer
// ("zivazAruScore" here, "zivazaruScore" in Summary, "zivazaru_score" in GetClanInfo); each
// spelling is part of its answer's form.
JsonValue MemberEntry(const Call& call, const Membership& membership) {
    const Player* player = call.world.FindPlayer(membership.userId);
    JsonValue entry = JsonValue::Object({{"publicId", membership.publicId},
                                         {"name", membership.name},
                                         {"role", RoleName(membership.role)},
                                         {"pvpScore", ScoreOf(call, membership.userId, "arena")},
                                         {"zivazAruScore", ScoreOf(call, membership.userId, "tournament")}});
    // A membership whose player is not found still gives an entry, without the country, patent,
    // weapon and level keys.
    if (!player) return entry;
    entry.Set("countryCode", player->info.countryCode);
    entry.Set("currentPatent", player->info.currentPatent);
    entry.Set("currentWeapon", player->equippedWeaponId);
    entry.Set("level", player->info.xpLevel);
    return entry;
}

JsonValue Summary(const Call& call, const Clan& clan) {
    return JsonValue::Object({{"id", clan.clanId},
                              {"name", clan.name},
                              {"emblem", clan.emblem},
                              {"country", clan.country},
                              {"color", clan.color},
                              {"description", clan.description},
                              {"pvpScore", call.world.rankings.ClanScore(clan.clanId, "arena").value_or(0)},
                              {"zivazaruScore", call.world.rankings.ClanScore(clan.clanId, "tournament").value_or(0)},
                              {"autoJoin", clan.autoJoin},
                              {"allowApplication", clan.allowApplication},
                              {"membershipCount", call.world.clans.MemberCount(clan.clanId)}});
}

// Gives the clan by value, so a caller that edits it, as UpdateClan does, must hand it back to
// clans.Update for the change to be kept.
Clan FindClan(const Call& call, const std::string& clanId) {
    auto clan = call.world.clans.Find(clanId);
    if (!clan) throw Refusal("KVX-CLAN-404", "no such clan");
    return *clan;
}

/// The asker's membership of that clan, which must give at least that role.
Membership Officer(const Call& call, const Player& asker, const std::string& clanId, ClanRole least) {
    const auto membership = call.world.clans.Find(clanId, asker.info.userId);
    // The comparison needs ClanRole to be declared in rising order of rank, with Official above
    // Member and Owner above Official. The status is tested as well, so an applicant or an invited
    // player is refused whatever role the record holds.
    if (!membership || membership->status != MembershipStatus::Member || membership->role < least)
        throw Refusal("KVX-CLAN-401", "the player's role does not allow it");
    return *membership;
}

// Requests name other players by public id, while memberships are looked up by user id; this leads
// from one to the other and refuses an unknown id, so callers need no check of their own.
const Player& Other(const Call& call, const std::string& publicId) {
    const Player* player = call.world.FindPlayerByPublicId(publicId);
    if (!player) throw Refusal("KVX-CLAN-404", "no such player");
    return *player;
}

/// The clan data of a creation or an update, and the answer that refuses it, if any.
struct ClanData {
    Clan clan;
    // Null when the data passed. The clan is filled in either way, so callers test this before
    // they use it.
    JsonValue refusal;
};

/// Reads and checks the clan data of a creation or an update; `own` is the clan being edited.
ClanData ReadClanData(const Call& call, const std::string& own) {
    const JsonValue& data = call.body["clanData"];
    Clan clan;
    // Trimmed before the checks, so a name of spaces alone counts as empty and is not allowed, and
    // the lengths are measured on the text that will be stored.
    clan.name = Trim(data["name"].AsString());
    clan.description = Trim(data["description"].AsString());
    clan.emblem = data["emblem"].AsString();
    clan.color = data["color"].AsString();
    clan.country = ToUpper(data["country"].AsString());
    clan.autoJoin = data["autoJoin"].AsBool();
    clan.allowApplication = data["allowApplication"].AsBool();
    // The emblem is matched without regard to case, but the colour must be exactly "Red" or
    // "Blue".
    if (!IsEmblem(clan.emblem) || (clan.color != "Red" && clan.color != "Blue"))
        throw Refusal("KVX-400", "unknown emblem or colour");
    // A name is taken if another clan has it. In an update the clan found may be the one being
    // edited, and comparing its id with `own` lets it keep its name.
    const auto named = call.world.clans.FindByName(clan.name);
    const bool nameAllowed =
        !clan.name.empty() && CodePointCount(clan.name) <= MaxNameLength && (!named || named->clanId == own);
    // An empty description is refused just as an empty name is, so a clan cannot be made or edited
    // without one.
    const bool descriptionAllowed =
        !clan.description.empty() && CodePointCount(clan.description) <= MaxDescriptionLength;
    // The null refusal tells the caller to go on with the clan.
    if (nameAllowed && descriptionAllowed) return {clan, nullptr};
    // The refusal carries which of the two was refused, so it is an answer rather than a thrown refusal.
    return {clan, JsonValue::Object({{"code", "KVX-CLAN-002"},
                                     {"msg", "the name or the description is not allowed"},
                                     {"nameAllowed", nameAllowed},
                                     {"descriptionAllowed", descriptionAllowed}})};
}

// Fetches one window of clans from the start of the search and pages through it here. With useTre
// the country filters the search and clans that are full or closed to applications are left out;
// without it the country is ignored and such clans are listed too.
JsonValue SearchClans(const Call& call) {
    call.CurrentPlayer();
    const std::string name = call.body["name"].AsString();
    const std::string country = ToUpper(call.body["country"].AsString());
    const std::string autoJoinText = ToLower(call.body["autoJoin"].AsString());
    // Text other than "true" or "false", in whatever case, leaves the filter unset, so clans of
    // both kinds are found.
    const std::optional<bool> autoJoin = autoJoinText == "true"    ? std::optional(true)
                                         : autoJoinText == "false" ? std::optional(false)
                                                                   : std::nullopt;
    // A page past the last clan is empty, however far past.
    const int from =
        static_cast<int>(std::clamp<std::int64_t>(call.body["from"].AsInt64(), 0, call.world.clans.Count()));
    // At most 50 clans a page; a negative limit becomes 0, which is answered below with an empty
    // list and no search.
    const int limit = std::clamp(call.body["limit"].AsInt(), 0, 50);
    const bool useTre = call.body["useTre"].AsBool();
    JsonValue summaries = JsonValue::Array();
    if (limit == 0) return JsonValue::Object({{"clansSummaries", summaries}});
    // The recommendation takes only the clans that can still take the player in.
    const int window = from + limit * 4 + 200;
    // The offset is 0 rather than `from`, because clans are dropped after the search and a page
    // must be counted over those that remain. The window leaves room for the dropped ones: from 20
    // with limit 10 fetches up to 20 + 40 + 200 = 260 clans.
    auto found = call.world.clans.Search(name, useTre ? country : std::string(), autoJoin, 0, window);
    // The second search gives up the country but keeps the name and the auto-join filter. It runs
    // only when the country was really used, since otherwise it would repeat the first search.
    if (found.empty() && call.body["fallbackOnMiss"].AsBool() && !country.empty() && useTre)
        found = call.world.clans.Search(name, "", autoJoin, 0, window);
    int skipped = 0;
    for (const Clan& clan : found) {
        if (useTre && (call.world.clans.MemberCount(clan.clanId) >= MaxMembers || !clan.allowApplication)) continue;
        // Counts only clans that passed the filter above. With from 20, the first 20 of them are
        // passed over and the 21st opens the page. If too few in the window pass, the page is
        // shorter than the limit.
        if (skipped++ < from) continue;
        summaries.Append(Summary(call, clan));
        if (summaries.Size() >= static_cast<std::size_t>(limit)) break;
    }
    return JsonValue::Object({{"clansSummaries", summaries}});
}

JsonValue GetClanInfo(const Call& call) {
    call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    const auto members = call.world.clans.Members(clan.clanId);
    // Stays an empty object if none of the members has the owner's role, so the answer has the
    // "owner" key in either case.
    JsonValue owner = JsonValue::Object();
    JsonValue players = JsonValue::Array();
    for (const Membership& member : members) {
        // The owner goes into a field of its own and is left out of "players", while
        // "activeMembersNumber" counts him. A clan of 5 answers with the number 5 and 4 players.
        if (member.role == ClanRole::Owner)
            owner = MemberEntry(call, member);
        else
            players.Append(MemberEntry(call, member));
    }
    JsonValue info =
        JsonValue::Object({{"name", clan.name},
                           {"clan_id", clan.clanId},
                           {"auto_join", clan.autoJoin},
                           {"allow_application", clan.allowApplication},
                           {"pvp_score", call.world.rankings.ClanScore(clan.clanId, "arena").value_or(0)},
                           {"zivazaru_score", call.world.rankings.ClanScore(clan.clanId, "tournament").value_or(0)},
                           {"country", clan.country},
                           {"emblem", clan.emblem},
                           {"color", clan.color},
                           {"description", clan.description},
                           {"activeMembersNumber", static_cast<int>(members.size())},
                           {"owner", owner},
                           {"players", players}});
    return JsonValue::Object({{"clanInfo", info}});
}

// Sorts the memberships of the player asked about, who need not be the caller, into one list per
// standing. The player's own entry comes from the membership with status Member, or from the
// profile if there is none.
JsonValue GetPlayerClanInfo(const Call& call) {
    call.CurrentPlayer();
    const Player& player = Other(call, call.body["publicId"].AsString());
    JsonValue owned = JsonValue::Array(), approved = JsonValue::Array(), banned = JsonValue::Array(),
              denied = JsonValue::Array(), pending = JsonValue::Array(), invites = JsonValue::Array();
    JsonValue info = JsonValue::Object();
    for (const Membership& membership : call.world.clans.MembershipsOf(player.info.userId)) {
        const auto clan = call.world.clans.Find(membership.clanId);
        // A membership whose clan is not found is still listed, by its id and with an empty name.
        const JsonValue reference =
            JsonValue::Object({{"publicID", membership.clanId}, {"name", clan ? clan->name : std::string()}});
        switch (membership.status) {
            case MembershipStatus::Member:
                // An owner is a member too, so his clan appears under both "owned" and "approved".
                if (membership.role == ClanRole::Owner) owned.Append(reference);
                approved.Append(reference);
                // This replaces the whole of info, so the keys added to it, "membership" here and
                // "clans" after the loop, must be set later than this.
                info = MemberEntry(call, membership);
                info.Set("membership",
                         JsonValue::Object({{"clanId", membership.clanId}, {"role", RoleName(membership.role)}}));
                break;
            case MembershipStatus::Applicant: pending.Append(reference); break;
            case MembershipStatus::Invited: invites.Append(reference); break;
            case MembershipStatus::Denied: denied.Append(reference); break;
            case MembershipStatus::Banned: banned.Append(reference); break;
        }
    }
    const JsonValue relationships = JsonValue::Object({{"owned", owned},
                                                       {"approved", approved},
                                                       {"banned", banned},
                                                       {"denied", denied},
                                                       {"pendingApplications", pending},
                                                       {"pendingInvites", invites}});
    // The key is missing only when no membership had status Member, because MemberEntry sets it. A
    // player who has merely applied or been invited therefore gets this short form with role
    // "none".
    if (!info.Contains("publicId")) {
        info.Set("publicId", player.info.publicId);
        info.Set("name", player.info.name);
        info.Set("countryCode", player.info.countryCode);
        info.Set("role", "none");
    }
    info.Set("clans", relationships);
    return JsonValue::Object({{"playerInfo", info}});
}

JsonValue CreateClan(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    // Only one clan a player: this comes before the clan data is read, so someone already in a
    // clan gets this refusal whatever he typed.
    if (call.world.clans.MembershipOf(asker.info.userId)) throw Refusal("KVX-CLAN-003", "reached max clans");
    const ClanData data = ReadClanData(call, "");
    // A name or description that is not allowed is returned as a normal answer, and nothing is
    // created.
    if (!data.refusal.IsNull()) return data.refusal;
    const Clan made = call.world.clans.Create(data.clan, asker.info.userId, call.world.UnixNow());
    // The id is taken from the clan that Create returned, as ReadClanData does not fill one in.
    return JsonValue::Object({{"clanId", made.clanId}, {"nameAllowed", true}, {"descriptionAllowed", true}});
}

JsonValue UpdateClan(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    Clan clan = FindClan(call, call.body["clanId"].AsString());
    // Called for its refusal alone: anyone below the owner is stopped here, before the sent data
    // is looked at.
    Officer(call, asker, clan.clanId, ClanRole::Owner);
    const ClanData data = ReadClanData(call, clan.clanId);
    if (!data.refusal.IsNull()) return data.refusal;
    const Clan& changed = data.clan;
    // Only the fields that an edit may change are copied onto the stored clan. Saving data.clan
    // itself would lose the clan's id, which ReadClanData leaves unset.
    clan.name = changed.name;
    clan.description = changed.description;
    clan.emblem = changed.emblem;
    clan.color = changed.color;
    clan.country = changed.country;
    clan.autoJoin = changed.autoJoin;
    clan.allowApplication = changed.allowApplication;
    call.world.clans.Update(clan);
    return JsonValue::Object({{"nameAllowed", true}, {"descriptionAllowed", true}});
}

// Makes every check before its first write, so a refused application leaves the player's standing
// as it was. The answer's "approved" tells whether he is a member already or has to wait for an
// officer.
JsonValue ApplyForMembership(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    if (call.world.clans.MembershipOf(asker.info.userId)) throw Refusal("KVX-CLAN-003", "reached max clans");
    if (call.world.clans.MemberCount(clan.clanId) >= MaxMembers) throw Refusal("KVX-CLAN-005", "reached max members");
    // MembershipOf above asks about the player's clan, whichever it is; this asks for his standing
    // with this clan, where a ban would show.
    const auto standing = call.world.clans.Find(clan.clanId, asker.info.userId);
    if (standing && standing->status == MembershipStatus::Banned) throw Refusal("KVX-CLAN-401", "banned from the clan");
    // Comes before the auto-join test, so a clan that takes no applications lets nobody in this
    // way even if autoJoin is set.
    if (!clan.allowApplication) throw Refusal("KVX-CLAN-401", "the clan takes no applications");
    // A longer message is cut to its first 200 bytes rather than refused.
    const std::string message = call.body["message"].AsString().substr(0, 200);
    if (clan.autoJoin) {
        call.world.clans.SetMembership(clan.clanId, asker.info.userId, MembershipStatus::Member, ClanRole::Member,
                                       call.world.UnixNow(), message);
        PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MembershipCreated, asker.info.userId);
        return JsonValue::Object({{"approved", true}});
    }
    // An applicant holds ClanRole::None until he is approved, and the status Applicant is what
    // ResolveApplication looks for later.
    call.world.clans.SetMembership(clan.clanId, asker.info.userId, MembershipStatus::Applicant, ClanRole::None,
                                   call.world.UnixNow(), message);
    PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MembershipCreated, asker.info.userId);
    return JsonValue::Object({{"approved", false}});
}

JsonValue ResolveApplication(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    // Officials and the owner may answer applications; plain members may not.
    Officer(call, asker, clan.clanId, ClanRole::Official);
    const Player& applicant = Other(call, call.body["applicantPublicId"].AsString());
    const std::string action = ToLower(call.body["action"].AsString());
    if (action != "approve" && action != "deny") throw Refusal("KVX-400", "unknown action");
    const auto standing = call.world.clans.Find(clan.clanId, applicant.info.userId);
    // Only a waiting application can be answered. When two officers answer the same one, the
    // second gets this refusal, because the first answer changed the status.
    if (!standing || standing->status != MembershipStatus::Applicant)
        throw Refusal("KVX-CLAN-006", "membership that was already approved or denied");
    if (action == "deny") {
        // The denied standing is kept rather than removed, and GetPlayerClanInfo lists it under
        // "denied". Denying needs neither of the checks below, so it works in a full clan too.
        call.world.clans.SetMembership(clan.clanId, applicant.info.userId, MembershipStatus::Denied, ClanRole::None,
                                       call.world.UnixNow());
        PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MembershipDenied, applicant.info.userId);
        return nullptr;
    }
    // Both limits were checked when the player applied, but the clan may have filled up or he may
    // have joined another one while the application waited.
    if (call.world.clans.MemberCount(clan.clanId) >= MaxMembers) throw Refusal("KVX-CLAN-005", "reached max members");
    if (call.world.clans.MembershipOf(applicant.info.userId)) throw Refusal("KVX-CLAN-003", "reached max clans");
    call.world.clans.SetMembership(clan.clanId, applicant.info.userId, MembershipStatus::Member, ClanRole::Member,
                                   call.world.UnixNow());
    PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MembershipApproved, applicant.info.userId);
    return nullptr;
}

// Checks neither the clan's room nor whether the invitee is in another clan; ResolveInvitation
// checks both when he accepts. No message is posted to the clan's chat for an invitation.
JsonValue InviteForMembership(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    Officer(call, asker, clan.clanId, ClanRole::Official);
    const Player& invitee = Other(call, call.body["inviteePublicId"].AsString());
    const auto standing = call.world.clans.Find(clan.clanId, invitee.info.userId);
    // Being a member of this clan is the one standing that stops an invitation.
    if (standing && standing->status == MembershipStatus::Member) throw Refusal("KVX-CLAN-003", "already a member");
    call.world.clans.SetMembership(clan.clanId, invitee.info.userId, MembershipStatus::Invited, ClanRole::None,
                                   call.world.UnixNow());
    return nullptr;
}

// The invited player answers for himself, so no role is asked for; the Invited status is what
// gives him the right to join, even where the clan takes no applications.
JsonValue ResolveInvitation(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    const auto standing = call.world.clans.Find(clan.clanId, asker.info.userId);
    if (!standing || standing->status != MembershipStatus::Invited)
        throw Refusal("KVX-CLAN-006", "membership that was already approved or denied");
    const std::string action = ToLower(call.body["action"].AsString());
    if (action == "deny") {
        // Unlike a denied application, a declined invitation is removed and leaves no standing
        // behind.
        call.world.clans.RemoveMembership(clan.clanId, asker.info.userId);
        return nullptr;
    }
    if (action != "approve") throw Refusal("KVX-400", "unknown action");
    // Checked only on approval, so a player who has joined another clan can still decline.
    if (call.world.clans.MembershipOf(asker.info.userId)) throw Refusal("KVX-CLAN-003", "reached max clans");
    if (call.world.clans.MemberCount(clan.clanId) >= MaxMembers) throw Refusal("KVX-CLAN-005", "reached max members");
    call.world.clans.SetMembership(clan.clanId, asker.info.userId, MembershipStatus::Member, ClanRole::Member,
                                   call.world.UnixNow());
    PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MembershipApproved, asker.info.userId);
    return nullptr;
}

// Serves both leaving and removing: the player named may be the asker himself or someone else in
// the clan.
JsonValue DeleteMembership(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    const Player& member = Other(call, call.body["memberToRemovePublicId"].AsString());
    const auto standing = call.world.clans.Find(clan.clanId, member.info.userId);
    if (!standing || standing->status != MembershipStatus::Member) throw Refusal("KVX-CLAN-404", "not a member");
    // Leaving needs no rank. Removing another needs an officer who stands strictly higher: an
    // official can remove plain members but not another official, and nobody can remove the owner,
    // as no role is above his.
    if (member.info.userId != asker.info.userId) {
        const Membership officer = Officer(call, asker, clan.clanId, ClanRole::Official);
        if (standing->role >= officer.role) throw Refusal("KVX-CLAN-401", "the player's role does not allow it");
    }
    call.world.clans.RemoveMembership(clan.clanId, member.info.userId);
    // The role comes from the standing looked up before the removal, and tells the chat code
    // whether it was the owner who left.
    PostClanMemberLeft(call.world, clan.clanId, member.info.userId, standing->role == ClanRole::Owner);
    return nullptr;
}

JsonValue ChangeMemberRole(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    const Membership officer = Officer(call, asker, clan.clanId, ClanRole::Official);
    const Player& member = Other(call, call.body["memberPublicId"].AsString());
    const auto standing = call.world.clans.Find(clan.clanId, member.info.userId);
    if (!standing || standing->status != MembershipStatus::Member) throw Refusal("KVX-CLAN-404", "not a member");
    // The member must rank strictly below the asker. This also keeps an officer from changing his
    // own role, since his rank equals itself.
    if (standing->role >= officer.role) throw Refusal("KVX-CLAN-401", "the player's role does not allow it");
    const std::string action = ToLower(call.body["action"].AsString());
    // Read once, so that both halves of a handover carry the same time.
    const auto now = call.world.UnixNow();
    if (action == "promote") {
        // An official can get this far only if the asker is the owner, by the rank check above.
        // That is why the asker can be made an official here without testing his role again.
        if (standing->role == ClanRole::Official) {
            // Promoting an official makes him the owner, and the owner an official.
            call.world.clans.SetMembership(clan.clanId, asker.info.userId, MembershipStatus::Member, ClanRole::Official,
                                           now);
            call.world.clans.SetMembership(clan.clanId, member.info.userId, MembershipStatus::Member, ClanRole::Owner,
                                           now);
            PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::ClanOwnershipTransferred,
                                  member.info.userId);
        } else {
            // A plain member becomes an official, which both the owner and an official may bring
            // about.
            call.world.clans.SetMembership(clan.clanId, member.info.userId, MembershipStatus::Member,
                                           ClanRole::Official, now);
            PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MemberPromoted, member.info.userId);
        }
        return nullptr;
    }
    if (action != "demote") throw Refusal("KVX-400", "unknown action");
    // With the rank check above, this leaves demotion to the owner alone: an official outranks
    // only plain members, and those have no lower role to go to.
    if (standing->role != ClanRole::Official) throw Refusal("KVX-CLAN-401", "only an official can be demoted");
    call.world.clans.SetMembership(clan.clanId, member.info.userId, MembershipStatus::Member, ClanRole::Member, now);
    PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::MemberDemoted, member.info.userId);
    return nullptr;
}

// Hands the clan to a member of whatever rank in one step, where ChangeMemberRole makes an owner
// only of someone who is already an official.
JsonValue TransferClanOwnership(const Call& call) {
    const Player& asker = call.CurrentPlayer();
    const Clan clan = FindClan(call, call.body["clanId"].AsString());
    Officer(call, asker, clan.clanId, ClanRole::Owner);
    const Player& member = Other(call, call.body["newOwnerPublicId"].AsString());
    const auto standing = call.world.clans.Find(clan.clanId, member.info.userId);
    // Naming oneself is refused too; otherwise the two writes below would both fall on the owner
    // and a transfer that changed nothing would be announced.
    if (!standing || standing->status != MembershipStatus::Member || member.info.userId == asker.info.userId)
        throw Refusal("KVX-CLAN-404", "not a member");
    const auto now = call.world.UnixNow();
    // The two writes belong together: the first alone would leave the clan without an owner, and
    // the second alone would give it two.
    call.world.clans.SetMembership(clan.clanId, asker.info.userId, MembershipStatus::Member, ClanRole::Official, now);
    call.world.clans.SetMembership(clan.clanId, member.info.userId, MembershipStatus::Member, ClanRole::Owner, now);
    PostClanSystemMessage(call.world, clan.clanId, ChatMessageType::ClanOwnershipTransferred, member.info.userId);
    return nullptr;
}

/// The developer commands of test servers (ghost members, a clan's Elo, taking a clan's ownership): this one refuses
/// them, so that no player changes a squad that way.
JsonValue RefuseClanCheat(const Call& call) {
    call.CurrentPlayer();
    // No path returns a value; the return type is there so that the three commands below can pass
    // the call on as their own answer.
    throw Refusal("KVX-403", "squads are not changed by developer commands here");
}

JsonValue AddGhostUsers(const Call& call) {
    return RefuseClanCheat(call);
}

JsonValue UpdateElo(const Call& call) {
    return RefuseClanCheat(call);
}

JsonValue TakeClanOwnership(const Call& call) {
    return RefuseClanCheat(call);
}

// Each name is bound to one handler above. The last three are registered as well, so those
// commands get the KVX-403 refusal as their answer.
KARVEX_ROUTE("metagame.clanHandler.searchClans", SearchClans);
KARVEX_ROUTE("metagame.clanHandler.getClanInfo", GetClanInfo);
KARVEX_ROUTE("metagame.clanHandler.getPlayerClanInfo", GetPlayerClanInfo);
KARVEX_ROUTE("metagame.clanHandler.createClan", CreateClan);
KARVEX_ROUTE("metagame.clanHandler.updateClan", UpdateClan);
KARVEX_ROUTE("metagame.clanHandler.applyForMembership", ApplyForMembership);
KARVEX_ROUTE("metagame.clanHandler.resolveApplication", ResolveApplication);
KARVEX_ROUTE("metagame.clanHandler.inviteForMembership", InviteForMembership);
KARVEX_ROUTE("metagame.clanHandler.resolveInvitation", ResolveInvitation);
KARVEX_ROUTE("metagame.clanHandler.deleteMembership", DeleteMembership);
KARVEX_ROUTE("metagame.clanHandler.changeMemberRole", ChangeMemberRole);
KARVEX_ROUTE("metagame.clanHandler.transferClanOwnership", TransferClanOwnership);
KARVEX_ROUTE("metagame.clanHandler.addGhostUsers", AddGhostUsers);
KARVEX_ROUTE("metagame.clanHandler.updateElo", UpdateElo);
KARVEX_ROUTE("metagame.clanHandler.takeClanOwnership", TakeClanOwnership);

}  // namespace
}  // namespace karvex::backend
