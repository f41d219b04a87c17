/*
 * Keeps players in memory while a change of the world runs and the database in step with them. A
 * lookup answers from `_loaded` first and otherwise reads the row and its features through `Load`,
 * which also keeps a second copy in `written`. Callers change the player in place through the
 * pointer they get, with no call to say so; `WriteChanges` later finds the differences against
 * `written` and stores only those. Queries that search or count in SQL therefore write the pending
 * changes first. `Forget` drops everything in memory without writing it, so `WriteChanges` has to
 * come before it.
 */
#include "backend/world/players.h"

#include <array>
#include <nlohmann/json.hpp>

#include "backend/world/store.h"
#include "base/errors.h"
#include "base/fields.h"
#include "base/json.h"

namespace karvex::backend {
namespace {

// `Load` reads these by position, from 0 for `row` to 23 for `mods`, so a column added or moved
// here shifts the numbers there.
constexpr const char* Columns =
    "row, user_id, id, public_id, name, country_code, gold, gems, tokens, rank, current_patent, premium_expiry, "
    "premium_plus_expiry, top_region, xp_level, created_at, equipped_weapon_id, weapons, gears, consumables, "
    "generic_currencies, energies, temporary_boosts, mods";

/// The texts of the columns that hold lists and maps, in the order of `Columns` from "weapons".
std::array<std::string, 7> Documents(const Player& player) {
    return {ToJson(player.weapons).Dump(),
            ToJson(player.gears).Dump(),
            ToJson(player.consumables).Dump(),
            ToJson(player.genericCurrencies).Dump(),
            ToJson(player.energies).Dump(),
            player.temporaryBoosts.Dump(),
            player.mods.Dump()};
}

/// The players row's part of a player, to tell whether it has changed since it was read or written.
void CopyRow(const Player& from, Player& to) {
    // The features are left out on purpose: they have a table of their own, and `WriteChanges`
    // compares them one by one.
    to.info = from.info;
    to.weapons = from.weapons;
    to.equippedWeaponId = from.equippedWeaponId;
    to.gears = from.gears;
    to.consumables = from.consumables;
    to.genericCurrencies = from.genericCurrencies;
    to.energies = from.energies;
    to.temporaryBoosts = from.temporaryBoosts;
    to.mods = from.mods;
}

/// Whether the two would be written as the same text: of the same kinds of value throughout (a whole number and the
/// same number with a fraction are written apart), with the same keys in the same order.
bool SameText(const Json& a, const Json& b) {
    // Numbers come before the type check because the library holds signed and unsigned whole
    // numbers as different types though both print alike: a 5 of either kind is the same text,
    // while 5 and 5.0 are not.
    if (a.is_number() && b.is_number()) return a.is_number_float() == b.is_number_float() && a == b;
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // The sizes are equal by now, so `right` cannot run past its end. Walking both in step
        // makes a different key order count as a difference.
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
            if (left.key() != right.key() || !SameText(*left, *right)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (!SameText(a[index], b[index])) return false;
        }
        return true;
    }
    return a == b;
}

bool SameText(const JsonValue& a, const JsonValue& b) {
    return SameText(a.Raw(), b.Raw());
}

bool SameRow(const Player& a, const Player& b) {
    return a.info == b.info && a.weapons == b.weapons && a.equippedWeaponId == b.equippedWeaponId &&
           a.gears == b.gears && a.consumables == b.consumables && a.genericCurrencies == b.genericCurrencies &&
           a.energies == b.energies && SameText(a.temporaryBoosts, b.temporaryBoosts) && SameText(a.mods, b.mods);
}

/// Binds the player's columns as ?2 to ?23 after the key.
template <class Key>
void WriteRow(Statement& statement, const Key& key, const Player& player) {
    // The key becomes ?1: the user id when `Insert` adds a row, the row number when `WriteChanges`
    // updates one. The 22 values after it must keep the order of both statements, with
    // `equippedWeaponId` at ?16 and the seven documents at ?17 to ?23.
    const PlayerInfo& info = player.info;
    const auto documents = Documents(player);
    statement
        .With(key, info.id, info.publicId, info.name, info.countryCode, info.gold, info.gems, info.tokens, info.rank,
              info.currentPatent, info.premiumExpiry, info.premiumPlusExpiry, info.topRegion, info.xpLevel,
              info.createdAt, player.equippedWeaponId, documents[0], documents[1], documents[2], documents[3],
              documents[4], documents[5], documents[6])
        .Run();
}

template <class T>
void ReadDocument(const std::string& text, T& value) {
    // Text that does not parse leaves the value as it was, which for a player being loaded means
    // its default.
    if (const auto json = JsonValue::TryParse(text)) ReadJson(*json, value);
}

}  // namespace

// One player in memory. It is held by pointer in `_loaded`, so its address stays the same when the
// map grows, and the `Player*` and `Entry*` handed out rely on that.
struct Players::Loaded {
    std::int64_t row = 0;
    Entry entry;
    /// The player as the store holds him, his features included: what was read, or written since.
    Player written;
};

Players::Players(Store& store) : _store(store) {}

Players::~Players() = default;

Player* Players::Find(std::string_view userId) {
    // Memory goes first, so that a player already changed but not yet written is returned with
    // those changes.
    if (const auto known = _loaded.find(std::string(userId)); known != _loaded.end())
        return &known->second->entry.second;
    Loaded* loaded = Load("user_id", userId);
    return loaded ? &loaded->entry.second : nullptr;
}

Player* Players::FindByPublicId(std::string_view publicId) {
    // An empty id names nobody; without this it would match the first player whose public id is
    // empty.
    if (publicId.empty()) return nullptr;
    // The loaded players are searched before the table, because a public id set during this change
    // may not be in the database yet.
    for (const auto& [userId, loaded] : _loaded) {
        if (loaded->entry.second.info.publicId == publicId) return &loaded->entry.second;
    }
    Loaded* loaded = Load("public_id", publicId);
    return loaded ? &loaded->entry.second : nullptr;
}

Player& Players::at(std::string_view userId) {
    Player* player = Find(userId);
    if (!player) throw KeyNotFoundError("no player has the user id " + std::string(userId));
    return *player;
}

bool Players::contains(std::string_view userId) {
    return Find(userId) != nullptr;
}

std::pair<Players::Entry*, bool> Players::emplace(std::string_view userId, Player player) {
    // `Find` also looks in the database, so a player who is stored but not yet loaded counts as
    // existing. He is in `_loaded` after it, which is why `at` cannot fail here; the player passed
    // in is then dropped.
    if (Find(userId)) return {&_loaded.at(std::string(userId))->entry, false};
    return {&Insert(userId, std::move(player))->entry, true};
}

std::size_t Players::erase(std::string_view userId) {
    // The row is looked up in the store and not in `_loaded`; this works for new players too,
    // since `Insert` writes their row at once.
    const auto row = _store.PlayerRow(userId);
    if (!row) return 0;
    // The hook comes before the DELETE, so it can still find the player and his rows.
    if (beforeErase) beforeErase(std::string(userId));
    _store.database.Prepare("DELETE FROM players WHERE row = ?1").With(*row).Run();
    if (const auto known = _loaded.find(std::string(userId)); known != _loaded.end()) {
        // The pointer must leave `_all` before the entry it points to is destroyed by the next
        // line. This shifts `_all`, so an iterator at or after that player is no longer valid.
        std::erase(_all, &known->second->entry);
        _loaded.erase(known);
    }
    return 1;
}

std::size_t Players::size() {
    // The count is taken from the table, as `_loaded` holds just the players asked for so far.
    WriteChanges();
    return static_cast<std::size_t>(
        _store.database.Prepare("SELECT count(*) FROM players").With().FirstInt().value_or(0));
}

Players::iterator Players::begin() {
    // The ids are gathered to the end first, so that the loads below do not run their own queries
    // in the middle of this one.
    std::vector<std::string> userIds;
    Statement& all = _store.database.Prepare("SELECT user_id FROM players ORDER BY row");
    all.With();
    while (all.Step()) userIds.push_back(all.Text(0));
    // `_all` is one list shared by all walks: a second call of `begin` refills it and invalidates
    // the iterators of a walk still under way. Players added during a walk are not visited, as
    // `Insert` leaves the list alone.
    _all.clear();
    for (const std::string& userId : userIds) {
        if (Find(userId)) _all.push_back(&_loaded.at(userId)->entry);
    }
    return iterator(_all.cbegin());
}

// Means something only after `begin`, which fills the list; a range-based `for` calls them in that
// order.
Players::iterator Players::end() {
    return iterator(_all.cend());
}

std::vector<std::string> Players::SearchByName(std::string_view text, int from, int limit) {
    // Names changed in memory must reach the table before SQL can match them.
    WriteChanges();
    std::vector<std::string> userIds;
    // `instr` takes the text literally, so % and _ are ordinary characters here. With `from` 20
    // and `limit` 10 the matches 21 to 30 come back; note that the limit is ?3 and the offset ?2.
    Statement& search = _store.database.Prepare(
        "SELECT user_id FROM players WHERE instr(lower(name), lower(?1)) > 0 ORDER BY row LIMIT ?3 OFFSET ?2");
    search.With(text, from, limit);
    while (search.Step()) userIds.push_back(search.Text(0));
    return userIds;
}

std::int64_t Players::RowOf(std::string_view userId) {
    if (const auto known = _loaded.find(std::string(userId)); known != _loaded.end()) return known->second->row;
    return _store.PlayerRow(userId).value_or(0);
}

Players::Loaded* Players::Load(std::string_view column, std::string_view value) {
    // `column` only chooses between two fixed statements and never becomes part of the SQL.
    // Whatever is not "user_id" means the public id, and where several rows share one, the
    // earliest row wins.
    Statement& select =
        column == "user_id"
            ? _store.database.Prepare(std::string("SELECT ") + Columns + " FROM players WHERE user_id = ?1")
            : _store.database.Prepare(std::string("SELECT ") + Columns +
                                      " FROM players WHERE public_id = ?1 ORDER BY row LIMIT 1");
    select.With(value);
    if (!select.Step()) return nullptr;
    auto loaded = std::make_unique<Loaded>(Loaded{.row = select.Int(0), .entry = {select.Text(1), Player()}});
    Player& player = loaded->entry.second;
    PlayerInfo& info = player.info;
    info.userId = loaded->entry.first;
    info.id = select.Text(2);
    info.publicId = select.Text(3);
    info.name = select.Text(4);
    info.countryCode = select.Text(5);
    info.gold = select.Int(6);
    info.gems = static_cast<int>(select.Int(7));
    info.tokens = static_cast<int>(select.Int(8));
    info.rank = static_cast<int>(select.Int(9));
    info.currentPatent = static_cast<int>(select.Int(10));
    info.premiumExpiry = select.Int(11);
    info.premiumPlusExpiry = select.Int(12);
    info.topRegion = static_cast<int>(select.Int(13));
    info.xpLevel = static_cast<int>(select.Int(14));
    info.createdAt = select.Int(15);
    player.equippedWeaponId = select.Text(16);
    ReadDocument(select.Text(17), player.weapons);
    ReadDocument(select.Text(18), player.gears);
    ReadDocument(select.Text(19), player.consumables);
    ReadDocument(select.Text(20), player.genericCurrencies);
    ReadDocument(select.Text(21), player.energies);
    // Missing or unreadable text becomes an empty list, so these two are valid JSON after a load.
    player.temporaryBoosts = JsonValue::TryParse(select.Text(22)).value_or(JsonValue::Array());
    player.mods = JsonValue::TryParse(select.Text(23)).value_or(JsonValue::Array());
    select.Finish();

    Statement& features = _store.database.Prepare("SELECT name, value FROM player_features WHERE player = ?1");
    features.With(loaded->row);
    while (features.Step()) {
        player.features.insert_or_assign(features.Text(0), JsonValue::TryParse(features.Text(1)).value_or(JsonValue()));
    }
    // Copied only now that the features are in as well; taken earlier, the next `WriteChanges`
    // would see every feature as new and write it again.
    loaded->written = player;
    const std::string userId = loaded->entry.first;
    return _loaded.insert_or_assign(userId, std::move(loaded)).first->second.get();
}

Players::Loaded* Players::Insert(std::string_view userId, Player player) {
    player.info.userId = std::string(userId);
    // The row is written at once and not left to `WriteChanges`, because its number is needed as
    // the key for features and other tables. `LastInsertId` below must follow with no other insert
    // between.
    WriteRow(_store.database.Prepare(
                 "INSERT INTO players (user_id, id, public_id, name, country_code, gold, gems, tokens, rank, "
                 "current_patent, premium_expiry, premium_plus_expiry, top_region, xp_level, created_at, "
                 "equipped_weapon_id, weapons, gears, consumables, generic_currencies, energies, temporary_boosts, "
                 "mods) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
                 "?20, ?21, ?22, ?23)"),
             userId, player);
    auto loaded = std::make_unique<Loaded>(
        Loaded{.row = _store.database.LastInsertId(), .entry = {std::string(userId), std::move(player)}});
    // Only the row is written so far: the features are at the end of the change.
    CopyRow(loaded->entry.second, loaded->written);
    return _loaded.insert_or_assign(std::string(userId), std::move(loaded)).first->second.get();
}

void Players::WriteChanges() {
    Database& database = _store.database;
    for (auto& [userId, loaded] : _loaded) {
        Player& player = loaded->entry.second;
        Player& written = loaded->written;
        // The map's key decides the user id: the UPDATE does not set it, so a caller's change to
        // this field is undone here.
        player.info.userId = userId;
        if (!SameRow(player, written)) {
            WriteRow(database.Prepare(
                         "UPDATE players SET id = ?2, public_id = ?3, name = ?4, country_code = ?5, gold = ?6, "
                         "gems = ?7, tokens = ?8, rank = ?9, current_patent = ?10, premium_expiry = ?11, "
                         "premium_plus_expiry = ?12, top_region = ?13, xp_level = ?14, created_at = ?15, "
                         "equipped_weapon_id = ?16, weapons = ?17, gears = ?18, consumables = ?19, "
                         "generic_currencies = ?20, energies = ?21, temporary_boosts = ?22, mods = ?23 WHERE row = ?1"),
                     loaded->row, player);
            // The scores table keeps its own copy of the country, which has to follow. The test
            // needs the old country, so it must stay ahead of `CopyRow`.
            if (player.info.countryCode != written.info.countryCode) {
                database.Prepare("UPDATE scores SET country = ?2 WHERE player = ?1")
                    .With(loaded->row, player.info.countryCode)
                    .Run();
            }
            // From here the row counts as stored, and a second call with nothing changed in
            // between writes nothing.
            CopyRow(player, written);
        }

        // Features are stored singly: with {a: 1, b: 2} written and {a: 1, c: 3} now, this loop
        // skips a and stores c, and the next one deletes b.
        for (const auto& [name, value] : player.features) {
            const JsonValue* before = written.features.Find(name);
            if (before && SameText(*before, value)) continue;
            database
                .Prepare(
                    "INSERT INTO player_features (player, name, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (player, name) DO UPDATE SET value = ?3")
                .With(loaded->row, name, value.Dump())
                .Run();
            written.features.insert_or_assign(name, value);
        }
        for (const std::string& name : written.features.Keys()) {
            if (player.features.contains(name)) continue;
            database.Prepare("DELETE FROM player_features WHERE player = ?1 AND name = ?2")
                .With(loaded->row, name)
                .Run();
            written.features.erase(name);
        }
    }
}

// Every pointer, reference and iterator handed out before this call is invalid after it.
void Players::Forget() {
    _all.clear();
    _loaded.clear();
}

}  // namespace karvex::backend
