/*
 * Drives a backend in process, on a clock that the tests move by hand, through the calendar of
 * recurring live events. A definition such as marksman-week comes back as numbered runnings, and
 * the tests follow their ids, dates, progress, rankings and prizes as days pass. The fixture's Ask
 * sends each request as one player, and Events sorts the answer by definition so that a test can
 * find whichever running is listed. Tests look at the events once before moving the clock, and the
 * times and numbers they expect count from that moment. Edits to the event rules come before that
 * first look.
 */
#include <map>
#include <set>
#include <string>

#include "support/engine/engine_test.h"

#include "backend/backend.h"
#include "backend/routes/claims.h"
#include "backend/world.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t Day = 86400;

/// A stand-in on a clock of the test's own, and a player of the game who first looks at the events at its start.
class LiveEventsCalendar : public EngineTest {
protected:
    LiveEventsCalendar() { Open(); }

    // Starts the backend, or relaunches it on the same data folder. The player is added on the
    // first call; a later call keeps the userId and so relies on the folder still holding that
    // player.
    void Open() {
        server.reset();
        // The clock captures this and reads now on every call, so changing now moves the server's
        // time without telling it.
        server.emplace(Options{.dataFolder = DataPath() / "backend", .clock = [this] { return now; }});
        if (userId.empty()) {
            userId = server->RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Alice", "countryCode": "DE"}}])"))
                         .At(0)
                         .AsString();
        }
    }

    void Pass(std::int64_t seconds) { now = now + TimeSpan::FromSeconds(static_cast<double>(seconds)); }
    std::int64_t Now() const { return now.ToUnixSeconds(); }

    JsonValue Ask(const std::string& route, const JsonValue& body = JsonValue::Object()) {
        return server->ActAs(userId, "metagame." + route, body);
    }

    /// The listed events by the id of their definition.
    std::map<std::string, JsonValue> Events() {
        std::map<std::string, JsonValue> events;
        for (const JsonValue& event : Ask("liveEventsHandler.fetchEvents")["events"]["events"].Items()) {
            // The part before the dot is the definition: marksman-week.1 gives marksman-week. The
            // first running has no dot, so find returns npos and substr keeps the whole id. Two
            // listed runnings of one definition would share a key, and the later would replace the
            // earlier.
            const std::string id = event["id"].AsString();
            events[id.substr(0, id.find('.'))] = event;
        }
        return events;
    }

    JsonValue Claim(const std::string& claimableId) {
        return Ask("claimableHandler.applyClaim", JsonValue::Object({{"claimableId", claimableId}}));
    }

    /// Points of a won campaign mission, which the running single-player events count.
    void ScoreAMission() {
        // One such mission is worth 200 points to marksman-week, a figure that the progress and
        // ranking checks below depend on.
        const JsonValue record = JsonValue::Object({{"finished", true}, {"victory", true}, {"targetsKilled", 5}});
        Ask("liveEventsHandler.reportSinglePlayerGameplayData",
            JsonValue::Object({{"gameplayData", JsonValue::Array({record})}}));
    }

    // A fixed instant keeps the results independent of the machine's clock. It is declared before
    // server and so destroyed after it, which keeps it alive for as long as the backend's clock
    // may read it.
    DateTime now = DateTime::FromUnixMilliseconds(1'800'000'000'000);
    std::string userId;
    std::optional<Backend> server;
};

TEST_F(LiveEventsCalendar, EveryEventRunsAgainAndIsListedRunningComingOrEndedForItsRewardsOnAnyDay) {
    // The first look serves as the reference for the number of events and the length of each in
    // all later visits.
    const std::map<std::string, JsonValue> first = Events();
    ASSERT_FALSE(first.empty());
    const std::int64_t start = Now();
    // Over two years, a day and a few hours at a time, as a player who comes back now and then.
    std::map<std::string, std::set<std::string>> ids;
    // A step is 29 hours, so each visit falls five hours later in the day than the last, and 24
    // visits touch every hour of the day. The loop makes 605 visits in the 730 days.
    for (std::int64_t t = 0; t < 730 * Day; t += Day + 5 * 3600) {
        now = DateTime::FromUnixSeconds(start + t);
        const std::map<std::string, JsonValue> events = Events();
        // The map has one entry for each definition, so an equal size means that no event dropped
        // out of the list between two runnings.
        ASSERT_EQ(events.size(), first.size()) << "day " << t / Day;
        bool someRunning = false;
        for (const auto& [base, event] : events) {
            SCOPED_TRACE(event.Dump());
            const std::int64_t begins = event["startDate"].AsInt64();
            const std::int64_t ends = event["endDate"].AsInt64();
            // As long as the first running; an ended one is listed for its two days of prizes, then the next comes.
            EXPECT_EQ(ends - begins, first.at(base)["endDate"].AsInt64() - first.at(base)["startDate"].AsInt64());
            if (Now() > ends) EXPECT_LE(Now() - ends, 2 * Day);
            // Both ends count as running, and at least one event has to be running at every visit.
            someRunning |= Now() >= begins && Now() <= ends;
            ids[base].insert(event["id"].AsString());
        }
        EXPECT_TRUE(someRunning) << "day " << t / Day;
    }
    // Each running has an id of its own, the first the definition's.
    EXPECT_GE(ids["halloween-night"].size(), 26U);
    EXPECT_TRUE(ids["halloween-night"].contains("halloween-night"));
    EXPECT_TRUE(ids["halloween-night"].contains("halloween-night.1"));
    // With a week starting every seven days, 730 days hold 104 full periods. The set also collects
    // runnings that were seen while announced or ended.
    EXPECT_GE(ids["marksman-week"].size(), 104U);
}

TEST_F(LiveEventsCalendar, TheSameClockGivesTheSameCalendarAfterARelaunch) {
    Events();
    Pass(100 * Day);
    const JsonValue before = Ask("liveEventsHandler.fetchEvents");
    // The clock stands still across the relaunch, so a difference in the answer could come only
    // from what the backend failed to carry over or work out again.
    Open();
    EXPECT_EQ(Ask("liveEventsHandler.fetchEvents"), before);
    const JsonValue halloween = Events().at("halloween-night");
    EXPECT_EQ(halloween["id"].AsString(), "halloween-night.4");
}

// Follows marksman-week from its first running through its end and the announcement of the next
// into that next running, claiming a prize in each.
TEST_F(LiveEventsCalendar, ARunningStartsAfreshWithItsOwnProgressRankingAndPrizes) {
    Events();
    ScoreAMission();
    JsonValue week = Events().at("marksman-week");
    ASSERT_EQ(week["progress"].AsInt64(), 200);
    const std::string firstPrize = week["milestones"]["milestones"].At(0)["claimableId"].AsString();
    EXPECT_EQ(Claim(firstPrize)["code"].AsString(), "KVX-200");
    // While its running is listed, a prize already taken answers KVX-409. The same id answers
    // KVX-404 further down, once the next running has replaced that one.
    EXPECT_EQ(Claim(firstPrize)["code"].AsString(), "KVX-409");

    // Ended: still listed with its prizes for two days, then the next week is announced, and starts.
    Pass(3 * Day + 1);
    week = Events().at("marksman-week");
    EXPECT_EQ(week["id"].AsString(), "marksman-week");
    EXPECT_GT(Now(), week["endDate"].AsInt64());
    EXPECT_TRUE(week["leaderboard"]["result"].IsObject()) << "the ended week's prize of its place";
    // It is now five days and one second since the first look, which is past the two days for
    // prizes.
    Pass(2 * Day);
    week = Events().at("marksman-week");
    EXPECT_EQ(week["id"].AsString(), "marksman-week.1");
    EXPECT_LT(Now(), week["startDate"].AsInt64()) << "coming";
    // Five days and one second back is the first look, and the first running began an hour before
    // it. The next one therefore starts exactly seven days after the first did.
    EXPECT_EQ(week["startDate"].AsInt64() - Day * 7, Now() - 5 * Day - 1 - 3600);
    EXPECT_EQ(week["progress"].AsInt64(), 0);
    EXPECT_FALSE(week["leaderboard"]["result"].IsObject());
    // Points reported between two runnings must not be credited in advance to the one that is
    // announced.
    ScoreAMission();
    EXPECT_EQ(Events().at("marksman-week")["progress"].AsInt64(), 0) << "not running yet";

    // This makes seven days and one second since the first look. The second running started at
    // seven days less an hour, so it is 3601 seconds old and the mission counts.
    Pass(2 * Day);
    ScoreAMission();
    week = Events().at("marksman-week");
    EXPECT_EQ(week["progress"].AsInt64(), 200);
    const std::string secondPrize = week["milestones"]["milestones"].At(0)["claimableId"].AsString();
    // Prize ids have to differ between runnings, or the claim made in the first week would block
    // the one in the second.
    EXPECT_NE(secondPrize, firstPrize);
    EXPECT_EQ(Claim(firstPrize)["code"].AsString(), "KVX-404") << "the last week's id pays nothing more";
    EXPECT_EQ(Claim(secondPrize)["code"].AsString(), "KVX-200");
    // The ended week's ranking kept its points; the new one counts the new.
    server->WithWorld([&](World& world) {
        // Each running is ranked under a key made of its own id, which keeps the scores of two
        // weeks apart.
        EXPECT_EQ(world.rankings.Score(userId, "liveEvents.marksman-week"), 200);
        EXPECT_EQ(world.rankings.Score(userId, "liveEvents.marksman-week.1"), 200);
    });
}

// The game grants a claim's mods, boosts and special bullets from its receipt and then reads the profile from the
// server, which replaces its own: the server's profile must hold them too, once, whether the claim is a milestone's
// or one that the server keeps (a squad war's).
TEST_F(LiveEventsCalendar, AClaimsModsBoostsAndBulletsJoinTheServersProfileOnce) {
    // The boost pat02 is listed twice and stands for two units, so a claim that merged equal ids
    // would be caught by the count.
    const JsonValue prize = JsonValue::Parse(R"({"gold": 5, "mods": [{"id": "mod_morebullets", "level": 2}],
        "temporaryBoosts": ["pat02", "pat02"], "specialBullets": [{"id": "sb_piercer", "amount": 3}]})");
    // Rebuilds the rules with this prize on every milestone of marksman-week, so the first one
    // reached pays it whatever the content said. The other events are carried over unchanged.
    server->WithWorld([&](World& world) {
        JsonValue rules = world.Content("backend/live_events.json");
        JsonValue events = JsonValue::Array();
        for (JsonValue event : rules["events"].Items()) {
            if (event["id"].AsString() == "marksman-week") {
                JsonValue track = JsonValue::Array();
                for (JsonValue milestone : event["milestones"].Items()) track.Append(milestone.Set("reward", prize));
                event.Set("milestones", track);
            }
            events.Append(event);
        }
        world.SetContent("backend/live_events.json", rules.Set("events", events));
    });
    Events();
    // The 200 points of this mission reach the first milestone, which makes its prize claimable.
    ScoreAMission();
    const std::string milestone =
        Events().at("marksman-week")["milestones"]["milestones"].At(0)["claimableId"].AsString();
    // The kept claim holds the same prize, but with its boosts as objects with an id where the
    // milestone's rules have plain strings. Both forms must give the same units.
    JsonValue kept = prize;
    JsonValue boosts = JsonValue::Array();
    for (const JsonValue& id : prize["temporaryBoosts"].Items()) boosts.Append(JsonValue::Object({{"id", id}}));
    // A boost already owned for good comes as its compensation, and gives no unit.
    boosts.Append(JsonValue::Object({{"id", "pat02"}, {"compensation", JsonValue::Object({{"gold", 10}})}}));
    kept.Set("temporaryBoosts", boosts);
    std::string stored;
    // AddClaimable returns the id under which the claim is kept. From there on it goes through the
    // same applyClaim route as the milestone's.
    server->WithWorld([&](World& world) { stored = AddClaimable(world.players.at(userId), kept); });

    struct Owned {
        JsonValue mods;
        int boostUnits = 0;
        int bullets = 0;
    };
    const auto owned = [&] {
        Owned found;
        server->WithWorld([&](World& world) {
            const Player& player = world.players.at(userId);
            found.mods = player.mods;
            // Find gives a null pointer when the player has no entry for the id, and the count
            // then stays at zero.
            if (const int* units = player.consumables.Find("pat02")) found.boostUnits = *units;
            if (const int* units = player.consumables.Find("sb_piercer")) found.bullets = *units;
        });
        return found;
    };
    // The milestone comes first because the checks on mods depend on the order: its claim adds the
    // entry, and the kept claim changes that same entry, so the size is 1 after both.
    for (const std::string& id : {milestone, stored}) {
        SCOPED_TRACE(id);
        const Owned before = owned();
        const JsonValue answer = Claim(id);
        ASSERT_EQ(answer["code"].AsString(), "KVX-200") << answer.Dump();
        EXPECT_EQ(answer["receipt"]["mods"], prize["mods"]);
        EXPECT_EQ(answer["receipt"]["specialBullets"], prize["specialBullets"]);
        const Owned after = owned();
        // The first gives the mod, the second adds to its experience as a duplicate does.
        ASSERT_EQ(after.mods.Size(), 1u) << after.mods.Dump();
        EXPECT_EQ(after.mods.At(0)["modId"].AsString(), "mod_morebullets");
        EXPECT_NE(after.mods, before.mods);
        // The kept claim names pat02 three times, but the entry with a compensation adds nothing,
        // so the gain is two units for either claim.
        EXPECT_EQ(after.boostUnits, before.boostUnits + 2);
        EXPECT_EQ(after.bullets, before.bullets + 3);
        // A second claim gives nothing more.
        Claim(id);
        EXPECT_EQ(owned().boostUnits, after.boostUnits);
        EXPECT_EQ(owned().bullets, after.bullets);
        EXPECT_EQ(owned().mods, after.mods);
    }
    // The profile that the game reads lists them.
    const JsonValue profile = Ask("playerHandler.getPlayerProfile")["profile"];
    bool listed = false;
    for (const JsonValue& entry : profile["consumables"].Items()) {
        // The amount must match as well as the id, which ties the list sent to the game to the
        // count in the world.
        listed |= entry["id"].AsString() == "pat02" && entry["amount"].AsInt() == owned().boostUnits;
    }
    EXPECT_TRUE(listed) << profile["consumables"].Dump();
    EXPECT_EQ(profile["mods"], owned().mods);
}

TEST_F(LiveEventsCalendar, RoutesNameARunningUpToTheListedOneAndLinksNameTheCurrentOne) {
    Events();
    // Thirty days in, the listed runnings are no longer the first ones, so a link that still
    // carried the bare id of the definition would fail below.
    Pass(30 * Day);
    const std::map<std::string, JsonValue> events = Events();
    const std::string showdown = events.at("squad-showdown")["id"].AsString();
    EXPECT_EQ(showdown, "squad-showdown.4");
    EXPECT_EQ(events.at("marksman-week")["eventsHub"]["sisterEventButtonDeepLink"]["args"]["eventId"].AsString(),
              showdown);
    EXPECT_EQ(events.at("squad-showdown")["participationDeadline"].AsInt64() -
                  events.at("squad-showdown")["startDate"].AsInt64(),
              Day + 7200);
    // An ended running can still be asked for by its id, and so can the listed one.
    for (const char* id : {"halloween-night", "halloween-night.1", "marksman-week.4"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(
            Ask("liveEventsHandler.fetchEventLeaderboard", JsonValue::Object({{"eventId", id}}))["code"].AsString(),
            "KVX-200");
    }
    // Refused in turn are a running beyond the listed one, a number with a leading zero, an empty
    // number, a negative one, one too large for 64 bits and an id without a definition.
    for (const char* id : {"halloween-night.3", "halloween-night.01", "halloween-night.", "marksman-week.-1",
                           "halloween-night.99999999999999999999", "nothing.1"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(
            Ask("liveEventsHandler.fetchEventLeaderboard", JsonValue::Object({{"eventId", id}}))["code"].AsString(),
            "KVX-404");
    }
}

TEST_F(LiveEventsCalendar, ANextRunningIsAnnouncedItsOwnTimeBeforeItStarts) {
    server->WithWorld([](World& world) {
        JsonValue rules = world.Content("backend/live_events.json");
        // The event lasts one day in every ten, keeps its prizes for a day after its end and is
        // announced three days ahead.
        JsonValue event = JsonValue::Object(
            {{"id", "night"},
             {"type", "halloween"},
             {"startOffset", 0},
             {"endOffset", Day},
             {"recurrence", JsonValue::Object({{"every", 10 * Day}, {"rewards", Day}, {"announce", 3 * Day}})}});
        rules.Set("events", JsonValue::Array({event}));
        world.SetContent("backend/live_events.json", rules);
    });
    const std::int64_t start = Events().at("night")["startDate"].AsInt64();
    struct Case {
        std::int64_t at;
        const char* id;
    };
    // The second running starts on day 10 and so takes over the list on day 7, while one second
    // earlier the first is still shown although its prizes ended on day 2. Day 11 is the second
    // running's end, and on day 17 the third, due on day 20, is announced.
    for (const Case c : {Case{Day, "night"}, Case{2 * Day, "night"}, Case{7 * Day - 1, "night"},
                         Case{7 * Day, "night.1"}, Case{11 * Day, "night.1"}, Case{17 * Day, "night.2"}}) {
        now = DateTime::FromUnixSeconds(start + c.at);
        EXPECT_EQ(Events().at("night")["id"].AsString(), c.id) << c.at / Day << " days";
    }
}

}  // namespace
}  // namespace karvex::backend
