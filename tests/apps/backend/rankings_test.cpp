/*
 * Asks the ranking routes for pages and compares each row with the whole ranking, read from the
 * same world in one piece. The fixture seeds a world, puts equal scores across the edges of the
 * tiers and adds one player without a place. Whole gives the full list, Span the ids that a page
 * should show, and CheckPlayers holds each row against its place there, with TierOf working out
 * tier and points anew. The last test leaves the routes aside and checks the lookups by place on
 * the rankings themselves. The tests only read after the fixture is built, so a list taken earlier
 * stays true.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "support/engine/engine_test.h"

namespace karvex::backend {
namespace {

/// The ranking routes of a small seeded world, checked against a plain reading of the whole ranking: every row that a
/// page shows must stand where the whole ranking puts it, with the tier and the points that its place there gives.
class RankingPages : public EngineTest {
protected:
    // The seed is fixed, so the same world comes out on every run, and the backend's time is the
    // engine's clock. The places named below rely on a population of 600.
    RankingPages()
        : server(Options{.clock = [this] { return DateTime(Clock().UtcTicks()); }, .population = 600, .seed = 5}) {
        server.WithWorld([&](World& world) {
            // This is a copy from before any score is changed, so the places in it keep naming the
            // same players while the scores are rewritten.
            const std::vector<RankedPlayer> all = world.rankings.Top("arena", world.rankings.Count("arena"));
            // Ties across the edges of the tiers: the places 8 to 12 (the fourth tier ends at 10), 48 to 53 (the
            // fifth at 50) and 58 to 63 (the sixth, a tenth of everyone, at 60) share a score each.
            for (const auto& [first, last] : {std::pair{8, 12}, std::pair{48, 53}, std::pair{58, 63}}) {
                // The whole group gets the score of its best place. Nobody outside it is
                // overtaken, so the group still fills the same places and only the order within it
                // may change.
                const std::int64_t score = all[static_cast<std::size_t>(first - 1)].score;
                for (int place = first; place <= last; ++place)
                    world.rankings.SetScore(all[static_cast<std::size_t>(place - 1)].userId, "arena", score);
            }
            // A whole run of equal scores at the bottom.
            for (std::size_t place = all.size() - 15; place < all.size(); ++place)
                world.rankings.SetScore(all[place].userId, "arena", 3);
        });
        // Added after the ties are made, and without a score in the arena, so the tests have a
        // player whom the ranking does not place.
        unplaced = server.RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Newcomer", "countryCode": "DE"}}])"))
                       .At(0)
                       .AsString();
    }

    /// The whole ranking, read plainly.
    std::vector<RankedPlayer> Whole(const std::string& kind, const Among& among) {
        // A million is far more than the world holds, so nothing is cut off. The copy lets the
        // test use the list after it has left the world.
        std::vector<RankedPlayer> all;
        server.WithWorld([&](World& world) { all = world.rankings.Top(kind, 1'000'000, among); });
        return all;
    }

    /// What the tiers give a place of a whole ranking of players or clans, as the competition's rules say.
    struct Expected {
        // The tier is an index from 0 for the highest, and the points are what is missing to the
        // tier above, 0 when there is none to reach.
        int tier = 0;
        int points = 0;
    };
    // Works in two steps: first the last place of each tier, then the first tier that reaches the
    // rank. The scores must be in ranking order, best first, and be those of the ranking that the
    // rank belongs to, because a tier given in percent depends on how many there are.
    Expected TierOf(const std::vector<std::int64_t>& scores, bool clans, int rank, std::int64_t score) {
        JsonValue tiers;
        server.WithWorld(
            [&](World& world) { tiers = world.Content("backend/pvp_weekly_tiers.json")[clans ? "clans" : "players"]; });
        std::vector<int> ends;
        for (const JsonValue& tier : tiers.Items()) {
            // A tier with fixed places ends at the last one listed. A tier in percent is rounded
            // up: 10 percent of 600 is 60, and of 601 it is 61.
            int end = tier["places"].Size() ? tier["places"].At(tier["places"].Size() - 1).AsInt() : 0;
            if (tier.Contains("percent"))
                end =
                    static_cast<int>(std::ceil(static_cast<double>(scores.size()) * tier["percent"].AsDouble() / 100));
            // A tier never ends before the one above it. In a ranking of 100, a tenth is place 10,
            // which would lie before a fixed end at 50, so the end is raised to 50 and that tier
            // stays empty.
            ends.push_back(std::max(end, ends.empty() ? 0 : ends.back()));
        }
        const int last = static_cast<int>(ends.size()) - 1;
        // Someone without a place belongs to the last tier and has no points to be told.
        if (rank < 1) return {last, 0};
        int tier = last;
        for (int index = 0; index < static_cast<int>(ends.size()); ++index) {
            // The end belongs to the tier: with ends at 10 and 50, place 10 is still in the upper
            // tier and place 11 is the first of the lower.
            if (rank <= ends[static_cast<std::size_t>(index)]) {
                tier = index;
                break;
            }
        }
        if (tier == 0 || scores.empty()) return {tier, 0};
        // The last place of the tier above is the one to beat. The place is held within the list,
        // so that the index stays valid when there are fewer scores than places.
        const int place = std::min<int>(ends[static_cast<std::size_t>(tier - 1)], static_cast<int>(scores.size()));
        const std::int64_t above = scores[static_cast<std::size_t>(place - 1)];
        // One point more than the last of the tier above is needed: with 120 there and 100 here,
        // 21. When places 10 and 11 share a score, the lower one still needs 1.
        return {tier, static_cast<int>(std::max<std::int64_t>(1, above - score + 1))};
    }

    /// Every row of a page of players against the whole ranking.
    void CheckPlayers(const JsonValue& rows, const std::vector<RankedPlayer>& whole, const std::string& kind,
                      const std::string& where) {
        std::vector<std::int64_t> scores;
        for (const RankedPlayer& ranked : whole) scores.push_back(ranked.score);
        for (const JsonValue& row : rows.Items()) {
            const int rank = row["rank"].AsInt();
            SCOPED_TRACE(fmt::format("{}: {} at {}", where, row["publicID"].AsString(), rank));
            // A rank of 0 marks a player without a place. There is no row of the whole ranking to
            // compare, so only the score of 0 and, in the arena, the last tier are checked.
            if (rank < 1) {
                EXPECT_EQ(row["score"].AsInt(), 0);
                if (kind == "arena") EXPECT_EQ(row["rankingTier"].AsInt(), TierOf(scores, false, 0, 0).tier);
                continue;
            }
            // Guards the index below. When it fails, only this helper is left and the test goes on
            // to its next page.
            ASSERT_LE(rank, std::ssize(whole));
            const RankedPlayer& there = whole[static_cast<std::size_t>(rank - 1)];
            EXPECT_EQ(row["publicID"].AsString(), there.publicId);
            EXPECT_EQ(row["score"].AsInt64(), there.score);
            // Tiers and points are checked in the arena alone, while place, id and score are
            // checked for every kind.
            if (kind != "arena") continue;
            const Expected expected = TierOf(scores, false, rank, there.score);
            EXPECT_EQ(row["rankingTier"].AsInt(), expected.tier);
            EXPECT_EQ(row["pointsForNextTier"].AsInt(), expected.points);
        }
    }

    /// The publicIDs of the whole ranking from one place to another, both from 1.
    static std::vector<std::string> Span(const std::vector<RankedPlayer>& whole, int first, int last) {
        std::vector<std::string> ids;
        // Both ends are held within the ranking, so callers may ask beyond it: around place 2 the
        // span from -3 to 7 gives places 1 to 7.
        for (int place = std::max(first, 1); place <= std::min<int>(last, std::ssize(whole)); ++place)
            ids.push_back(whole[static_cast<std::size_t>(place - 1)].publicId);
        return ids;
    }
    static std::vector<std::string> Ids(const JsonValue& rows) {
        std::vector<std::string> ids;
        for (const JsonValue& row : rows.Items()) ids.push_back(row["publicID"].AsString());
        return ids;
    }

    JsonValue Ask(const std::string& userId, const std::string& what, const std::string& kind,
                  const std::string& scope) {
        // The routes answer for the player who asks, since the page around him and his own row
        // depend on who he is.
        return server.ActAs(userId, "metagame.rankingsHandler." + what,
                            JsonValue::Object({{"kind", kind}, {"scope", scope}}));
    }

    Backend server;
    std::string unplaced;
};

TEST_F(RankingPages, ShowEveryPlaceAsTheWholeRankingHasIt) {
    for (const std::string kind : {"arena", "tournament"}) {
        const std::vector<RankedPlayer> everyone = Whole(kind, Among::Everyone());
        // Makes sure that the fixed places below exist and that a first page of 50 can be full.
        ASSERT_GT(everyone.size(), 500U);
        const int count = static_cast<int>(everyone.size());
        // The first and last pages, the edges of the tiers and their ties, and the middle.
        for (const int place :
             {1, 2, 5, 9, 10, 11, 12, 49, 50, 51, 52, 59, 60, 61, 62, 64, 300, count - 7, count - 1, count}) {
            const RankedPlayer& asker = everyone[static_cast<std::size_t>(place - 1)];
            const std::string where = fmt::format("{} place {}", kind, place);
            const JsonValue around = Ask(asker.userId, "getAround", kind, "global");
            // A page around a player reaches five places to each side, which makes 11 rows in the
            // middle. At the ends it is shorter and does not shift to fill up.
            EXPECT_EQ(Ids(around["rankedPlayers"]), Span(everyone, place - 5, place + 5)) << where;
            EXPECT_EQ(around["player"]["rank"].AsInt(), place) << where;
            CheckPlayers(around["rankedPlayers"], everyone, kind, where + " around");
            // The player's own row is sent apart from the page, so it is wrapped in an array to go
            // through the same check.
            CheckPlayers(JsonValue::Array({around["player"]}), everyone, kind, where + " own");
            const JsonValue member = Ask(asker.userId, "getMember", kind, "global")["player"];
            EXPECT_EQ(member["rank"].AsInt(), place) << where;
            CheckPlayers(JsonValue::Array({member}), everyone, kind, where + " member");

            const JsonValue top = Ask(asker.userId, "getTop", kind, "global");
            EXPECT_EQ(Ids(top["rankedPlayers"]), Span(everyone, 1, 50)) << where;
            CheckPlayers(top["rankedPlayers"], everyone, kind, where + " top");

            // Within a country the places start again at 1, and the tiers are worked out from the
            // country's own list, so its percent tiers end earlier than those of the whole world.
            const std::vector<RankedPlayer> country = Whole(kind, Among::Country(asker.countryCode));
            const JsonValue local = Ask(asker.userId, "getAround", kind, "local");
            const int localRank = local["player"]["rank"].AsInt();
            EXPECT_EQ(Ids(local["rankedPlayers"]), Span(country, localRank - 5, localRank + 5)) << where;
            CheckPlayers(local["rankedPlayers"], country, kind, where + " local");
            CheckPlayers(Ask(asker.userId, "getTop", kind, "local")["rankedPlayers"], country, kind,
                         where + " local top");
        }
    }
}

TEST_F(RankingPages, ShowAPlayerWithoutAPlaceTheLastPage) {
    const std::vector<RankedPlayer> everyone = Whole("arena", Among::Everyone());
    const int count = static_cast<int>(everyone.size());
    const JsonValue around = Ask(unplaced, "getAround", "arena", "global");
    // From count - 10 to count are 11 places, as many as a full page around a placed player.
    EXPECT_EQ(Ids(around["rankedPlayers"]), Span(everyone, count - 10, count));
    EXPECT_EQ(around["rankedPlayers"].At(10)["rank"].AsInt(), count);
    CheckPlayers(around["rankedPlayers"], everyone, "arena", "unplaced, last page");
    EXPECT_EQ(around["player"]["rank"].AsInt(), 0);
    CheckPlayers(JsonValue::Array({around["player"]}), everyone, "arena", "unplaced, own row");

    // The newcomer was created with this country, so his local page is the end of its ranking.
    const std::vector<RankedPlayer> country = Whole("arena", Among::Country("DE"));
    const JsonValue local = Ask(unplaced, "getAround", "arena", "local");
    EXPECT_EQ(Ids(local["rankedPlayers"]), Span(country, std::ssize(country) - 10, std::ssize(country)));
    CheckPlayers(local["rankedPlayers"], country, "arena", "unplaced, local");
}

TEST_F(RankingPages, ShowEveryClanAsTheWholeRankingOfClansHasIt) {
    std::vector<RankedClan> clans;
    std::vector<std::string> members;
    server.WithWorld([&](World& world) {
        clans = world.rankings.TopClans("arena", 1'000'000);
        // The clan's page depends on who asks, so one member of each clan is kept to ask on its
        // behalf, in the same order as the clans.
        for (const RankedClan& clan : clans) members.push_back(world.clans.Members(clan.clanId).front().userId);
    });
    ASSERT_GT(clans.size(), 12U);
    std::vector<std::int64_t> scores;
    for (const RankedClan& clan : clans) scores.push_back(clan.score);
    // Does for clans what CheckPlayers does for players, with the tiers of the clans. A row
    // without a place is not allowed here, as all the clans asked about are ranked.
    const auto check = [&](const JsonValue& rows, const std::string& where) {
        for (const JsonValue& row : rows.Items()) {
            const int rank = row["rank"].AsInt();
            SCOPED_TRACE(fmt::format("{}: {} at {}", where, row["clanId"].AsString(), rank));
            ASSERT_GE(rank, 1);
            ASSERT_LE(rank, std::ssize(clans));
            EXPECT_EQ(row["clanId"].AsString(), clans[static_cast<std::size_t>(rank - 1)].clanId);
            const Expected expected = TierOf(scores, true, rank, row["score"].AsInt64());
            EXPECT_EQ(row["rankingTier"].AsInt(), expected.tier);
            EXPECT_EQ(row["pointsForNextTier"].AsInt(), expected.points);
        }
    };
    for (std::size_t place = 0; place < clans.size(); ++place) {
        const std::string where = fmt::format("clan place {}", place + 1);
        const JsonValue around = Ask(members[place], "getAround", "arena", "clan");
        check(around["rankedClans"], where + " around");
        check(JsonValue::Array({around["clan"]}), where + " own");
        EXPECT_EQ(around["clan"]["rank"].AsInt(), static_cast<int>(place) + 1) << where;
        if (place == 0 || place + 1 == clans.size())
            check(Ask(members[place], "getTop", "arena", "clan")["rankedClans"], where + " top");
    }
}

TEST_F(RankingPages, ReadTheScoreAtEveryPlaceAndTheBottomAsTheWholeRankingDoes) {
    server.WithWorld([&](World& world) {
        for (const Among& among : {Among::Everyone(), Among::Country("DE")}) {
            for (const std::string kind : {"arena", "tournament", "totalCollectionPower"}) {
                const std::vector<RankedPlayer> all = world.rankings.Top(kind, 1'000'000, among);
                SCOPED_TRACE(kind + " " + among.countryCode);
                for (std::size_t place = 0; place < all.size(); ++place)
                    ASSERT_EQ(world.rankings.ScoreAt(kind, static_cast<int>(place) + 1, among), all[place].score)
                        << place + 1;
                // A place after the last gives no value at all, which keeps it apart from a real
                // score of 0. Places count from 1, so 0 is outside as well.
                EXPECT_EQ(world.rankings.ScoreAt(kind, static_cast<int>(all.size()) + 1, among), std::nullopt);
                EXPECT_EQ(world.rankings.ScoreAt(kind, 0, among), std::nullopt);
                // The counts take in nothing, one row, a page of 11, exactly everyone and more
                // than everyone, where the list must stop at the size of the ranking.
                for (const int count : {0, 1, 11, static_cast<int>(all.size()), static_cast<int>(all.size()) + 5}) {
                    const std::vector<RankedPlayer> bottom = world.rankings.Bottom(kind, count, among);
                    ASSERT_EQ(bottom.size(), std::min<std::size_t>(all.size(), static_cast<std::size_t>(count)));
                    for (std::size_t index = 0; index < bottom.size(); ++index) {
                        // The bottom comes in ranking order and not from the last upwards: of 600
                        // players the bottom 11 start at index 589, which is place 590, and end at
                        // place 600.
                        const RankedPlayer& there = all[all.size() - bottom.size() + index];
                        EXPECT_EQ(bottom[index].userId, there.userId);
                        EXPECT_EQ(bottom[index].rank, there.rank);
                    }
                }
            }
        }
        const std::vector<RankedClan> clans = world.rankings.TopClans("arena", 1'000'000);
        EXPECT_EQ(world.rankings.CountClans("arena"), std::ssize(clans));
        for (std::size_t place = 0; place < clans.size(); ++place)
            EXPECT_EQ(world.rankings.ClanScoreAt("arena", static_cast<int>(place) + 1), clans[place].score);
        // The clans follow the same rule as the players: beyond the last place there is no value.
        EXPECT_EQ(world.rankings.ClanScoreAt("arena", static_cast<int>(clans.size()) + 1), std::nullopt);
    });
}

}  // namespace
}  // namespace karvex::backend
