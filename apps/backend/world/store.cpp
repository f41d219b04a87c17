/*
 * Defines the tables of the world's database and offers small lookups on them. Opening a store
 * runs the schema, which creates what is not there yet, so the lookups can count on their tables.
 * Players and clans are known outside by text ids and inside by row numbers, and the lookups turn
 * the one into the other, answering none or throwing for an unknown id. The rankings depend on the
 * triggers here, which count the scores by band whenever a score is added, removed or moved.
 */
#include "backend/world/store.h"

#include "base/errors.h"

namespace karvex::backend {
namespace {

// Runs at every opening and again after a bulk load, so each statement must do no harm when its
// object exists already. For the same reason, an edit to a table's columns here does not reach a
// database that already has that table. The scores' band comes from BandOf in the rankings, and
// stored bands do not change along with that function. A score that changes within its band leaves
// the counts alone. The partial index on memberships allows a player one row of status 0, beside
// rows of other states for other clans.
constexpr std::string_view Schema = R"(
CREATE TABLE IF NOT EXISTS facts (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS players (
    row INTEGER PRIMARY KEY,
    user_id TEXT NOT NULL UNIQUE,
    id TEXT NOT NULL DEFAULT '',
    public_id TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL DEFAULT '',
    country_code TEXT NOT NULL DEFAULT '',
    gold INTEGER NOT NULL DEFAULT 0,
    gems INTEGER NOT NULL DEFAULT 0,
    tokens INTEGER NOT NULL DEFAULT 0,
    rank INTEGER NOT NULL DEFAULT 0,
    current_patent INTEGER NOT NULL DEFAULT 0,
    premium_expiry INTEGER NOT NULL DEFAULT 0,
    premium_plus_expiry INTEGER NOT NULL DEFAULT 0,
    top_region INTEGER NOT NULL DEFAULT 0,
    xp_level INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL DEFAULT 0,
    equipped_weapon_id TEXT NOT NULL DEFAULT '',
    weapons TEXT NOT NULL DEFAULT '[]',
    gears TEXT NOT NULL DEFAULT '[]',
    consumables TEXT NOT NULL DEFAULT '{}',
    generic_currencies TEXT NOT NULL DEFAULT '{}',
    energies TEXT NOT NULL DEFAULT '{}',
    temporary_boosts TEXT NOT NULL DEFAULT '[]',
    mods TEXT NOT NULL DEFAULT '[]',
    seeded INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_by_public_id ON players (public_id);
CREATE INDEX IF NOT EXISTS players_by_name ON players (name COLLATE NOCASE);

CREATE TABLE IF NOT EXISTS player_features (
    player INTEGER NOT NULL REFERENCES players (row) ON DELETE CASCADE,
    name TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player, name)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS records (
    kind TEXT NOT NULL,
    id TEXT NOT NULL,
    value TEXT NOT NULL,
    UNIQUE (kind, id)
);

CREATE TABLE IF NOT EXISTS scores (
    player INTEGER NOT NULL REFERENCES players (row) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    score INTEGER NOT NULL,
    band INTEGER NOT NULL,
    country TEXT NOT NULL,
    PRIMARY KEY (player, kind)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_ranking ON scores (kind, score DESC, player);
CREATE INDEX IF NOT EXISTS scores_ranking_by_country ON scores (kind, country, score DESC, player);

-- How many scores of a kind lie in each band of scores, over everyone and in each country, kept by the triggers: a
-- rank is counted over the bands above, then inside its own band.
CREATE TABLE IF NOT EXISTS score_bands (
    kind TEXT NOT NULL,
    band INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (kind, band)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS score_bands_by_country (
    kind TEXT NOT NULL,
    country TEXT NOT NULL,
    band INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (kind, country, band)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS scores_counted AFTER INSERT ON scores BEGIN
    INSERT INTO score_bands (kind, band, count) VALUES (new.kind, new.band, 1)
        ON CONFLICT (kind, band) DO UPDATE SET count = count + 1;
    INSERT INTO score_bands_by_country (kind, country, band, count) VALUES (new.kind, new.country, new.band, 1)
        ON CONFLICT (kind, country, band) DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER IF NOT EXISTS scores_uncounted AFTER DELETE ON scores BEGIN
    UPDATE score_bands SET count = count - 1 WHERE kind = old.kind AND band = old.band;
    UPDATE score_bands_by_country SET count = count - 1
        WHERE kind = old.kind AND country = old.country AND band = old.band;
END;
CREATE TRIGGER IF NOT EXISTS scores_recounted AFTER UPDATE OF band, country ON scores
    WHEN old.band != new.band OR old.country != new.country BEGIN
    UPDATE score_bands SET count = count - 1 WHERE kind = old.kind AND band = old.band;
    UPDATE score_bands_by_country SET count = count - 1
        WHERE kind = old.kind AND country = old.country AND band = old.band;
    INSERT INTO score_bands (kind, band, count) VALUES (new.kind, new.band, 1)
        ON CONFLICT (kind, band) DO UPDATE SET count = count + 1;
    INSERT INTO score_bands_by_country (kind, country, band, count) VALUES (new.kind, new.country, new.band, 1)
        ON CONFLICT (kind, country, band) DO UPDATE SET count = count + 1;
END;

CREATE TABLE IF NOT EXISTS clans (
    row INTEGER PRIMARY KEY,
    clan_id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    emblem TEXT NOT NULL DEFAULT '',
    color TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    auto_join INTEGER NOT NULL DEFAULT 0,
    allow_application INTEGER NOT NULL DEFAULT 1,
    created_at INTEGER NOT NULL DEFAULT 0,
    extra TEXT NOT NULL DEFAULT '{}'
);
CREATE INDEX IF NOT EXISTS clans_by_name ON clans (name COLLATE NOCASE);

CREATE TABLE IF NOT EXISTS memberships (
    player INTEGER NOT NULL REFERENCES players (row) ON DELETE CASCADE,
    clan INTEGER NOT NULL REFERENCES clans (row) ON DELETE CASCADE,
    status INTEGER NOT NULL,
    role INTEGER NOT NULL,
    since INTEGER NOT NULL,
    message TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (player, clan)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS memberships_by_clan ON memberships (clan, status, role DESC, since);
CREATE UNIQUE INDEX IF NOT EXISTS memberships_one_clan ON memberships (player) WHERE status = 0;

CREATE TABLE IF NOT EXISTS clan_scores (
    clan INTEGER NOT NULL REFERENCES clans (row) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    score INTEGER NOT NULL,
    PRIMARY KEY (clan, kind)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS clan_scores_ranking ON clan_scores (kind, score DESC, clan);

CREATE TABLE IF NOT EXISTS claims (
    player INTEGER NOT NULL REFERENCES players (row) ON DELETE CASCADE,
    claim_id TEXT NOT NULL,
    claimed_at INTEGER NOT NULL,
    PRIMARY KEY (player, claim_id)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS receipts (
    receipt_id TEXT PRIMARY KEY,
    player INTEGER REFERENCES players (row) ON DELETE SET NULL,
    kind TEXT NOT NULL,
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS receipts_by_player ON receipts (player, kind);
)";

}  // namespace

// The database member is opened from the file before the body runs, so the schema has something to
// work on.
Store::Store(const std::filesystem::path& file) : database(file) {
    database.Execute(Schema);
}

// For work that writes many rows: without these four indexes, an insert has fewer of them to keep
// up. The unique user ids, the primary keys and the triggers stay, so duplicates are still refused
// and the bands are counted during the work. Rankings and searches by name or public id give the
// same answers meanwhile, but slower.
void Store::WithoutSearchIndexes(FunctionRef<void()> work) {
    database.Execute(
        "DROP INDEX IF EXISTS scores_ranking; DROP INDEX IF EXISTS scores_ranking_by_country; "
        "DROP INDEX IF EXISTS players_by_public_id; DROP INDEX IF EXISTS players_by_name");
    work();
    // Builds the dropped indexes again from the rows now present; the rest of the schema exists
    // and is passed over. Using the whole schema keeps the definitions of the indexes in one
    // place. The constructor runs it too, so an index not there at opening is built then.
    database.Execute(Schema);
}

// The user id is unique, so there is one row at most. The row is the number that scores,
// memberships and claims refer to, and the one that settles ties in the rankings.
std::optional<std::int64_t> Store::PlayerRow(std::string_view userId) {
    return database.Prepare("SELECT row FROM players WHERE user_id = ?1").With(userId).FirstInt();
}

// For callers that cannot go on without the player: the unknown id becomes an error that names it,
// instead of a none to be checked.
std::int64_t Store::RequirePlayerRow(std::string_view userId) {
    const auto row = PlayerRow(userId);
    if (!row) throw KeyNotFoundError("no player has the user id " + std::string(userId));
    return *row;
}

// Answers none for an unknown clan, which the rankings turn into an empty list or no score.
std::optional<std::int64_t> Store::ClanRow(std::string_view clanId) {
    return database.Prepare("SELECT row FROM clans WHERE clan_id = ?1").With(clanId).FirstInt();
}

std::int64_t Store::RequireClanRow(std::string_view clanId) {
    // Rankings::AddClanScore relies on the throw here to stop before it writes points for a clan
    // that does not exist.
    const auto row = ClanRow(clanId);
    if (!row) throw KeyNotFoundError("no clan has the id " + std::string(clanId));
    return *row;
}

// Facts are single values of the whole world, kept as text by name. None means that the fact was
// never set, which differs from one set to an empty text.
std::optional<std::string> Store::Fact(std::string_view name) {
    return database.Prepare("SELECT value FROM facts WHERE name = ?1").With(name).FirstText();
}

void Store::SetFact(std::string_view name, std::string_view value) {
    // The name is the primary key, so setting a fact again replaces its value and leaves one row.
    // Doing both in one statement spares a lookup beforehand.
    database.Prepare("INSERT INTO facts (name, value) VALUES (?1, ?2) ON CONFLICT (name) DO UPDATE SET value = ?2")
        .With(name, value)
        .Run();
}

}  // namespace karvex::backend
