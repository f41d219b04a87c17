/*
 * Keeps scores of players and clans by kind in the database and answers the rankings from them. A
 * player's score is written through SetScore, which stores it with its band and passes the
 * difference on to the player's clan, while triggers in the schema keep the counts of the bands in
 * step. The rankings fetch bare places first, a row and a score, work out the first rank by
 * counting who is better, and then look up what to show of each place. A ranking within a clan
 * takes another path: the whole clan is listed in order and the answer is cut from that list.
 */
#include "backend/world/rankings.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "backend/world/players.h"
#include "backend/world/store.h"
#include "base/errors.h"

namespace karvex::backend {
namespace {

/// The statements of one ranking, over the players' scores (of everyone or of one country) or the clans'. Each is an
/// index range: the ranking's order is (score descending, row ascending).
struct RankingSql {
    // The parameters are listed in the order of their numbers, ?1 onwards. The country comes last,
    // so the numbers before it are the same with and without one.
    std::string top;     // kind, limit [, country]
    std::string count;   // kind [, country]
    std::string better;  // kind, score, row [, country]
    // The statements for better places, this one and `higher`, run from the nearest place away
    // from the given one, so that the limit cuts off the far end. Their rows must be reversed to
    // read best first.
    std::string equalAbove;
    std::string equalBelow;  // kind, score, row, limit [, country]
    std::string higher;
    std::string lower;  // kind, score, limit [, country]
};

// SQL cannot bind the names of tables and columns as parameters, so they are joined into the text.
// Pass fixed names here, as PlayersSql and ClansSql do, and bind the rest.
RankingSql MakeSql(const std::string& table, const std::string& subject, bool byCountry) {
    const std::string from = "SELECT " + subject + ", score FROM " + table + " WHERE kind = ?1 ";
    // The number differs by statement because the country follows that statement's own values: ?3
    // in `top` after the kind and the limit, ?5 in `equalAbove` after the kind, score, row and
    // limit.
    const auto country = [&](int index) {
        return byCountry ? "AND country = ?" + std::to_string(index) + " " : std::string();
    };
    // Equal scores and other scores are asked for apart, since among equals the row decides and
    // otherwise the score alone does. `better` adds up two counts for the same reason: the higher
    // scores, and the equal ones with a lower row.
    return {
        .top = from + country(3) + "ORDER BY score DESC, " + subject + " LIMIT ?2",
        .count = "SELECT count(*) FROM " + table + " WHERE kind = ?1 " + country(2),
        .better = "SELECT (SELECT count(*) FROM " + table + " WHERE kind = ?1 AND score > ?2 " + country(4) +
                  ") + (SELECT count(*) FROM " + table + " WHERE kind = ?1 AND score = ?2 AND " + subject + " < ?3 " +
                  country(4) + ")",
        .equalAbove =
            from + "AND score = ?2 AND " + subject + " < ?3 " + country(5) + "ORDER BY " + subject + " DESC LIMIT ?4",
        .equalBelow =
            from + "AND score = ?2 AND " + subject + " > ?3 " + country(5) + "ORDER BY " + subject + " LIMIT ?4",
        .higher = from + "AND score > ?2 " + country(4) + "ORDER BY score, " + subject + " DESC LIMIT ?3",
        .lower = from + "AND score < ?2 " + country(4) + "ORDER BY score DESC, " + subject + " LIMIT ?3",
    };
}

// The texts are built on first use and kept until the program ends, so the references handed out
// stay valid.
const RankingSql& PlayersSql(bool byCountry) {
    static const RankingSql everyone = MakeSql("scores", "player", false);
    static const RankingSql country = MakeSql("scores", "player", true);
    return byCountry ? country : everyone;
}

const RankingSql& ClansSql() {
    static const RankingSql clans = MakeSql("clan_scores", "clan", false);
    return clans;
}

/// Scores fall into bands: one for each of 0 to 15, then eight for each doubling, and the same mirrored below 0. The
/// bands are ordered as the scores are, and there are fewer than a thousand of any 64-bit score.
std::int64_t BandOf(std::int64_t score) {
    // Using -1 - score instead of -score keeps the lowest 64-bit score in range, as it maps to the
    // highest one. The band of -1 is -1, and that of -100 is -1 - BandOf(99) = -37.
    if (score < 0) return -1 - BandOf(-1 - score);
    if (score < 16) return score;
    // The leading bit picks the doubling and the three bits after it pick one of its eight bands.
    // For 100 the exponent is 6 and (100 >> 3) & 7 is 4, so the band is 16 + 2 * 8 + 4 = 36, which
    // holds 96 to 103.
    const int exponent = std::bit_width(static_cast<std::uint64_t>(score)) - 1;
    return 16 + (exponent - 4) * 8 + ((score >> (exponent - 3)) & 7);
}

// Declared ahead because the two limits call each other for bands below 0, where mirroring swaps
// lowest and highest. Band -37 mirrors band 36 and runs from -1 - 103 = -104 to -1 - 96 = -97.
std::int64_t BandLowest(std::int64_t band);

/// The highest score of the band.
std::int64_t BandHighest(std::int64_t band) {
    if (band < 0) return -1 - BandLowest(-1 - band);
    if (band < 16) return band;
    const int exponent = 4 + static_cast<int>((band - 16) / 8);
    // This is the lowest score of the next band, one above the answer. For the topmost band, 487,
    // it is 2 to the power of 63, which fits the unsigned type but not the signed one, so the
    // answer is capped there.
    const auto next = static_cast<std::uint64_t>(8 + (band - 16) % 8 + 1) << (exponent - 3);
    return next > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(next - 1);
}

std::int64_t BandLowest(std::int64_t band) {
    if (band < 0) return -1 - BandHighest(-1 - band);
    if (band < 16) return band;
    const int exponent = 4 + static_cast<int>((band - 16) / 8);
    // Undoes BandOf: the 8 puts the leading bit back before the three bits of the band, and the
    // shift moves them into place. Band 36 gives (8 + 4) << 3 = 96.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(8 + (band - 16) % 8) << (exponent - 3));
}

/// How many rank above a score: those of the bands above, those above it in its band, and those of the same score who
/// came earlier. Parameters: kind, score, row, band, the band's highest score [, country].
constexpr const char* BetterEverywhere =
    "SELECT coalesce((SELECT sum(count) FROM score_bands WHERE kind = ?1 AND band > ?4), 0) "
    "+ (SELECT count(*) FROM scores WHERE kind = ?1 AND score > ?2 AND score <= ?5) "
    "+ (SELECT count(*) FROM scores WHERE kind = ?1 AND score = ?2 AND player < ?3)";
// The country is ?6, after the five parameters of the statement above, so that BetterThan can bind
// the same values in the same order for both.
constexpr const char* BetterInTheCountry =
    "SELECT coalesce((SELECT sum(count) FROM score_bands_by_country WHERE kind = ?1 AND country = ?6 AND band > ?4), "
    "0) "
    "+ (SELECT count(*) FROM scores WHERE kind = ?1 AND country = ?6 AND score > ?2 AND score <= ?5) "
    "+ (SELECT count(*) FROM scores WHERE kind = ?1 AND country = ?6 AND score = ?2 AND player < ?3)";

/// Binds the values, and the country after them when there is one.
template <class... Values>
Statement& WithCountry(Statement& statement, const std::string& countryCode, const Values&... values) {
    // An empty code stands for everyone. The statement's text must be chosen by the same test,
    // because the text with a country has one parameter more.
    return countryCode.empty() ? statement.With(values...) : statement.With(values..., countryCode);
}

// The type is a template parameter because Rankings::Place is private and cannot be named out
// here. The statement must select the row first and the score second. It is read to its end before
// the caller goes on to describe the places with other statements.
template <class Place>
std::vector<Place> ReadPlaces(Statement& statement) {
    std::vector<Place> places;
    while (statement.Step()) places.push_back({statement.Int(0), statement.Int(1)});
    return places;
}

}  // namespace

std::optional<std::int64_t> Rankings::Score(std::string_view userId, std::string_view kind) {
    // RowOf answers 0 for an unknown player, under which no score is found, so the answer is none
    // and not an error.
    const std::int64_t row = _players.RowOf(userId);
    return _store.database.Prepare("SELECT score FROM scores WHERE player = ?1 AND kind = ?2")
        .With(row, kind)
        .FirstInt();
}

void Rankings::SetScore(std::string_view userId, std::string_view kind, std::int64_t score) {
    const std::int64_t row = _players.RowOf(userId);
    if (row == 0) throw KeyNotFoundError("no player has the user id " + std::string(userId));
    Database& database = _store.database;
    const std::optional<std::int64_t> kept = Score(userId, kind);
    // A score that stays as it is writes nothing: the routes keep the asker's scores on every ask.
    if (kept == score) return;
    // The clan's total moves by the difference: a change from 40 to 55 adds 15, one from 55 to 40
    // takes 15 away. Do not replace this by a sum over the members, since points added to the clan
    // itself lie in the same number.
    const std::int64_t points = score - kept.value_or(0);
    // The country is copied from the player's row when the score is first inserted; a later change
    // here touches the score and band alone. The two must be written together, as the triggers
    // count by the band and ScoreAt and BetterThan rely on it matching the score.
    database
        .Prepare(
            "INSERT INTO scores (player, kind, score, band, country) "
            "SELECT row, ?2, ?3, ?4, country_code FROM players WHERE row = ?1 "
            "ON CONFLICT (player, kind) DO UPDATE SET score = ?3, band = ?4")
        .With(row, kind, score, BandOf(score))
        .Run();
    // A first score of 0 gets here: the player is now ranked, but the clan's total has nothing to
    // gain.
    if (points == 0) return;
    // Selecting from the memberships makes this write nothing for a player without a clan. A
    // unique index allows a player one membership of status 0, so the points reach one clan at
    // most.
    database
        .Prepare(
            "INSERT INTO clan_scores (clan, kind, score) "
            "SELECT clan, ?2, ?3 FROM memberships WHERE player = ?1 AND status = 0 "
            "ON CONFLICT (clan, kind) DO UPDATE SET score = score + ?3")
        .With(row, kind, points)
        .Run();
}

std::int64_t Rankings::AddScore(std::string_view userId, std::string_view kind, std::int64_t points) {
    // A player without a score who gets 0 points still enters the ranking, with 0. For an unknown
    // player the sum is harmlessly worked out from 0, and SetScore then throws.
    const std::int64_t score = Score(userId, kind).value_or(0) + points;
    SetScore(userId, kind, score);
    return score;
}

void Rankings::RemoveScore(std::string_view userId, std::string_view kind) {
    // Setting 0 first takes the player's points out of the clan's total; deleting the row alone
    // would leave them in it. The delete then fires the trigger that lowers the counts of the
    // bands.
    if (Score(userId, kind)) SetScore(userId, kind, 0);
    _store.database.Prepare("DELETE FROM scores WHERE player = ?1 AND kind = ?2")
        .With(_players.RowOf(userId), kind)
        .Run();
}

std::vector<RankedPlayer> Rankings::Top(std::string_view kind, int count, const Among& among) {
    // This comes before the queries because they read the players' rows straight from the
    // database, including the names and patents that Describe shows.
    _players.WriteChanges();
    if (!among.clanId.empty()) {
        std::vector<RankedPlayer> members = InClan(kind, among.clanId);
        // The members are already ranked from 1, so cutting the end off leaves the ranks right. A
        // negative count is raised to 0 before it turns into an unsigned size.
        members.resize(std::min(members.size(), static_cast<std::size_t>(std::max(count, 0))));
        return members;
    }
    Statement& top = _store.database.Prepare(PlayersSql(!among.countryCode.empty()).top);
    const std::vector<Place> places = ReadPlaces<Place>(WithCountry(top, among.countryCode, kind, count));
    std::vector<RankedPlayer> ranked;
    for (const Place& place : places) ranked.push_back(Describe(place, static_cast<int>(ranked.size()) + 1));
    return ranked;
}

std::vector<RankedPlayer> Rankings::Around(std::string_view userId, std::string_view kind, int above, int below,
                                           const Among& among) {
    _players.WriteChanges();
    if (!among.clanId.empty()) {
        const std::vector<RankedPlayer> members = InClan(kind, among.clanId);
        const auto own = std::ranges::find(members, userId, &RankedPlayer::userId);
        if (own == members.end()) return {};
        // Both sides are clipped to the members there are. For the clan's second player and
        // `above` = 3, the page starts one place higher, not three.
        const auto first = own - std::min<std::ptrdiff_t>(own - members.begin(), std::max(above, 0));
        const auto last = own + 1 + std::min<std::ptrdiff_t>(members.end() - own - 1, std::max(below, 0));
        return {first, last};
    }
    const std::int64_t row = _players.RowOf(userId);
    const auto score = Score(userId, kind);
    // A player of another country gets an empty page even with a score. The score is tested first,
    // so at() is reached only for a player who has one.
    if (!score || (!among.countryCode.empty() && _players.at(userId).info.countryCode != among.countryCode)) return {};
    const std::vector<Place> places = PlacesAround(row, *score, kind, above, below, among.countryCode);
    // The number of better players plus 1 is the player's own rank, and the position in the list
    // is how many were found above. With 41 better and 2 of them listed, the page starts at 41 + 1
    // - 2 = 40 and the player gets 42.
    const int firstRank = BetterThan(row, *score, kind, among.countryCode) + 1 -
                          static_cast<int>(std::ranges::find(places, row, &Place::row) - places.begin());
    std::vector<RankedPlayer> ranked;
    for (const Place& place : places) ranked.push_back(Describe(place, firstRank + static_cast<int>(ranked.size())));
    return ranked;
}

std::vector<RankedPlayer> Rankings::Near(std::string_view kind, std::int64_t score, int count) {
    _players.WriteChanges();
    // No player has row 0: the places around it are those just above the score, and those at it and below.
    std::vector<Place> places = PlacesAround(0, score, kind, count, count, {});
    const auto own = std::ranges::find(places, 0, &Place::row);
    // Row 0 would hold the rank just after all higher scores. Once it is erased, that rank falls
    // to the first player at or below the score: with 7 higher and 3 of them listed, the ranks run
    // 5, 6, 7 and then 8.
    const int firstRank = BetterThan(0, score, kind, {}) + 1 - static_cast<int>(own - places.begin());
    places.erase(own);
    std::vector<RankedPlayer> ranked;
    for (const Place& place : places) ranked.push_back(Describe(place, firstRank + static_cast<int>(ranked.size())));
    return ranked;
}

std::optional<RankedPlayer> Rankings::Member(std::string_view userId, std::string_view kind, const Among& among) {
    // With nobody asked for on either side, the page is the player alone, ranked by counting and
    // without reading the places above.
    const std::vector<RankedPlayer> own = Around(userId, kind, 0, 0, among);
    if (own.empty()) return std::nullopt;
    return own.front();
}

std::vector<RankedPlayer> Rankings::Bottom(std::string_view kind, int count, const Among& among) {
    _players.WriteChanges();
    // Leaving here also keeps a negative count from turning into a huge unsigned size below.
    if (count <= 0) return {};
    if (!among.clanId.empty()) {
        std::vector<RankedPlayer> members = InClan(kind, among.clanId);
        const auto keep = std::min(members.size(), static_cast<std::size_t>(count));
        return {members.end() - static_cast<std::ptrdiff_t>(keep), members.end()};
    }
    // The ranking's order backwards, from the last place up.
    Statement& bottom = _store.database.Prepare(
        among.countryCode.empty()
            ? "SELECT player, score FROM scores WHERE kind = ?1 ORDER BY score, player DESC LIMIT ?2"
            : "SELECT player, score FROM scores WHERE kind = ?1 AND country = ?3 ORDER BY score, player DESC LIMIT ?2");
    std::vector<Place> places = ReadPlaces<Place>(WithCountry(bottom, among.countryCode, kind, count));
    std::ranges::reverse(places);
    // The last place has the rank that equals the number of ranked players, so the first one
    // listed is found by going back from there. Of 100 players, the bottom 10 start at 100 - 10 +
    // 1 = 91.
    const int firstRank = Count(kind, among) - static_cast<int>(places.size()) + 1;
    std::vector<RankedPlayer> ranked;
    for (const Place& place : places) ranked.push_back(Describe(place, firstRank + static_cast<int>(ranked.size())));
    return ranked;
}

std::optional<std::int64_t> Rankings::ScoreAt(std::string_view kind, int place, const Among& among) {
    if (place < 1) return std::nullopt;
    _players.WriteChanges();
    if (!among.clanId.empty()) {
        const std::vector<RankedPlayer> members = InClan(kind, among.clanId);
        if (std::ssize(members) < place) return std::nullopt;
        return members[static_cast<std::size_t>(place - 1)].score;
    }
    // The bands from the best down to the one that holds the place, then the rows of that band alone.
    Statement& bands = _store.database.Prepare(
        among.countryCode.empty()
            ? "SELECT band, count FROM score_bands WHERE kind = ?1 AND count > 0 ORDER BY band DESC"
            : "SELECT band, count FROM score_bands_by_country WHERE kind = ?1 AND country = ?2 AND count > 0 "
              "ORDER BY band DESC");
    WithCountry(bands, among.countryCode, kind);
    std::int64_t before = 0;
    std::optional<std::int64_t> band;
    while (bands.Step()) {
        const std::int64_t count = bands.Int(1);
        // `before` counts the scores in the better bands. With 3 in the best band and 5 in the
        // next, place 6 passes over the first and stops at the second, as 3 + 5 reaches 6.
        if (before + count >= place) {
            band = bands.Int(0);
            break;
        }
        before += count;
    }
    // The loop can stop with rows still unread, so the statement is ended by hand before the next
    // one runs.
    bands.Finish();
    // No band is found when fewer players are ranked than the place asks for, or none at all.
    if (!band) return std::nullopt;
    Statement& inBand = _store.database.Prepare(
        among.countryCode.empty()
            ? "SELECT score FROM scores WHERE kind = ?1 AND score >= ?2 AND score <= ?3 "
              "ORDER BY score DESC, player LIMIT 1 OFFSET ?4"
            : "SELECT score FROM scores WHERE kind = ?1 AND country = ?5 AND score >= ?2 AND score <= ?3 "
              "ORDER BY score DESC, player LIMIT 1 OFFSET ?4");
    // The offset counts inside the band, from 0. For place 6 with 3 scores in better bands it is 6
    // - 1 - 3 = 2, the third row of the band.
    return WithCountry(inBand, among.countryCode, kind, BandLowest(*band), BandHighest(*band), place - 1 - before)
        .FirstInt();
}

int Rankings::Count(std::string_view kind, const Among& among) {
    if (!among.clanId.empty()) return static_cast<int>(InClan(kind, among.clanId).size());
    // Adds up the bands instead of counting the scores, which relies on the triggers having
    // counted every row. A sum over no rows is null in SQL, hence the coalesce to 0.
    Statement& count = _store.database.Prepare(
        among.countryCode.empty()
            ? "SELECT coalesce(sum(count), 0) FROM score_bands WHERE kind = ?1"
            : "SELECT coalesce(sum(count), 0) FROM score_bands_by_country WHERE kind = ?1 AND country = ?2");
    return static_cast<int>(WithCountry(count, among.countryCode, kind).FirstInt().value_or(0));
}

std::optional<std::int64_t> Rankings::ClanScore(std::string_view clanId, std::string_view kind) {
    // An unknown clan and a clan without a score of the kind both answer none.
    const auto row = _store.ClanRow(clanId);
    if (!row) return std::nullopt;
    return _store.database.Prepare("SELECT score FROM clan_scores WHERE clan = ?1 AND kind = ?2")
        .With(*row, kind)
        .FirstInt();
}

std::int64_t Rankings::AddClanScore(std::string_view clanId, std::string_view kind, std::int64_t points) {
    // Throws for an unknown clan before anything is written. The points go into the same running
    // total that SetScore moves for the members, so the two shares cannot be told apart
    // afterwards.
    const std::int64_t row = _store.RequireClanRow(clanId);
    _store.database
        .Prepare(
            "INSERT INTO clan_scores (clan, kind, score) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (clan, kind) DO UPDATE SET score = score + ?3")
        .With(row, kind, points)
        .Run();
    return ClanScore(clanId, kind).value_or(0);
}

std::vector<RankedClan> Rankings::TopClans(std::string_view kind, int count) {
    Statement& top = _store.database.Prepare(ClansSql().top);
    const std::vector<Place> places = ReadPlaces<Place>(top.With(kind, count));
    std::vector<RankedClan> ranked;
    for (const Place& place : places) ranked.push_back(DescribeClan(place, static_cast<int>(ranked.size()) + 1));
    return ranked;
}

std::vector<RankedClan> Rankings::AroundClan(std::string_view clanId, std::string_view kind, int above, int below) {
    // Works as PlacesAround does, on the clans' tables: ties first, then other scores if the ties
    // do not fill the side. A clan that is unknown or has no score gets an empty page.
    const auto row = _store.ClanRow(clanId);
    const auto score = ClanScore(clanId, kind);
    if (!row || !score) return {};
    const RankingSql& sql = ClansSql();
    Database& database = _store.database;
    std::vector<Place> places = ReadPlaces<Place>(database.Prepare(sql.equalAbove).With(kind, *score, *row, above));
    if (std::ssize(places) < above) {
        const int more = above - static_cast<int>(places.size());
        for (const Place& place : ReadPlaces<Place>(database.Prepare(sql.higher).With(kind, *score, more))) {
            places.push_back(place);
        }
    }
    std::ranges::reverse(places);
    // Must be worked out before the clan itself is added, while the list holds just those above
    // it. With 7 better and 3 listed, the page starts at 7 + 1 - 3 = 5 and the clan gets 8.
    const int firstRank =
        static_cast<int>(database.Prepare(sql.better).With(kind, *score, *row).FirstInt().value_or(0)) + 1 -
        static_cast<int>(places.size());
    places.push_back({*row, *score});
    std::vector<Place> worse = ReadPlaces<Place>(database.Prepare(sql.equalBelow).With(kind, *score, *row, below));
    if (std::ssize(worse) < below) {
        const int more = below - static_cast<int>(worse.size());
        for (const Place& place : ReadPlaces<Place>(database.Prepare(sql.lower).With(kind, *score, more))) {
            worse.push_back(place);
        }
    }
    places.insert(places.end(), worse.begin(), worse.end());
    std::vector<RankedClan> ranked;
    for (const Place& place : places)
        ranked.push_back(DescribeClan(place, firstRank + static_cast<int>(ranked.size())));
    return ranked;
}

std::optional<RankedClan> Rankings::ClanMember(std::string_view clanId, std::string_view kind) {
    const std::vector<RankedClan> own = AroundClan(clanId, kind, 0, 0);
    if (own.empty()) return std::nullopt;
    return own.front();
}

std::optional<std::int64_t> Rankings::ClanScoreAt(std::string_view kind, int place) {
    if (place < 1) return std::nullopt;
    // Clans have no bands, so the offset steps over the places above one by one.
    return _store.database
        .Prepare("SELECT score FROM clan_scores WHERE kind = ?1 ORDER BY score DESC, clan LIMIT 1 OFFSET ?2")
        .With(kind, place - 1)
        .FirstInt();
}

int Rankings::CountClans(std::string_view kind) {
    return static_cast<int>(_store.database.Prepare(ClansSql().count).With(kind).FirstInt().value_or(0));
}

std::vector<Rankings::Place> Rankings::PlacesAround(std::int64_t row, std::int64_t score, std::string_view kind,
                                                    int above, int below, const std::string& countryCode) {
    const RankingSql& sql = PlayersSql(!countryCode.empty());
    Database& database = _store.database;
    // Players with the same score and a lower row stand directly above, so they are taken first.
    // Higher scores fill up what is left of `above`.
    std::vector<Place> places =
        ReadPlaces<Place>(WithCountry(database.Prepare(sql.equalAbove), countryCode, kind, score, row, above));
    if (std::ssize(places) < above) {
        const int more = above - static_cast<int>(places.size());
        for (const Place& place :
             ReadPlaces<Place>(WithCountry(database.Prepare(sql.higher), countryCode, kind, score, more))) {
            places.push_back(place);
        }
    }
    // Both queries gave the nearest place first; turned round, the list reads best first and ends
    // right above the given place.
    std::ranges::reverse(places);
    // Added without a look at the database, so Near can pass a row that no player has. Callers
    // find the place again by its row.
    places.push_back({row, score});
    std::vector<Place> worse =
        ReadPlaces<Place>(WithCountry(database.Prepare(sql.equalBelow), countryCode, kind, score, row, below));
    if (std::ssize(worse) < below) {
        const int more = below - static_cast<int>(worse.size());
        for (const Place& place :
             ReadPlaces<Place>(WithCountry(database.Prepare(sql.lower), countryCode, kind, score, more))) {
            worse.push_back(place);
        }
    }
    places.insert(places.end(), worse.begin(), worse.end());
    return places;
}

int Rankings::BetterThan(std::int64_t row, std::int64_t score, std::string_view kind, const std::string& countryCode) {
    Statement& better = _store.database.Prepare(countryCode.empty() ? BetterEverywhere : BetterInTheCountry);
    // The band splits the count: whole bands above are summed, and rows are counted only inside
    // the score's own band. For 100, that is the bands above 36, the scores 101 to 103, and the
    // equal scores with a lower row.
    const std::int64_t band = BandOf(score);
    return static_cast<int>(
        WithCountry(better, countryCode, kind, score, row, band, BandHighest(band)).FirstInt().value_or(0));
}

std::vector<RankedPlayer> Rankings::InClan(std::string_view kind, const std::string& clanId) {
    const auto clan = _store.ClanRow(clanId);
    if (!clan) return {};
    // In SQLite a CROSS JOIN keeps the tables in the written order, so the clan's memberships are
    // read first and each member's score is then found by its key. Members without a score of the
    // kind drop out.
    Statement& members = _store.database.Prepare(
        "SELECT s.player, s.score FROM memberships m CROSS JOIN scores s ON s.player = m.player AND s.kind = ?2 "
        "WHERE m.clan = ?1 AND m.status = 0 ORDER BY s.score DESC, s.player");
    const std::vector<Place> places = ReadPlaces<Place>(members.With(*clan, kind));
    std::vector<RankedPlayer> ranked;
    for (const Place& place : places) ranked.push_back(Describe(place, static_cast<int>(ranked.size()) + 1));
    return ranked;
}

RankedPlayer Rankings::Describe(const Place& place, int rank) {
    // The left joins keep a player without a clan in the result. The one membership of status 0
    // that a player can have keeps it to a single row. If no row is found, the answer carries the
    // rank and score alone.
    Statement& player = _store.database.Prepare(
        "SELECT p.user_id, p.public_id, p.name, p.country_code, p.current_patent, p.equipped_weapon_id, c.clan_id, "
        "c.name, c.emblem, p.seeded FROM players p LEFT JOIN memberships m ON m.player = p.row AND m.status = 0 "
        "LEFT JOIN clans c ON c.row = m.clan WHERE p.row = ?1");
    player.With(place.row);
    RankedPlayer ranked{.rank = rank, .score = place.score};
    if (player.Step()) {
        ranked.userId = player.Text(0);
        ranked.publicId = player.Text(1);
        ranked.name = player.Text(2);
        ranked.countryCode = player.Text(3);
        ranked.patent = static_cast<int>(player.Int(4));
        ranked.equippedWeaponId = player.Text(5);
        ranked.clanId = player.Text(6);
        ranked.clanName = player.Text(7);
        ranked.clanEmblem = player.Text(8);
        ranked.isPopulation = player.Int(9) != 0;
    }
    player.Finish();
    return ranked;
}

RankedClan Rankings::DescribeClan(const Place& place, int rank) {
    // The members are counted afresh here, by status 0, so applications or other states of a
    // membership do not add to the number.
    Statement& clan = _store.database.Prepare(
        "SELECT clan_id, name, emblem, color, country, "
        "(SELECT count(*) FROM memberships WHERE clan = clans.row AND status = 0) FROM clans WHERE row = ?1");
    clan.With(place.row);
    RankedClan ranked{.rank = rank, .score = place.score};
    if (clan.Step()) {
        ranked.clanId = clan.Text(0);
        ranked.name = clan.Text(1);
        ranked.emblem = clan.Text(2);
        ranked.color = clan.Text(3);
        ranked.country = clan.Text(4);
        ranked.memberCount = static_cast<int>(clan.Int(5));
    }
    clan.Finish();
    return ranked;
}

}  // namespace karvex::backend
