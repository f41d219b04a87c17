/*
 * Stores clans and the standing of players with them, and keeps each clan's score totals in step
 * with its members. Joining goes through SetMembership, which adds the player's scores to
 * clan_scores; a member's leaving goes through Leave, which takes them off, passes on ownership
 * and deletes a clan left empty by its owner. Both read the player's rows in scores, so those must
 * still exist when a member is removed. No method opens a transaction, so the several writes of
 * one change form a unit only inside the caller's.
 */
#include "backend/world/clans.h"

#include "backend/world/players.h"
#include "backend/world/store.h"
#include "base/errors.h"
#include "base/guid.h"

namespace karvex::backend {
namespace {

// ReadClan takes these by position, so a column added or moved here must be added or moved there
// too.
constexpr const char* ClanColumns =
    "clan_id, name, description, emblem, color, country, auto_join, allow_application, created_at, extra";

constexpr const char* MembershipColumns =
    "SELECT c.clan_id, p.user_id, p.public_id, p.name, m.status, m.role, m.since, m.message FROM memberships m "
    "JOIN clans c ON c.row = m.clan JOIN players p ON p.row = m.player ";

// Extra data that does not parse as JSON becomes an empty object, so one bad row does not fail a
// whole search.
Clan ReadClan(const Statement& row) {
    return {
        .clanId = row.Text(0),
        .name = row.Text(1),
        .description = row.Text(2),
        .emblem = row.Text(3),
        .color = row.Text(4),
        .country = row.Text(5),
        .autoJoin = row.Int(6) != 0,
        .allowApplication = row.Int(7) != 0,
        .createdAt = row.Int(8),
        .extra = JsonValue::TryParse(row.Text(9)).value_or(JsonValue::Object()),
    };
}

// Copies every row out before returning, which leaves the shared prepared statement free for its
// next use.
std::vector<Clan> ReadClans(Statement& statement) {
    std::vector<Clan> clans;
    while (statement.Step()) clans.push_back(ReadClan(statement));
    return clans;
}

// The status and role columns hold the enums' own numbers. The queries in this code also spell
// them as literals, such as status = 0 for Member and role = 3 for Owner, so renumbering an enum
// would break both.
std::vector<Membership> ReadMemberships(Statement& statement) {
    std::vector<Membership> memberships;
    while (statement.Step()) {
        memberships.push_back({
            .clanId = statement.Text(0),
            .userId = statement.Text(1),
            .publicId = statement.Text(2),
            .name = statement.Text(3),
            .status = static_cast<MembershipStatus>(statement.Int(4)),
            .role = static_cast<ClanRole>(statement.Int(5)),
            .since = statement.Int(6),
            .message = statement.Text(7),
        });
    }
    return memberships;
}

std::optional<Clan> First(std::vector<Clan> clans) {
    if (clans.empty()) return std::nullopt;
    return std::move(clans.front());
}

}  // namespace

// Looks the owner up before inserting, so an unknown user id leaves no ownerless clan behind. A
// clan id that is already filled in is kept, while createdAt is overwritten with now.
// SetMembership then takes the owner out of any clan they were in and gives the new clan its first
// scores.
Clan Clans::Create(Clan clan, std::string_view ownerUserId, std::int64_t now) {
    const std::int64_t owner = _players.RowOf(ownerUserId);
    if (owner == 0) throw KeyNotFoundError("no player has the user id " + std::string(ownerUserId));
    if (clan.clanId.empty()) clan.clanId = Guid::New().ToString();
    clan.createdAt = now;
    _store.database
        .Prepare(
            "INSERT INTO clans (clan_id, name, description, emblem, color, country, auto_join, allow_application, "
            "created_at, extra) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .With(clan.clanId, clan.name, clan.description, clan.emblem, clan.color, clan.country, clan.autoJoin,
              clan.allowApplication, clan.createdAt, clan.extra.Dump())
        .Run();
    SetMembership(clan.clanId, ownerUserId, MembershipStatus::Member, ClanRole::Owner, now);
    return clan;
}

std::optional<Clan> Clans::Find(std::string_view clanId) {
    Statement& find = _store.database.Prepare(std::string("SELECT ") + ClanColumns + " FROM clans WHERE clan_id = ?1");
    return First(ReadClans(find.With(clanId)));
}

std::optional<Clan> Clans::FindByName(std::string_view name) {
    // NOCASE folds only ASCII letters. Of several clans with the same name, the one with the
    // lowest row wins.
    Statement& find = _store.database.Prepare(std::string("SELECT ") + ClanColumns +
                                              " FROM clans WHERE name = ?1 COLLATE NOCASE ORDER BY row LIMIT 1");
    return First(ReadClans(find.With(name)));
}

void Clans::Update(const Clan& clan) {
    _store.database
        .Prepare(
            "UPDATE clans SET name = ?2, description = ?3, emblem = ?4, color = ?5, country = ?6, auto_join = ?7, "
            "allow_application = ?8, extra = ?9 WHERE clan_id = ?1")
        .With(clan.clanId, clan.name, clan.description, clan.emblem, clan.color, clan.country, clan.autoJoin,
              clan.allowApplication, clan.extra.Dump())
        .Run();
    // SQLite counts each matched row as changed even when the new values equal the old, so 0 can
    // only mean that the id is unknown.
    if (_store.database.Changes() == 0) throw KeyNotFoundError("no clan has the id " + clan.clanId);
}

void Clans::Delete(std::string_view clanId) {
    _store.database.Prepare("DELETE FROM clans WHERE clan_id = ?1").With(clanId).Run();
}

std::vector<Clan> Clans::Search(std::string_view name, std::string_view country, std::optional<bool> autoJoin, int from,
                                int limit) {
    // With binds in argument order, so ?4 is the offset and ?5 the limit although the SQL names
    // them the other way round: from 20 and limit 10 give matches 21 to 30. An empty name passes
    // because instr finds an empty text at position 1, and an unset autoJoin is bound as null,
    // which switches that condition off.
    Statement& search =
        _store.database.Prepare(std::string("SELECT ") + ClanColumns +
                                " FROM clans WHERE instr(lower(name), lower(?1)) > 0 AND (?2 = '' OR country = ?2) "
                                "AND (?3 IS NULL OR auto_join = ?3) ORDER BY row LIMIT ?5 OFFSET ?4");
    return ReadClans(search.With(name, country, autoJoin, from, limit));
}

int Clans::Count() {
    return static_cast<int>(_store.database.Prepare("SELECT count(*) FROM clans").With().FirstInt().value_or(0));
}

std::vector<Membership> Clans::Members(std::string_view clanId, MembershipStatus status) {
    // Role numbers fall from Owner 3 to Member 1, hence DESC. Players of other statuses all have
    // role 0, so they are sorted by since alone, with the player row settling ties.
    Statement& members =
        _store.database.Prepare(std::string(MembershipColumns) +
                                "WHERE c.clan_id = ?1 AND m.status = ?2 ORDER BY m.role DESC, m.since, "
                                "m.player");
    return ReadMemberships(members.With(clanId, static_cast<int>(status)));
}

int Clans::MemberCount(std::string_view clanId) {
    return static_cast<int>(
        _store.database
            .Prepare("SELECT count(*) FROM memberships m JOIN clans c ON c.row = m.clan WHERE c.clan_id = ?1 AND "
                     "m.status = 0")
            .With(clanId)
            .FirstInt()
            .value_or(0));
}

std::optional<Membership> Clans::MembershipOf(std::string_view userId) {
    Statement& find = _store.database.Prepare(std::string(MembershipColumns) + "WHERE p.user_id = ?1 AND m.status = 0");
    std::vector<Membership> found = ReadMemberships(find.With(userId));
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<Membership> Clans::MembershipsOf(std::string_view userId) {
    Statement& find =
        _store.database.Prepare(std::string(MembershipColumns) + "WHERE p.user_id = ?1 ORDER BY m.since, m.clan");
    return ReadMemberships(find.With(userId));
}

std::optional<Membership> Clans::Find(std::string_view clanId, std::string_view userId) {
    Statement& find =
        _store.database.Prepare(std::string(MembershipColumns) + "WHERE c.clan_id = ?1 AND p.user_id = ?2");
    std::vector<Membership> found = ReadMemberships(find.With(clanId, userId));
    if (found.empty()) return std::nullopt;
    return found.front();
}

// Checks first, then takes the player out of the clan they are leaving, writes the new standing,
// and finally adds scores for a new member. To hand ownership on, give the present owner another
// role before naming the next one.
void Clans::SetMembership(std::string_view clanId, std::string_view userId, MembershipStatus status, ClanRole role,
                          std::int64_t now, std::string_view message) {
    const std::int64_t clan = _store.RequireClanRow(clanId);
    const std::int64_t player = _players.RowOf(userId);
    if (player == 0) throw KeyNotFoundError("no player has the user id " + std::string(userId));
    const bool isMember = status == MembershipStatus::Member;
    // Makes role and status agree: an applicant passed as Official is stored with None, and a
    // member passed with None becomes a plain Member.
    if (!isMember) role = ClanRole::None;
    if (isMember && role == ClanRole::None) role = ClanRole::Member;
    Database& database = _store.database;
    if (role == ClanRole::Owner) {
        const auto owner =
            database.Prepare("SELECT player FROM memberships WHERE clan = ?1 AND status = 0 AND role = 3")
                .With(clan)
                .FirstInt();
        // Naming the present owner as owner again is allowed. The check stands before the first
        // write, so a refusal changes nothing.
        if (owner && *owner != player) throw InvalidOperationError("the clan " + std::string(clanId) + " has an owner");
    }

    // Read before any call to Leave, which deletes the row; the old status and since are still
    // needed below.
    const auto current = Find(clanId, userId);
    const bool wasMember = current && current->status == MembershipStatus::Member;
    // Runs before the insert, while MembershipOf can only find another clan. Leaving that one may
    // give it a new owner or delete it.
    if (isMember && !wasMember) {
        // One clan at most: joining this one leaves the other.
        if (const auto other = MembershipOf(userId)) Leave(_store.RequireClanRow(other->clanId), player);
    }
    // Leave looks for a row with status Member, so it has to run before the new status is written.
    if (wasMember && !isMember) Leave(clan, player);
    // Only an unchanged member without a message stops here. A repeated application goes on and
    // gets a new time and message.
    if (wasMember && current->status == status && current->role == role && message.empty()) return;
    // A change of role keeps seniority: a member since 100 made Official at 500 stays at 100. An
    // applicant since 100 who is accepted at 500 starts at 500.
    const std::int64_t since = wasMember && isMember ? current->since : now;
    database
        .Prepare(
            "INSERT INTO memberships (player, clan, status, role, since, message) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
            "ON CONFLICT (player, clan) DO UPDATE SET status = ?3, role = ?4, since = ?5, message = ?6")
        .With(player, clan, static_cast<int>(status), static_cast<int>(role), since, message)
        .Run();
    // Adds the scores only on the step into membership, so a promotion does not count them twice.
    // A clan total of 40 and a player's 15 make 55; a kind the clan lacks starts at the player's
    // score.
    if (isMember && !wasMember) {
        database
            .Prepare(
                "INSERT INTO clan_scores (clan, kind, score) SELECT ?1, kind, score FROM scores WHERE player = ?2 "
                "ON CONFLICT (clan, kind) DO UPDATE SET score = score + excluded.score")
            .With(clan, player)
            .Run();
    }
}

void Clans::RemoveMembership(std::string_view clanId, std::string_view userId) {
    const auto clan = _store.ClanRow(clanId);
    const std::int64_t player = _players.RowOf(userId);
    if (!clan || player == 0) return;
    const auto current = Find(clanId, userId);
    if (!current) return;
    // Only members have scores in the clan's total and a role to pass on, so other standings are
    // simply deleted.
    if (current->status == MembershipStatus::Member) {
        Leave(*clan, player);
    } else {
        _store.database.Prepare("DELETE FROM memberships WHERE player = ?1 AND clan = ?2").With(player, *clan).Run();
    }
}

void Clans::RemoveEverywhere(std::string_view userId) {
    // MembershipsOf returns a finished copy, so removing rows during the loop is harmless to it.
    for (const Membership& membership : MembershipsOf(userId)) RemoveMembership(membership.clanId, userId);
}

// Both callers make sure the player is a member first, because the subtraction below does not
// check it.
void Clans::Leave(std::int64_t clanRow, std::int64_t playerRow) {
    Database& database = _store.database;
    const auto role = database.Prepare("SELECT role FROM memberships WHERE player = ?1 AND clan = ?2 AND status = 0")
                          .With(playerRow, clanRow)
                          .FirstInt();
    // The IN condition limits this to kinds the player has a score in; for others the subquery
    // would be null and wipe out the total. With 55 in the clan and 15 from the player, 40
    // remains.
    database
        .Prepare(
            "UPDATE clan_scores SET score = score - (SELECT s.score FROM scores s WHERE s.player = ?2 AND "
            "s.kind = clan_scores.kind) WHERE clan = ?1 AND kind IN (SELECT kind FROM scores WHERE player = ?2)")
        .With(clanRow, playerRow)
        .Run();
    // Must come before the search for an heir, or the leaving owner, with the highest role, would
    // be chosen.
    database.Prepare("DELETE FROM memberships WHERE player = ?1 AND clan = ?2").With(playerRow, clanRow).Run();
    if (role != static_cast<int>(ClanRole::Owner)) return;
    // Role outranks seniority: an official since 300 comes before a member since 100. Applicants
    // and invited players cannot inherit.
    const auto heir = database
                          .Prepare(
                              "SELECT player FROM memberships WHERE clan = ?1 AND status = 0 "
                              "ORDER BY role DESC, since, player LIMIT 1")
                          .With(clanRow)
                          .FirstInt();
    if (heir) {
        database.Prepare("UPDATE memberships SET role = 3 WHERE player = ?1 AND clan = ?2").With(*heir, clanRow).Run();
    } else {
        // No member is left, so the clan goes, even if applications to it are still waiting.
        database.Prepare("DELETE FROM clans WHERE row = ?1").With(clanRow).Run();
    }
}

}  // namespace karvex::backend
